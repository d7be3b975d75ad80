#include "stage/draw/CoveragePaint.h"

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
        case swf::Spread::Reflect:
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
    if (dd == 0) {
        return 0;
    }
    const double fd = f * dx;
    const double root = std::sqrt(std::max(0.0, fd * fd - dd * (f * f - 1)));
    const double s = (-fd + root) / dd;  // the circle lies at f + s * d
    return s > 0 ? 1 / s : 1;
}

// Each channel of a premultiplied pixel times a / 255.
QRgb Scale(QRgb pixel, std::uint32_t a) {
    std::uint32_t rb = (pixel & 0xff00ff) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t ag = ((pixel >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return ag | rb;
}

// Source-over of colorAt(gx, gy) at each covered pixel of the area, the coverage (alpha of
// the same pixel of `coverage`) scaling it; (gx, gy) is the pixel centre mapped by toSource
// (into the unit gradient square, or bitmap pixels).
template <typename ColorAt>
void Composite(QImage& target, const QImage& coverage, const QRect& area,
               const QTransform& toSource, ColorAt colorAt) {
    const double stepX = toSource.m11();
    const double stepY = toSource.m12();
    const qsizetype coverLine = coverage.bytesPerLine();
    const qsizetype outLine = target.bytesPerLine();
    const uchar* coverRow = coverage.constBits() + area.y() * coverLine + area.x();
    uchar* outRow = target.bits() + area.y() * outLine + area.x() * qsizetype(sizeof(QRgb));
    for (int row = 0; row < area.height(); ++row, coverRow += coverLine, outRow += outLine) {
        auto* out = reinterpret_cast<QRgb*>(outRow);
        const double px = area.x() + 0.5;
        const double py = area.y() + row + 0.5;
        double gx = toSource.m11() * px + toSource.m21() * py + toSource.dx();
        double gy = toSource.m12() * px + toSource.m22() * py + toSource.dy();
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

// The pixel index of coordinate v (pixel centres at i + 0.5) in an axis of `size` pixels:
// repeated, or the edge pixels stretched beyond it. NaN and infinities land on an edge.
int BitmapIndex(double v, int size, bool repeat) {
    if (repeat) {
        v -= size * std::floor(v / size);
    }
    return v >= 0 ? (v < size ? int(v) : size - 1) : 0;
}

// A premultiplied pixel through a colour transform.
QRgb Transformed(QRgb pixel, const swf::ColorTransform& colors) {
    const int a = qAlpha(pixel);
    if (a == 0 && colors.add[3] <= 0) {
        return 0;
    }
    const QRgb plain = qUnpremultiply(pixel);
    const double in[4] = {double(qRed(plain)), double(qGreen(plain)), double(qBlue(plain)),
                          double(a)};
    int out[4];
    for (int i = 0; i < 4; ++i) {
        out[i] = int(std::clamp(in[i] * colors.mul[i] + colors.add[i], 0.0, 255.0));
    }
    return qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
}

// p * (256 - w) / 256 + q * w / 256 for each channel of two premultiplied pixels, w in 0..256.
QRgb Mix(QRgb p, QRgb q, std::uint32_t w) {
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb = (((p & 0xff00ff) * v + (q & 0xff00ff) * w) >> 8) & 0xff00ff;
    const std::uint32_t ag = (((p >> 8) & 0xff00ff) * v + ((q >> 8) & 0xff00ff) * w) & 0xff00ff00;
    return ag | rb;
}

// The colour of a bitmap at (x, y) in its pixels: the pixel the point falls in, or the four
// around the point mixed by distance.
struct BitmapSampler {
    const QImage& image;
    bool repeat = false;
    bool mix = false;

    QRgb Pixel(int x, int y) const {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    }

    QRgb operator()(double x, double y) const {
        const int w = image.width();
        const int h = image.height();
        if (!mix) {
            return Pixel(BitmapIndex(x, w, repeat), BitmapIndex(y, h, repeat));
        }
        x -= 0.5;
        y -= 0.5;
        const double fx = std::floor(x);
        const double fy = std::floor(y);
        const auto wx = std::uint32_t(std::clamp((x - fx) * 256, 0.0, 256.0));
        const auto wy = std::uint32_t(std::clamp((y - fy) * 256, 0.0, 256.0));
        const int x0 = BitmapIndex(fx + 0.5, w, repeat);
        const int x1 = BitmapIndex(fx + 1.5, w, repeat);
        const int y0 = BitmapIndex(fy + 0.5, h, repeat);
        const int y1 = BitmapIndex(fy + 1.5, h, repeat);
        return Mix(Mix(Pixel(x0, y0), Pixel(x1, y0), wx), Mix(Pixel(x0, y1), Pixel(x1, y1), wx),
                   wy);
    }
};

}  // namespace

void CompositeGradient(QImage& target, const QImage& coverage, const QRect& area,
                       const swf::FillStyle& fill, const GradientRamp& ramp,
                       const QTransform& shapeToDevice) {
    const swf::Matrix& m = fill.matrix;
    bool invertible = false;
    const QTransform toGradient =
        (QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty) * shapeToDevice).inverted(&invertible) *
        QTransform::fromScale(1 / swf::kGradientHalfSize, 1 / swf::kGradientHalfSize);
    const swf::Spread spread = fill.gradient.spread;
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
            const std::uint32_t a = qAlpha(cover[col]);
            if (a == 0 || src[col] == 0) {
                continue;
            }
            const QRgb pixel = a == 255 ? src[col] : Scale(src[col], a);
            out[col] = qAlpha(pixel) == 255 ? pixel : pixel + Scale(out[col], 255 - qAlpha(pixel));
        }
    }
}

