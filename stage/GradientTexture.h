#pragma once

#include <QBrush>

#include "stage/FillTarget.h"
#include "stage/GradientRamp.h"
#include "stage/SwfTypes.h"

// A gradient fill evaluated pixel by pixel over `area` of the device, the way the format
// defines it: each pixel centre is taken back to gradient space, where the gradient spans
// -16384..16384 twips (linear along x, radial from the centre or the focal point), then spread
// (pad, reflect, repeat) and looked up in the 256-entry ramp. The brush is in device pixels.
QBrush MakeGradientTexture(const SwfFillStyle& fill, const GradientRamp& ramp,
                           const FillTarget& target);
