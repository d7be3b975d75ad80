#pragma once

#include <QBrush>
#include <QGradient>

#include "stage/FillTarget.h"
#include "stage/SwfTypes.h"

// A gradient fill as a Qt gradient over the ramp's stops: linear along x of gradient space from
// -16384 to 16384 twips, radial from its centre (or focal point) out to 16384, spread as the
// file asks. Qt blends between ramp entries, so the result lies within a level or two of the
// per-pixel evaluation, at a fraction of its cost. The brush is in device pixels.
QBrush MakeGradientBrush(const SwfFillStyle& fill, const QGradientStops& stops,
                         const FillTarget& target);
