#include "stage/FillBrush.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// Gradients are defined on the square from -16384 to 16384 twips of gradient space.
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

double ToLinear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double FromLinear(double c) {
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::clamp(s * 255.0, 0.0, 255.0);
}

// Interpolation in linear light is approximated by extra stops between each pair.
void AddLinearRgbStops(QGradientStops& stops, const QGradientStop& from, const QGradientStop& to) {
    constexpr int kSteps = 8;
    for (int i = 1; i < kSteps; ++i) {
        const double t = double(i) / kSteps;
        auto mix = [t](int a, int b) {
            return FromLinear(ToLinear(a) * (1 - t) + ToLinear(b) * t);
        };
        QColor c;
        c.setRgbF(float(mix(from.second.red(), to.second.red()) / 255.0),
                  float(mix(from.second.green(), to.second.green()) / 255.0),
                  float(mix(from.second.blue(), to.second.blue()) / 255.0),
                  float((from.second.alphaF() * (1 - t) + to.second.alphaF() * t)));
        stops.append({from.first + (to.first - from.first) * t, c});
    }
}

QGradientStops MakeStops(const SwfGradient& gradient, const ColorTransform& transform) {
    std::vector<SwfGradientStop> sorted = gradient.stops;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& x, const auto& y) { return x.ratio < y.ratio; });
    QGradientStops stops;
    for (const SwfGradientStop& stop : sorted) {
        const QGradientStop next{stop.ratio / 255.0, ToQColor(stop.color, transform)};
        if (gradient.interpolation == SwfInterpolation::LinearRgb && !stops.empty()) {
            AddLinearRgbStops(stops, stops.back(), next);
        }
        stops.append(next);
    }
    return stops;
}

QBrush GradientBrush(QGradient& qgradient, const SwfFillStyle& fill,
                     const ColorTransform& transform) {
    qgradient.setStops(MakeStops(fill.gradient, transform));
    qgradient.setSpread(ToQtSpread(fill.gradient.spread));
    qgradient.setInterpolationMode(QGradient::ComponentInterpolation);
    QBrush brush(qgradient);
    const SwfMatrix& m = fill.matrix;
    brush.setTransform(QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty));
    return brush;
}

}  // namespace

QColor ToQColor(const SwfRgba& color, const ColorTransform& transform) {
    const SwfRgba c = transform.Apply(color);
    return QColor(c.r, c.g, c.b, c.a);
}

QBrush MakeFillBrush(const SwfFillStyle& fill, const ColorTransform& transform) {
    switch (fill.type) {
        case SwfFillType::Solid:
            return QBrush(ToQColor(fill.color, transform));
        case SwfFillType::LinearGradient: {
            QLinearGradient gradient(-kGradientHalf, 0, kGradientHalf, 0);
            return GradientBrush(gradient, fill, transform);
        }
        case SwfFillType::RadialGradient: {
            QRadialGradient gradient(0, 0, kGradientHalf);
            return GradientBrush(gradient, fill, transform);
        }
        case SwfFillType::FocalGradient: {
            const double focal = std::clamp(fill.gradient.focalPoint, -0.998, 0.998);
            QRadialGradient gradient(QPointF(0, 0), kGradientHalf,
                                     QPointF(focal * kGradientHalf, 0));
            return GradientBrush(gradient, fill, transform);
        }
        case SwfFillType::Bitmap:
            break;
    }
    return QBrush();
}

QPen MakeStrokePen(const SwfLineStyle& line, const ColorTransform& transform,
                   double pixelsPerTwip) {
    QPen pen(line.hasFill ? MakeFillBrush(line.fill, transform)
                          : QBrush(ToQColor(line.color, transform)),
             line.width);
    if (line.width * pixelsPerTwip < 1.0) {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    }
    switch (line.startCap) {
        case SwfCap::None:
            pen.setCapStyle(Qt::FlatCap);
            break;
        case SwfCap::Square:
            pen.setCapStyle(Qt::SquareCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
            break;
    }
    switch (line.join) {
        case SwfJoin::Bevel:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case SwfJoin::Miter:
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setMiterLimit(line.miterLimit);
            break;
        default:
            pen.setJoinStyle(Qt::RoundJoin);
            break;
    }
    return pen;
}
