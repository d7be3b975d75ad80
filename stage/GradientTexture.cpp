#include "stage/GradientTexture.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kGradientHalf = 16384.0;

// The ramp entry for a position along the gradient (0..1 inside it), spread outside it.
int RampIndex(double t, SwfSpread spread) {
    switch (spread) {
        case SwfSpread::Repeat:
            t -= std::floor(t);
            break;
        case SwfSpread::Reflect: {
            t -= 2 * std::floor(t / 2);
            t = t > 1 ? 2 - t : t;
            break;
        }
        default:
            break;
    }
    const double u = t * 256;
    return u > 0 ? (u < 255 ? int(u) : 255) : 0;  // NaN counts as 0
}

// Radial with the focal point (f, 0): the share of the way from the focal point to the circle.
double FocalPosition(double x, double y, double f) {
    const double dx = x - f;
    const double dd = dx * dx + y * y;
    if (dd == 0) {
        return 0;
    }
    const double fd = f * dx;
    const double root = std::sqrt(std::max(0.0, fd * fd - dd * (f * f - 1)));
    const double s = (-fd + root) / dd;  // the circle lies at f + s * d
    return s > 0 ? 1 / s : 1;
}

// Fills the image, pixel (col, row) being device pixel area.topLeft() + (col, row), with the
// ramp entry at position(gx, gy) of its centre in the unit gradient square.
template <typename Position>
void FillPixels(QImage& image, const QRect& area, const QTransform& toGradient,
                const GradientRamp& ramp, SwfSpread spread, Position position) {
    const double stepX = toGradient.m11() / kGradientHalf;
    const double stepY = toGradient.m12() / kGradientHalf;
    for (int row = 0; row < area.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        const double px = area.x() + 0.5;
        const double py = area.y() + row + 0.5;
        double gx =
            (toGradient.m11() * px + toGradient.m21() * py + toGradient.dx()) / kGradientHalf;
        double gy =
            (toGradient.m12() * px + toGradient.m22() * py + toGradient.dy()) / kGradientHalf;
        for (int col = 0; col < area.width(); ++col) {
            line[col] = ramp[RampIndex(position(gx, gy), spread)];
            gx += stepX;
            gy += stepY;
        }
    }
}

}  // namespace

QBrush MakeGradientTexture(const SwfFillStyle& fill, const GradientRamp& ramp,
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
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return QBrush();
    }
    if (!invertible) {
        image.fill(ramp[0]);
    } else {
        const double focal = std::clamp(fill.gradient.focalPoint, -1.0, 1.0);
        const SwfSpread spread = fill.gradient.spread;
        switch (fill.type) {
            case SwfFillType::LinearGradient:
                FillPixels(image, area, deviceToGradient, ramp, spread,
                           [](double x, double) { return (x + 1) / 2; });
                break;
            case SwfFillType::FocalGradient:
                FillPixels(image, area, deviceToGradient, ramp, spread,
                           [focal](double x, double y) { return FocalPosition(x, y, focal); });
                break;
            default:
                FillPixels(image, area, deviceToGradient, ramp, spread,
                           [](double x, double y) { return std::sqrt(x * x + y * y); });
                break;
        }
    }
    QBrush brush(image);
    brush.setTransform(QTransform::fromTranslate(area.x(), area.y()));
    return brush;
}
