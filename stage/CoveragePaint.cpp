/*
 * Blends colours straight into the pixels of a premultiplied 32-bit image, weighted by how much a
 * shape covers each pixel. CompositeGradient inverts the path from gradient space to the device,
 * picks a position function for the gradient type and goes through CompositeRamp, which turns
 * positions into ramp colours; CompositeColor uses one colour everywhere. Both end in Composite,
 * which walks the area row by row. CompositeMasked has its own loop, since there the colour comes
 * from a second image.
 */
#include "stage/CoveragePaint.h"

#include <QImage>
#include <algorithm>
#include <cmath>

#include "swf/Units.h"
namespace stage {

namespace {

// The ramp entry for a position along the gradient (0..1 inside it), spread outside it.
int RampIndex(double t, swf::Spread spread) {
    switch (spread) {
        case swf::Spread::Repeat:
            t -= std::floor(t);
            break;
        // The pattern has period 2 and its second half runs backwards: 1.25 becomes 0.75, entry
        // 192, and -0.25 becomes 1.75 and then 0.25, entry 64.
        case swf::Spread::Reflect:
            t -= 2 * std::floor(t / 2);
            t = t > 1 ? 2 - t : t;
            break;
        default:
            break;
    }
    const double u = t * 256;
    // The range is checked before the conversion, because converting a double that does not fit an
    // int is undefined. Pad relies on this clamp alone.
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
    // Solves |f + s * d| = 1 for s, where d runs from the focal point to the pixel. With f = 0.5
    // and the pixel at (0.75, 0), fd is 0.125, root 0.25 and s 2, so the pixel lies 0.5 of the
    // way.
    const double root = std::sqrt(std::max(0.0, fd * fd - dd * (f * f - 1)));
    const double s = (-fd + root) / dd;  // the circle lies at f + s * d
    // With the focal point on the circle, a ray pointing outwards gives s = 0; position 1 avoids
    // the division.
    return s > 0 ? 1 / s : 1;
}

// Each channel of a premultiplied pixel times a / 255.
QRgb Scale(QRgb pixel, std::uint32_t a) {
    // Two channels share one word with 16 bits each; 255 * 255 plus the rounding terms still fits,
    // so neither spills into the other. Channel 200 with a = 128 gives 25600, then 25828 after the
    // additions, and 100 after the shift.
    std::uint32_t rb = (pixel & 0xff00ff) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t ag = ((pixel >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return ag | rb;
}

// Source-over of colorAt(gx, gy) at each covered pixel of the area, the coverage (alpha of
// the same pixel of `coverage`) scaling it; (gx, gy) is the pixel centre in the unit gradient
// square.
template <typename ColorAt>
void Composite(QImage& target, const QImage& coverage, const QRect& area,
               const QTransform& toGradient, ColorAt colorAt) {
    const double stepX = toGradient.m11() / swf::kGradientHalfSize;
    const double stepY = toGradient.m12() / swf::kGradientHalfSize;
    const qsizetype coverLine = coverage.bytesPerLine();
    const qsizetype outLine = target.bytesPerLine();
    // Coverage has one byte per pixel and the target four. The area must lie inside both images,
    // as nothing here clips it.
    const uchar* coverRow = coverage.constBits() + area.y() * coverLine + area.x();
    uchar* outRow = target.bits() + area.y() * outLine + area.x() * qsizetype(sizeof(QRgb));
    for (int row = 0; row < area.height(); ++row, coverRow += coverLine, outRow += outLine) {
        auto* out = reinterpret_cast<QRgb*>(outRow);
        const double px = area.x() + 0.5;
        const double py = area.y() + row + 0.5;
        double gx = (toGradient.m11() * px + toGradient.m21() * py + toGradient.dx()) /
                    swf::kGradientHalfSize;
        double gy = (toGradient.m12() * px + toGradient.m22() * py + toGradient.dy()) /
                    swf::kGradientHalfSize;
        for (int col = 0; col < area.width(); ++col, gx += stepX, gy += stepY) {
            const std::uint32_t a = coverRow[col];
            if (a == 0) {
                continue;
            }
            QRgb src = colorAt(gx, gy);
            if (a != 255) {
                src = Scale(src, a);
            } else if (qAlpha(src) == 255) {
                out[col] = src;
                continue;
            }
            // The sum cannot carry between channels: a premultiplied src channel is at most its
            // alpha, and the scaled destination at most 255 minus that alpha.
            out[col] = src + Scale(out[col], 255 - qAlpha(src));
        }
    }
}

template <typename Position>
void CompositeRamp(QImage& target, const QImage& coverage, const QRect& area,
                   const QTransform& toGradient, const GradientRamp& ramp, swf::Spread spread,
                   Position position) {
    Composite(target, coverage, area, toGradient,
              [&](double x, double y) { return ramp[RampIndex(position(x, y), spread)]; });
}

}  // namespace

void CompositeGradient(QImage& target, const QImage& coverage, const QRect& area,
                       const swf::FillStyle& fill, const GradientRamp& ramp,
                       const QTransform& shapeToDevice) {
    const swf::Matrix& m = fill.matrix;
    bool invertible = false;
    // Qt applies the left matrix first, so the product leads from gradient space through the shape
    // to the device, and its inverse leads back.
    const QTransform toGradient =
        (QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty) * shapeToDevice).inverted(&invertible);
    const swf::Spread spread = fill.gradient.spread;
    // A gradient squashed to a line or a point has no way back from the device, so the shape gets
    // the first ramp entry.
    if (!invertible) {
        Composite(target, coverage, area, QTransform(), [&](double, double) { return ramp[0]; });
        return;
    }
    switch (fill.type) {
        case swf::FillType::LinearGradient:
            CompositeRamp(target, coverage, area, toGradient, ramp, spread,
                          [](double x, double) { return (x + 1) / 2; });
            break;
        case swf::FillType::FocalGradient: {
            const double focal = std::clamp(fill.gradient.focalPoint, -1.0, 1.0);
            CompositeRamp(target, coverage, area, toGradient, ramp, spread,
                          [focal](double x, double y) { return FocalPosition(x, y, focal); });
            break;
        }
        default:
            CompositeRamp(target, coverage, area, toGradient, ramp, spread,
                          [](double x, double y) { return std::sqrt(x * x + y * y); });
            break;
    }
}

void CompositeColor(QImage& target, const QImage& coverage, const QRect& area, QRgb color) {
    Composite(target, coverage, area, QTransform(), [color](double, double) { return color; });
}

void CompositeMasked(QImage& target, const QImage& layer, const QImage& mask) {
    if (layer.size() != target.size() || mask.size() != target.size()) {
        return;
    }
    const int width = target.width();
    for (int row = 0; row < target.height(); ++row) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(row));
        const auto* cover = reinterpret_cast<const QRgb*>(mask.constScanLine(row));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(row));
        for (int col = 0; col < width; ++col) {
            // Unlike the coverage of the other functions, the mask is read as 32-bit pixels.
            const std::uint32_t a = qAlpha(cover[col]);
            if (a == 0 || src[col] == 0) {
                continue;
            }
            const QRgb pixel = a == 255 ? src[col] : Scale(src[col], a);
            out[col] = qAlpha(pixel) == 255 ? pixel : pixel + Scale(out[col], 255 - qAlpha(pixel));
        }
    }
}

}  // namespace stage
