#include "stage/GradientTexture.h"

#include <QImage>
#include <algorithm>
#include <cmath>

#include "stage/GradientRamp.h"

namespace {

constexpr double kGradientHalf = 16384.0;

double Spread(double t, SwfSpread spread) {
    switch (spread) {
        case SwfSpread::Repeat:
            return t - std::floor(t);
        case SwfSpread::Reflect: {
            const double m = t - 2 * std::floor(t / 2);
            return m > 1 ? 2 - m : m;
        }
        default:
            return std::clamp(t, 0.0, 1.0);
    }
}

// Position 0..1 along the gradient of a point of the unit square.
double LinearPosition(double x, double) {
    return (x + 1) / 2;
}

double RadialPosition(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// Radial with the focal point (f, 0): the share of the way from the focal point to the circle.
double FocalPosition(double x, double y, double f) {
    const double dx = x - f;
    const double dy = y;
    const double dd = dx * dx + dy * dy;
    if (dd == 0) {
        return 0;
    }
    const double fd = f * dx;
    const double root = std::sqrt(std::max(0.0, fd * fd - dd * (f * f - 1)));
    const double s = (-fd + root) / dd;  // the circle lies at f + s * d
    return s > 0 ? 1 / s : 1;
}

}  // namespace

QBrush MakeGradientTexture(const SwfFillStyle& fill, const ColorTransform& colors,
                           const FillTarget& target) {
    const QRect& area = target.area;
    const QTransform& shapeToDevice = target.shapeToDevice;
    if (area.isEmpty()) {
        return QBrush();
    }
    const SwfMatrix& m = fill.matrix;
    const QTransform gradientToDevice = QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty) * shapeToDevice;
    bool invertible = false;
    const QTransform deviceToGradient = gradientToDevice.inverted(&invertible);
    const GradientRamp ramp = MakeGradientRamp(fill.gradient, colors, target.antialiased);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return QBrush();
    }
    if (!invertible) {
        image.fill(ramp[0]);
    } else {
        const double focal = std::clamp(fill.gradient.focalPoint, -1.0, 1.0);
        for (int row = 0; row < area.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            const double py = area.y() + row + 0.5;
            for (int col = 0; col < area.width(); ++col) {
                const double px = area.x() + col + 0.5;
                const double gx = (deviceToGradient.m11() * px + deviceToGradient.m21() * py +
                                   deviceToGradient.dx()) /
                                  kGradientHalf;
                const double gy = (deviceToGradient.m12() * px + deviceToGradient.m22() * py +
                                   deviceToGradient.dy()) /
                                  kGradientHalf;
                double t = 0;
                switch (fill.type) {
                    case SwfFillType::LinearGradient:
                        t = LinearPosition(gx, gy);
                        break;
                    case SwfFillType::FocalGradient:
                        t = FocalPosition(gx, gy, focal);
                        break;
                    default:
                        t = RadialPosition(gx, gy);
                        break;
                }
                t = Spread(t, fill.gradient.spread);
                line[col] = ramp[std::clamp(int(t * 256), 0, 255)];
            }
        }
    }
    QBrush brush(image);
    brush.setTransform(QTransform::fromTranslate(area.x(), area.y()));
    return brush;
}
