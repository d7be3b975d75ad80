/*
 * Applies one filter at a time to a premultiplied layer, in place, and tells how much room it
 * needs around the object. Shadows, glows and bevels copy the layer's alpha into a plane, shift
 * and blur it, turn it into colours, and let Composite join these with the object. Blur works on
 * the layer's own bytes, while the colour matrix and the convolution compute in straight colours
 * and premultiply the result. Lengths in a filter are multiplied by `scale` to get device pixels,
 * and FilterReach and the drawing code must do so alike, or effects would be cut off.
 */
#include "stage/effects/Filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "stage/effects/BoxBlur.h"

namespace stage {

namespace {

using Plane = std::vector<std::uint8_t>;  // one 8-bit value per pixel, rows without gaps

bool UsesSilhouette(swf::FilterType type) {
    return type == swf::FilterType::DropShadow || type == swf::FilterType::Glow ||
           type == swf::FilterType::Bevel || type == swf::FilterType::GradientGlow ||
           type == swf::FilterType::GradientBevel;
}

bool IsBevel(swf::FilterType type) {
    return type == swf::FilterType::Bevel || type == swf::FilterType::GradientBevel;
}

// The offset of a shadow, in whole device pixels; glows have none.
QPoint Offset(const swf::Filter& filter, double scale) {
    // Only the Glow type is exempt: a GradientGlow is moved by its distance and angle just as a
    // shadow is.
    if (filter.type == swf::FilterType::Glow) {
        return QPoint();
    }
    const double distance = filter.distance * scale;
    // The angle is in radians and y grows downwards. Distance 4 at 45 degrees and scale 2 gives 8
    // * 0.707 = 5.66, so an offset of (6, 6).
    return QPoint(int(std::lround(distance * std::cos(filter.angle))),
                  int(std::lround(distance * std::sin(filter.angle))));
}

// a * b / 255 rounded to the nearest without a division, for a and b in 0..255. The second shift
// corrects for dividing by 256: 255 * 255 gives 255, where a single shift would give 254.
std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Alpha is scaled along with the colours, which keeps the pixel premultiplied.
QRgb ScalePixel(QRgb p, std::uint32_t a) {
    return qRgba(Mul255(qRed(p), a), Mul255(qGreen(p), a), Mul255(qBlue(p), a),
                 Mul255(qAlpha(p), a));
}

// Premultiplied source-over.
QRgb Over(QRgb top, QRgb bottom) {
    const std::uint32_t rest = 255 - qAlpha(top);
    if (rest == 0) {
        return top;
    }
    const QRgb under = ScalePixel(bottom, rest);
    // The sums stay within 255 only if both pixels are truly premultiplied: top colours are then
    // at most its alpha, and the scaled bottom at most the rest. A larger sum would wrap, as qRgba
    // keeps 8 bits of each channel.
    return qRgba(qRed(top) + qRed(under), qGreen(top) + qGreen(under), qBlue(top) + qBlue(under),
                 qAlpha(top) + qAlpha(under));
}

Plane AlphaOf(const QImage& image) {
    Plane alpha(std::size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            alpha[std::size_t(y) * image.width() + x] = std::uint8_t(qAlpha(row[x]));
        }
    }
    return alpha;
}

// The plane moved by offset; what comes in from beyond its edge is `outside`.
Plane Shifted(const Plane& plane, int width, int height, QPoint offset, std::uint8_t outside) {
    if (offset.isNull()) {
        return plane;
    }
    Plane moved(plane.size(), outside);
    for (int y = 0; y < height; ++y) {
        // Looks backwards from the destination: with an offset of 2, column 5 takes column 3.
        // Destinations whose origin lies beyond the plane keep the `outside` value set above.
        const int from = y - offset.y();
        if (from < 0 || from >= height) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int fromX = x - offset.x();
            if (fromX >= 0 && fromX < width) {
                moved[std::size_t(y) * width + x] = plane[std::size_t(from) * width + fromX];
            }
        }
    }
    return moved;
}

void Strengthen(Plane& plane, double strength) {
    // Strength as fixed point with 8 fraction bits: 1 becomes 256 and changes nothing, 1.5 becomes
    // 384 and turns 100 into 150, and 200 into 300, which is capped at 255.
    const auto factor = std::uint32_t(std::clamp(strength, 0.0, 255.0) * 256);
    for (std::uint8_t& v : plane) {
        v = std::uint8_t(std::min<std::uint32_t>(255, (v * factor) >> 8));
    }
}

