#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>
#include <functional>

#include "stage/GradientRamp.h"
#include "stage/SwfTypes.h"

class QPainter;

// Fills that Qt would hand to other threads span by span (gradients, and translucent colours
// when anti-aliased), which for a small stage costs far more than the drawing itself, are
// painted here instead: drawCoverage draws the shape's coverage (in device pixels, anti-aliased
// or not as the painter is) into `coverage`, scratch space kept from one call to the next, and
// the colours are composited onto the image the painter paints on, within area.

// Each pixel centre is taken back to gradient space, where the gradient spans -16384..16384
// twips (linear along x, radial from the centre or the focal point), spread (pad, reflect,
// repeat) and looked up in the 256-entry ramp, as Flash does.
void PaintGradient(QPainter& painter, const SwfFillStyle& fill, const GradientRamp& ramp,
                   const QTransform& shapeToDevice, const QRect& area, QImage& coverage,
                   const std::function<void(QPainter&)>& drawCoverage);

// One premultiplied colour.
void PaintColor(QPainter& painter, QRgb color, const QRect& area, QImage& coverage,
                const std::function<void(QPainter&)>& drawCoverage);

// Source-over of `layer`, each pixel scaled by the alpha of the same pixel of `mask`, onto the
// image the painter paints on (all three the same size).
void PaintMasked(QPainter& painter, const QImage& layer, const QImage& mask);
