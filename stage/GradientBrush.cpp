/*
 * Builds Qt gradient brushes for linear, radial and focal fills. MakeGradientBrush chooses the
 * geometry in gradient space, and Finish adds the stops, the spread and the transform to device
 * pixels.
 */
#include "stage/GradientBrush.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>

namespace {

constexpr double kGradientHalf = 16384.0;

QGradient::Spread ToQtSpread(SwfSpread spread) {
    switch (spread) {
        case SwfSpread::Reflect:
            return QGradient::ReflectSpread;
        case SwfSpread::Repeat:
            return QGradient::RepeatSpread;
        default:
            return QGradient::PadSpread;
    }
}

QBrush Finish(QGradient& gradient, const SwfFillStyle& fill, const QGradientStops& stops,
              const FillTarget& target) {
    // Stops and spread must be set before the brush is made, because QBrush keeps its own copy of
    // the gradient.
    gradient.setStops(stops);
    gradient.setSpread(ToQtSpread(fill.gradient.spread));
    QBrush brush(gradient);
    const SwfMatrix& m = fill.matrix;
    // The fill's matrix applies first, then the shape's.
    brush.setTransform(QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty) * target.shapeToDevice);
    return brush;
}

}  // namespace

QBrush MakeGradientBrush(const SwfFillStyle& fill, const QGradientStops& stops,
                         const FillTarget& target) {
    if (fill.type == SwfFillType::LinearGradient) {
        QLinearGradient gradient(-kGradientHalf, 0, kGradientHalf, 0);
        return Finish(gradient, fill, stops, target);
    }
    // Qt keeps a focal point on the circle just inside it, as Flash does.
    const double focal = fill.type == SwfFillType::FocalGradient
                             ? std::clamp(fill.gradient.focalPoint, -1.0, 1.0)
                             : 0.0;
    // The focal point is a fraction of the radius: 0.5 lies 8192 twips from the centre.
    QRadialGradient gradient(QPointF(0, 0), kGradientHalf, QPointF(focal * kGradientHalf, 0));
    return Finish(gradient, fill, stops, target);
}
