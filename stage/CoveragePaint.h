#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>
#include <functional>

#include "stage/GradientRamp.h"
#include "swf/Movie.h"

class QPainter;

namespace stage {

// Fills that Qt would hand to other threads span by span (gradients, and translucent colours
// when anti-aliased), which for a small stage costs far more than the drawing itself, are
// painted here instead: drawCoverage draws the shape's coverage (in device pixels) into
// `coverage`, an 8-bit alpha image of scratch space kept from one call to the next, cleared
// within the clip it is given, and the colours are composited onto the image the painter paints on,
// within area.
using CoverageDrawer = std::function<void(QImage& coverage, const QRect& clip)>;

// Each pixel centre is taken back to gradient space, where the gradient spans -16384..16384
// twips (linear along x, radial from the centre or the focal point), spread (pad, reflect,
// repeat) and looked up in the 256-entry ramp, as Flash does.
void PaintGradient(QPainter& painter, const swf::FillStyle& fill, const GradientRamp& ramp,
                   const QTransform& shapeToDevice, const QRect& area, QImage& coverage,
                   const CoverageDrawer& drawCoverage);

// Whether the painter paints on an image these functions can composite onto.
bool CanComposite(QPainter& painter);

// One premultiplied colour.
void PaintColor(QPainter& painter, QRgb color, const QRect& area, QImage& coverage,
                const CoverageDrawer& drawCoverage);

// Source-over of `layer`, each pixel scaled by the alpha of the same pixel of `mask`, onto the
// image the painter paints on (all three the same size).
void PaintMasked(QPainter& painter, const QImage& layer, const QImage& mask);

}  // namespace stage
