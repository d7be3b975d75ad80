#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>
#include <functional>

#include "stage/GradientRamp.h"
#include "stage/SwfTypes.h"

class QPainter;

// Paints a gradient fill over the pixels that drawCoverage covers (drawing in device pixels,
// anti-aliased or not as the painter is), onto the image the painter paints on, within area.
// Each pixel centre is taken back to gradient space, where the gradient spans -16384..16384
// twips (linear along x, radial from the centre or the focal point), spread (pad, reflect,
// repeat) and looked up in the 256-entry ramp, as Flash does. Qt's own gradient and texture
// fills would hand their spans to other threads, which for a small stage costs far more
// than the drawing itself.
// coverage is scratch space kept from one call to the next (its paint engine with it).
void PaintGradient(QPainter& painter, const SwfFillStyle& fill, const GradientRamp& ramp,
                   const QTransform& shapeToDevice, const QRect& area, QImage& coverage,
                   const std::function<void(QPainter&)>& drawCoverage);
