#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include "stage/draw/BitmapPyramid.h"
#include "stage/draw/GradientRamp.h"
#include "swf/ColorTransform.h"
#include "swf/Movie.h"

namespace stage {

// Compositing onto ARGB32_Premultiplied pixels, which every image the stage draws on is (the
// compositor sees to it). Fills that Qt would hand to other threads span by span (gradients,
// and translucent colours when anti-aliased), which for a small stage costs far more than the
// drawing itself, are composited here instead: `coverage` is an 8-bit alpha image of the
// target's size holding the shape's coverage within area, and area lies inside the target.

// Each pixel centre is taken back to gradient space, where the gradient spans the gradient
// square (linear along x, radial from the centre or the focal point), spread (pad, reflect,
// repeat) and looked up in the 256-entry ramp, as Flash does.
void CompositeGradient(QImage& target, const QImage& coverage, const QRect& area,
                       const swf::FillStyle& fill, const GradientRamp& ramp,
                       const QTransform& shapeToDevice);

// Each pixel centre is taken back to bitmap space, where one unit is one pixel of the bitmap
// (premultiplied ARGB), and the bitmap pixel it falls in is drawn: repeated or with its edge
// pixels stretched beyond it. When smooth and the fill asks for smoothing, that pixel is taken
// from a halving of the bitmap near the size it is drawn at. Flash at high quality mixes
// neighbouring pixels only once a movie stands still, so a playing movie shows it this way.
void CompositeBitmap(QImage& target, const QImage& coverage, const QRect& area,
                     const swf::FillStyle& fill, BitmapPyramid& bitmap,
                     const swf::ColorTransform& colors, bool smooth,
                     const QTransform& shapeToDevice);

// One premultiplied colour.
void CompositeColor(QImage& target, const QImage& coverage, const QRect& area, QRgb color);

// Source-over of `layer`, each pixel scaled by the alpha of the same pixel of `mask`, onto
// target (all three ARGB32_Premultiplied and the same size).
void CompositeMasked(QImage& target, const QImage& layer, const QImage& mask);

}  // namespace stage