void CompositeBitmap(QImage& target, const QImage& coverage, const QRect& area,
                     const swf::FillStyle& fill, BitmapPyramid& bitmap,
                     const swf::ColorTransform& colors, bool smooth,
                     const QTransform& shapeToDevice) {
    if (bitmap.Full().format() != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    const swf::Matrix& m = fill.matrix;
    bool invertible = false;
    QTransform toBitmap =
        (QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty) * shapeToDevice).inverted(&invertible);
    if (!invertible) {
        toBitmap = QTransform::fromScale(0, 0);
    }
    int level = 0;
    bool mix = false;
    if (smooth && fill.bitmapSmoothed) {
        // Bitmap pixels one step of a device pixel crosses, along the shorter way. Drawn two
        // times smaller or more, the bitmap is sampled from the halving that one step crosses
        // one to two pixels of, each of its pixels the average of those it stands for. Drawn
        // larger than its size every way, it mixes the four pixels around each point, so an
        // enlarged picture shows no blocks: what smoothing a bitmap is asked for.
        const double across = std::hypot(toBitmap.m11(), toBitmap.m12());
        const double down = std::hypot(toBitmap.m21(), toBitmap.m22());
        const double step = std::min(across, down);
        level = step >= 2 ? int(std::floor(std::log2(step))) : 0;
        mix = std::max(across, down) < 1;
    }
    const QImage* image = &bitmap.Level(level);
    toBitmap *= QTransform::fromScale(double(image->width()) / bitmap.Full().width(),
                                      double(image->height()) / bitmap.Full().height());
    if (level == 0 && !mix) {
        // Drawn from its own pixels, a turned bitmap is not sampled under each device pixel's
        // centre: Flash takes the bitmap pixel half a bitmap pixel inside the corner of the box
        // the device pixel covers in bitmap space, as far as turning widens that box beyond
        // one bitmap pixel. What drawing it smaller widens keeps the centre.
        const auto inset = [](double along, double across) {
            return std::min(0.0, std::max(0.5 - (along + across) / 2, -across / 2));
        };
        toBitmap *=
            QTransform::fromTranslate(inset(std::abs(toBitmap.m11()), std::abs(toBitmap.m21())),
                                      inset(std::abs(toBitmap.m22()), std::abs(toBitmap.m12())));
    }
    const BitmapSampler sample{*image, fill.bitmapRepeat, mix};
    if (colors == swf::ColorTransform{}) {
        Composite(target, coverage, area, toBitmap, sample);
    } else {
        Composite(target, coverage, area, toBitmap,
                  [&](double x, double y) { return Transformed(sample(x, y), colors); });
    }
}

}  // namespace stage