void Blur(Plane& plane, int width, int height, const swf::Filter& filter, double scale) {
    BoxBlur(plane.data(), width, height, 1, width, filter.blurX * scale, filter.blurY * scale,
            filter.passes);
}

// The 256 premultiplied colours of a gradient filter's stops.
std::array<QRgb, 256> Ramp(const std::vector<swf::GradientStop>& stops) {
    std::array<QRgb, 256> ramp{};
    if (stops.empty()) {
        return ramp;
    }
    std::size_t next = 0;
    for (int i = 0; i < 256; ++i) {
        // `next` is the first stop at or after i and only moves forward, so the stops must come in
        // ascending order. Two stops with the same ratio make a hard step: the entry at that ratio
        // gets the first one's colour, and the entries after it start from the second's.
        while (next < stops.size() && stops[next].ratio < i) {
            ++next;
        }
        swf::Rgba c;
        if (next == 0) {
            c = stops.front().color;
        } else if (next == stops.size()) {
            c = stops.back().color;
        } else {
            const swf::GradientStop& a = stops[next - 1];
            const swf::GradientStop& b = stops[next];
            const int span = b.ratio - a.ratio;
            // For stops at 0 and 255, entry 51 gets t = 0.2, so a channel running from 0 to 255 is
            // 51 there.
            const double t = span > 0 ? double(i - a.ratio) / span : 1;
            auto mix = [t](int from, int to) {
                return std::uint8_t(std::lround(from + (to - from) * t));
            };
            c = swf::Rgba{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g),
                          mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)};
        }
        // Colours are mixed straight and premultiplied only now, so a stop's hue is not weakened
        // by its alpha while mixing.
        ramp[i] = qPremultiply(qRgba(c.r, c.g, c.b, c.a));
    }
    return ramp;
}

QRgb Premultiplied(const swf::Rgba& c) {
    return qPremultiply(qRgba(c.r, c.g, c.b, c.a));
}

// Puts the effect's pixels, effectAt(index of the pixel), together with the object's as the
// filter's flags say. Inner effects lie on the object, outer ones around it; knockout leaves
// the object out.
template <typename EffectAt>
void Composite(QImage& layer, EffectAt effectAt, const swf::Filter& filter, bool onTop) {
    const int width = layer.width();
    for (int y = 0; y < layer.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The row is overwritten as it is read, so effectAt must take its values from planes
            // made beforehand, not from the layer.
            const QRgb source = row[x];
            const std::uint32_t sa = qAlpha(source);
            QRgb e = effectAt(std::size_t(y) * width + x);
            if (filter.inner) {
                // Scaling by the object's alpha confines the effect to the object, soft edges
                // included.
                e = ScalePixel(e, sa);
                row[x] = filter.knockout || !filter.compositeSource ? e : Over(e, source);
            } else if (onTop) {
                row[x] = filter.knockout || !filter.compositeSource ? e : Over(e, source);
            } else if (filter.knockout) {
                // Only what lies outside the object is kept: where the object is opaque the factor
                // is 0, and at half-covered edges about half of the effect remains.
                row[x] = ScalePixel(e, 255 - sa);
            } else {
                row[x] = filter.compositeSource ? Over(source, e) : e;
            }
        }
    }
}

void ApplyShadow(QImage& layer, const swf::Filter& filter, double scale) {
    const int width = layer.width();
    const int height = layer.height();
    Plane alpha = AlphaOf(layer);
    // An inner shadow is cast by what surrounds the object, so the silhouette is inverted: 255
    // where nothing is drawn.
    if (filter.inner) {
        for (std::uint8_t& v : alpha) {
            v = 255 - v;
        }
    }
    // Space beyond the layer counts as empty, which is 255 once inverted. Filling with 0 there
    // would leave a gap in an inner shadow along the edge the plane moved away from.
    alpha = Shifted(alpha, width, height, Offset(filter, scale), filter.inner ? 255 : 0);
    Blur(alpha, width, height, filter, scale);
    // Strength comes after the blur so that it widens the solid part of the soft edge. Applied
    // first it could not change an opaque silhouette, which is already at 255.
    Strengthen(alpha, filter.strength);
    if (filter.type == swf::FilterType::GradientGlow) {
        const std::array<QRgb, 256> ramp = Ramp(filter.gradient);
        // The ramp's own alpha follows the silhouette.
        Composite(
            layer, [&](std::size_t i) { return ramp[alpha[i]]; }, filter, false);
    } else {
        const QRgb color = Premultiplied(filter.color);
        Composite(
            layer, [&](std::size_t i) { return ScalePixel(color, alpha[i]); }, filter, false);
    }
}

