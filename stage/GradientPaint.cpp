/*
 * Paints a gradient through a shape in two steps: the caller draws the shape into a scratch image,
 * then ramp colours are blended into the target where that image has alpha. PaintGradient checks
 * the target, prepares the scratch image and picks the position function for the gradient type.
 * Composite visits the pixels, and RampIndex turns each position into a ramp entry. The blending
 * writes to the image memory directly, so the painter's own clip and opacity play no part in it.
 */
#include "stage/GradientPaint.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kGradientHalf = 16384.0;

// The ramp entry for a position along the gradient (0..1 inside it), spread outside it.
int RampIndex(double t, SwfSpread spread) {
    switch (spread) {
        case SwfSpread::Repeat:
            // Keeps the fraction, also below zero: 1.25 and -0.75 both become 0.25, entry 64.
            t -= std::floor(t);
            break;
        case SwfSpread::Reflect:
            t -= 2 * std::floor(t / 2);
            t = t > 1 ? 2 - t : t;
            break;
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
    // At the focal point itself there is no direction to follow, and the division below would be
    // by zero.
    if (dd == 0) {
        return 0;
    }
    const double fd = f * dx;
    const double root = std::sqrt(std::max(0.0, fd * fd - dd * (f * f - 1)));
    // This is the larger root of a quadratic. With f = 0 and the pixel at (0.5, 0), dd is 0.25 and
    // root 0.5, so s is 2 and the position 0.5.
    const double s = (-fd + root) / dd;  // the circle lies at f + s * d
    return s > 0 ? 1 / s : 1;
}

// Each channel of a premultiplied pixel times a / 255.
QRgb Scale(QRgb pixel, std::uint32_t a) {
    std::uint32_t rb = (pixel & 0xff00ff) * a;
    // Adding the high byte and a half before the shift divides by 255 with rounding, so a = 255
    // leaves a channel of 255 at 255.
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t ag = ((pixel >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return ag | rb;
}

// Source-over of the ramp colour at each covered pixel of the area, the coverage (alpha of
// the same pixel of `coverage`) scaling it.
template <typename Position>
void Composite(QImage& target, const QImage& coverage, const QRect& area,
               const QTransform& toGradient, const GradientRamp& ramp, SwfSpread spread,
               Position position) {
    // One pixel to the right moves the position by a constant amount, so the full transform is
    // needed just once per row, at the centre of the first pixel.
    const double stepX = toGradient.m11() / kGradientHalf;
    const double stepY = toGradient.m12() / kGradientHalf;
    for (int row = 0; row < area.height(); ++row) {
        const auto* cover =
            reinterpret_cast<const QRgb*>(coverage.constScanLine(area.y() + row)) + area.x();
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(area.y() + row)) + area.x();
        const double px = area.x() + 0.5;
        const double py = area.y() + row + 0.5;
        double gx =
            (toGradient.m11() * px + toGradient.m21() * py + toGradient.dx()) / kGradientHalf;
        double gy =
            (toGradient.m12() * px + toGradient.m22() * py + toGradient.dy()) / kGradientHalf;
        for (int col = 0; col < area.width(); ++col, gx += stepX, gy += stepY) {
            const std::uint32_t a = qAlpha(cover[col]);
            if (a == 0) {
                continue;
            }
            QRgb src = ramp[RampIndex(position(gx, gy), spread)];
            if (a != 255) {
                src = Scale(src, a);
            }
            // An opaque src scales the old pixel by 0 and so replaces it.
            out[col] = src + Scale(out[col], 255 - qAlpha(src));
        }
    }
}

}  // namespace

void PaintGradient(QPainter& painter, const SwfFillStyle& fill, const GradientRamp& ramp,
                   const QTransform& shapeToDevice, const QRect& area, QImage& coverage,
                   const std::function<void(QPainter&)>& drawCoverage) {
    if (painter.device() == nullptr || painter.device()->devType() != QInternal::Image) {
        return;
    }
    // The cast relies on the device type checked above.
    auto& target = *static_cast<QImage*>(painter.device());
    const QRect clipped = area & target.rect();
    // Scale and the sum in Composite need premultiplied 32-bit pixels, so other formats are left
    // unpainted.
    if (clipped.isEmpty() || target.format() != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    if (coverage.size() != target.size()) {
        coverage = QImage(target.size(), QImage::Format_ARGB32_Premultiplied);
        if (coverage.isNull()) {
            return;
        }
    }
    // A new QImage is uninitialised and a kept one holds the previous shape. Clearing the clipped
    // part is enough, because drawing and reading both stay inside it.
    for (int row = clipped.top(); row <= clipped.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(coverage.scanLine(row)) + clipped.x();
        std::fill(line, line + clipped.width(), 0u);
    }
    {
        // The inner block ends this painter before Composite reads the coverage.
        QPainter cover(&coverage);
        cover.setRenderHint(QPainter::Antialiasing, painter.testRenderHint(QPainter::Antialiasing));
        cover.setClipRect(clipped);
        drawCoverage(cover);
    }
    const SwfMatrix& m = fill.matrix;
    bool invertible = false;
    const QTransform toGradient =
        (QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty) * shapeToDevice).inverted(&invertible);
    const SwfSpread spread = fill.gradient.spread;
    if (!invertible) {
        // Without an inverse there are no positions, so a constant 0 selects the first ramp entry
        // for the whole shape.
        Composite(target, coverage, clipped, QTransform(), ramp, SwfSpread::Pad,
                  [](double, double) { return 0.0; });
        return;
    }
    switch (fill.type) {
        case SwfFillType::LinearGradient:
            Composite(target, coverage, clipped, toGradient, ramp, spread,
                      [](double x, double) { return (x + 1) / 2; });
            break;
        case SwfFillType::FocalGradient: {
            // Within -1 to 1 the focal point stays inside or on the circle, so the square root in
            // FocalPosition has a real solution.
            const double focal = std::clamp(fill.gradient.focalPoint, -1.0, 1.0);
            Composite(target, coverage, clipped, toGradient, ramp, spread,
                      [focal](double x, double y) { return FocalPosition(x, y, focal); });
            break;
        }
        default:
            Composite(target, coverage, clipped, toGradient, ramp, spread,
                      [](double x, double y) { return std::sqrt(x * x + y * y); });
            break;
    }
}
