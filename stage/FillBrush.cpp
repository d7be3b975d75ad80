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

QColor Mix(const QColor& from, const QColor& to, double t, bool linearLight) {
    auto channel = [&](int a, int b) {
        return linearLight ? FromLinear(ToLinear(a) * (1 - t) + ToLinear(b) * t)
                           : a * (1 - t) + b * t;
    };
    QColor c;
    c.setRgbF(float(channel(from.red(), to.red()) / 255.0),
              float(channel(from.green(), to.green()) / 255.0),
              float(channel(from.blue(), to.blue()) / 255.0),
              float(from.alphaF() * (1 - t) + to.alphaF() * t));
    return c;
}

// The gradient's 256-entry colour ramp, laid down segment after segment in the file's order:
// a segment fills the entries from where the ramp stands up to its end ratio, its colours
// still measured from its start ratio; a segment going backwards fills nothing; a stop that
// repeats the ratio before it takes one entry of its own. The last colour fills the rest.
std::vector<QColor> MakeRamp(const SwfGradient& gradient, const ColorTransform& transform) {
    std::vector<QColor> ramp;
    ramp.reserve(256);
    const auto& stops = gradient.stops;
    const bool linearLight = gradient.interpolation == SwfInterpolation::LinearRgb;
    std::vector<QColor> colors;
    for (const SwfGradientStop& stop : stops) {
        colors.push_back(ToQColor(stop.color, transform));
    }
    ramp.assign(stops.front().ratio, colors.front());
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const int from = stops[i - 1].ratio;
        const int to = stops[i].ratio;
        if (from == to) {
            if (ramp.size() < 256) {
                ramp.push_back(colors[i - 1]);
            }
            continue;
        }
        while (int(ramp.size()) < to) {
            const double t = std::clamp(double(int(ramp.size()) - from) / (to - from), 0.0, 1.0);
            ramp.push_back(Mix(colors[i - 1], colors[i], t, linearLight));
        }
    }
    ramp.resize(256, colors.back());
    return ramp;
}

bool Between(const QColor& before, const QColor& middle, const QColor& after, double t) {
    auto near = [t](int a, int m, int b) { return std::abs(a + (b - a) * t - m) <= 0.5; };
    return near(before.red(), middle.red(), after.red()) &&
           near(before.green(), middle.green(), after.green()) &&
           near(before.blue(), middle.blue(), after.blue()) &&
           near(before.alpha(), middle.alpha(), after.alpha());
}

// The ramp as Qt stops, leaving out entries that lie on the line between their neighbours.
QGradientStops MakeStops(const SwfGradient& gradient, const ColorTransform& transform) {
    QGradientStops stops;
    if (gradient.stops.empty()) {
        return stops;
    }
    const std::vector<QColor> ramp = MakeRamp(gradient, transform);
    std::size_t anchor = 0;
    stops.append({0.0, ramp[0]});
    for (std::size_t i = 1; i + 1 < ramp.size(); ++i) {
        bool straight = true;
        for (std::size_t k = anchor + 1; k <= i && straight; ++k) {
            straight = Between(ramp[anchor], ramp[k], ramp[i + 1],
                               double(k - anchor) / double(i + 1 - anchor));
        }
        if (!straight) {
            stops.append({i / 255.0, ramp[i]});
            anchor = i;
        }
    }
    stops.append({1.0, ramp.back()});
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