// Light falls from the filter's angle: the edges facing it get the highlight, the far edges
// the shadow, each as far as the blurred silhouette moved towards and away from the light
// differs from itself.
void ApplyBevel(QImage& layer, const swf::Filter& filter, double scale) {
    const int width = layer.width();
    const int height = layer.height();
    Plane alpha = AlphaOf(layer);
    Blur(alpha, width, height, filter, scale);
    const QPoint offset = Offset(filter, scale);
    const Plane away = Shifted(alpha, width, height, offset, 0);
    const Plane toward = Shifted(alpha, width, height, -offset, 0);
    const bool gradient = filter.type == swf::FilterType::GradientBevel;
    const std::array<QRgb, 256> ramp = Ramp(filter.gradient);
    const QRgb highlight = Premultiplied(filter.highlight);
    const QRgb shadow = Premultiplied(filter.color);
    const auto factor = std::clamp(filter.strength, 0.0, 255.0);
    auto effectAt = [&](std::size_t i) {
        // Positive on the far side. With an angle of 0 the offset points right: at the object's
        // right edge the plane moved right is the stronger, so d > 0 and the shadow is used, while
        // the left edge gets the highlight.
        const double d = (int(away[i]) - int(toward[i])) * factor;
        if (gradient) {
            // The middle of the ramp stands for no difference: d = 0 reads entry 128, d = -100
            // entry 78, and d = 255 is clamped from 256 to 255. Flat areas, on the object or away
            // from it, all read entry 128, so its alpha decides whether they are tinted.
            return ramp[std::clamp(128 + int(std::lround(d / 2)), 0, 255)];
        }
        const auto amount = std::uint32_t(std::min(255.0, std::abs(d)));
        return ScalePixel(d > 0 ? shadow : highlight, amount);
    };
    Composite(layer, effectAt, filter, filter.onTop && !filter.inner);
}

void ApplyBlur(QImage& layer, const swf::Filter& filter, double scale) {
    // The four channels can be averaged independently because the pixels are premultiplied; with
    // straight colours, the colour of transparent pixels would bleed into the edges.
    BoxBlur(layer.bits(), layer.width(), layer.height(), 4, int(layer.bytesPerLine()),
            filter.blurX * scale, filter.blurY * scale, filter.passes);
}

std::uint8_t Clamp255(double v) {
    // Clamped before rounding, so that lround gets a value it can represent however large the
    // filter's factors are.
    return std::uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
}

// The matrix works on straight (not premultiplied) colours, offsets in 0..255.
void ApplyColorMatrix(QImage& layer, const swf::Filter& filter) {
    // Four rows of five are read below, for red, green, blue and alpha; any other size leaves the
    // layer as it is.
    if (filter.matrix.size() != 20) {
        return;
    }
    const std::vector<float>& m = filter.matrix;
    for (int y = 0; y < layer.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const QRgb p = qUnpremultiply(row[x]);
            const double in[4] = {double(qRed(p)), double(qGreen(p)), double(qBlue(p)),
                                  double(qAlpha(p))};
            std::uint8_t out[4];
            for (int c = 0; c < 4; ++c) {
                const float* r = &m[std::size_t(c) * 5];
                // Four weights and an offset: the row (0.5, 0, 0, 0, 20) turns a red of 100 into
                // 70. Transparent pixels are not skipped, so a positive offset in the alpha row
                // shows across the whole layer.
                out[c] = Clamp255(r[0] * in[0] + r[1] * in[1] + r[2] * in[2] + r[3] * in[3] + r[4]);
            }
            row[x] = qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
        }
    }
}

void ApplyConvolution(QImage& layer, const swf::Filter& filter) {
    const int mx = filter.matrixX;
    const int my = filter.matrixY;
    // The size check keeps the matrix reads below in range, and the limit on the sides bounds the
    // work done for each pixel.
    if (mx < 1 || my < 1 || mx > kMaxConvolutionSide || my > kMaxConvolutionSide ||
        filter.matrix.size() != std::size_t(mx) * my) {
        return;
    }
    // Neighbours must be read as they were before the filter, and the layer is overwritten row by
    // row. The conversion makes that copy and undoes the premultiplication as well.
    const QImage source = layer.convertToFormat(QImage::Format_ARGB32);
    const int width = layer.width();
    const int height = layer.height();
    // A divisor of 0 counts as 1, which avoids a division by zero.
    const double divisor = filter.divisor != 0 ? filter.divisor : 1;
    const QRgb outside = qRgba(filter.defaultColor.r, filter.defaultColor.g, filter.defaultColor.b,
                               filter.defaultColor.a);
    auto at = [&](int x, int y) -> QRgb {
        // Beyond the edge the nearest edge pixel is repeated when clamping, otherwise the filter's
        // default colour is used.
        if (filter.clamp) {
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
        } else if (x < 0 || y < 0 || x >= width || y >= height) {
            return outside;
        }
        return reinterpret_cast<const QRgb*>(source.constScanLine(y))[x];
    };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < my; ++j) {
                for (int i = 0; i < mx; ++i) {
                    const float w = filter.matrix[std::size_t(j) * mx + i];
                    // The matrix is centred on the pixel: 3 columns cover x - 1 to x + 1. An even
                    // size leans to the left and up, 4 columns covering x - 2 to x + 1.
                    const QRgb p = at(x + i - mx / 2, y + j - my / 2);
                    sum[0] += w * qRed(p);
                    sum[1] += w * qGreen(p);
                    sum[2] += w * qBlue(p);
                    sum[3] += w * qAlpha(p);
                }
            }
            const QRgb own = at(x, y);
            // With preserveAlpha the pixel keeps its own alpha, and the matrix, divisor and bias
            // change only the colours.
            const std::uint8_t a = filter.preserveAlpha ? std::uint8_t(qAlpha(own))
                                                        : Clamp255(sum[3] / divisor + filter.bias);
            row[x] = qPremultiply(qRgba(Clamp255(sum[0] / divisor + filter.bias),
                                        Clamp255(sum[1] / divisor + filter.bias),
                                        Clamp255(sum[2] / divisor + filter.bias), a));
        }
    }
}

}  // namespace

QMargins FilterReach(const swf::Filter& filter, double scale) {
    if (filter.type == swf::FilterType::Blur || UsesSilhouette(filter.type)) {
        const int x = BlurReach(filter.blurX * scale, filter.passes);
        const int y = BlurReach(filter.blurY * scale, filter.passes);
        // Inner shadows and glows are cut to the object by Composite and need no room around it;
        // bevels keep theirs even when inner.
        if (filter.inner && !IsBevel(filter.type)) {
            return QMargins();
        }
        const QPoint offset = Offset(filter, scale);
        const int dx = std::abs(offset.x());
        const int dy = std::abs(offset.y());
        // The offset is added on both sides, as a bevel moves its silhouette both ways; a shadow
        // merely gets spare room on one. A blur reach of 6 with an offset of (3, -4) gives 9 left
        // and right, 10 above and below.
        return QMargins(x + dx, y + dy, x + dx, y + dy);
    }
    return QMargins();
}

void ApplyFilter(QImage& layer, const swf::Filter& filter, double scale) {
    // The filters read the rows as 32-bit premultiplied pixels, so a layer in another format is
    // left unchanged.
    if (layer.format() != QImage::Format_ARGB32_Premultiplied || layer.isNull()) {
        return;
    }
    switch (filter.type) {
        case swf::FilterType::Blur:
            ApplyBlur(layer, filter, scale);
            break;
        case swf::FilterType::DropShadow:
        case swf::FilterType::Glow:
        case swf::FilterType::GradientGlow:
            ApplyShadow(layer, filter, scale);
            break;
        case swf::FilterType::Bevel:
        case swf::FilterType::GradientBevel:
            ApplyBevel(layer, filter, scale);
            break;
        case swf::FilterType::ColorMatrix:
            ApplyColorMatrix(layer, filter);
            break;
        case swf::FilterType::Convolution:
            ApplyConvolution(layer, filter);
            break;
    }
}

}  // namespace stage
