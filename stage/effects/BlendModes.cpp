/*
 * Composites a layer onto a target image pixel by pixel, reading and overwriting the target in
 * place. BlendImage clips the layer to the target and hands its non-zero pixels to BlendPixel.
 * Modes with a direct premultiplied formula are answered there at once; the others go through
 * straight colours, where Mix gives the colour of the overlap and three coverage shares weight it.
 */
#include "stage/effects/BlendModes.h"

#include <algorithm>
#include <cstdlib>

namespace stage {

namespace {

// The mode's mix of straight colours s and d, all in 0..255.
int Mix(swf::BlendMode mode, int s, int d) {
    switch (mode) {
        case swf::BlendMode::Multiply:
            return s * d / 255;
        case swf::BlendMode::Screen:
            return s + d - s * d / 255;
        case swf::BlendMode::Lighten:
            return std::max(s, d);
        case swf::BlendMode::Darken:
            return std::min(s, d);
        case swf::BlendMode::Difference:
            return std::abs(s - d);
        case swf::BlendMode::Invert:
            return 255 - d;
        case swf::BlendMode::Overlay:
            // The target's value picks the branch here, the layer's in HardLight. With s = 200, d
            // = 100 gives 40000 / 255 = 156, and d = 200 gives 255 - 6050 / 255 = 232.
            return d < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
        case swf::BlendMode::HardLight:
            return s < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
        default:
            return s;
    }
}

// Adding 127 before the division rounds to the nearest for v >= 0; plain division would round down
// and darken the result.
int Div255(int v) {
    return (v + 127) / 255;
}

QRgb BlendPixel(swf::BlendMode mode, QRgb src, QRgb dst) {
    const int sa = qAlpha(src);
    const int da = qAlpha(dst);
    switch (mode) {
        case swf::BlendMode::Alpha:
            return qRgba(Div255(qRed(dst) * sa), Div255(qGreen(dst) * sa), Div255(qBlue(dst) * sa),
                         Div255(da * sa));
        case swf::BlendMode::Erase:
            return qRgba(Div255(qRed(dst) * (255 - sa)), Div255(qGreen(dst) * (255 - sa)),
                         Div255(qBlue(dst) * (255 - sa)), Div255(da * (255 - sa)));
        case swf::BlendMode::Add:
            return qRgba(std::min(255, qRed(src) + qRed(dst)),
                         std::min(255, qGreen(src) + qGreen(dst)),
                         std::min(255, qBlue(src) + qBlue(dst)), std::min(255, sa + da));
        // The colours are subtracted but the alpha grows as in source-over, so no colour ends up
        // above its alpha.
        case swf::BlendMode::Subtract:
            return qRgba(std::max(0, qRed(dst) - qRed(src)), std::max(0, qGreen(dst) - qGreen(src)),
                         std::max(0, qBlue(dst) - qBlue(src)), sa + Div255(da * (255 - sa)));
        case swf::BlendMode::Normal:
        case swf::BlendMode::Layer:
            return qRgba(qRed(src) + Div255(qRed(dst) * (255 - sa)),
                         qGreen(src) + Div255(qGreen(dst) * (255 - sa)),
                         qBlue(src) + Div255(qBlue(dst) * (255 - sa)),
                         sa + Div255(da * (255 - sa)));
        default:
            break;
    }
    if (sa == 0) {
        return dst;
    }
    const QRgb s = qUnpremultiply(src);
    const QRgb d = qUnpremultiply(dst);
    const int both = sa * da;  // in 255 * 255 units
    const int onlySrc = sa * (255 - da);
    const int onlyDst = da * (255 - sa);
    // The three weights add up to at most 65025 (255 * 255), and 32512 is half of that, for
    // rounding. Multiply with sa = 128, da = 255, cs = 0, cd = 100: the mix is 0, onlyDst is
    // 32385, and the channel comes to 50.
    auto channel = [&](int cs, int cd) {
        return std::min(255,
                        (both * Mix(mode, cs, cd) + onlySrc * cs + onlyDst * cd + 32512) / 65025);
    };
    // Colours and alpha are rounded separately, so the colours are capped at the alpha to keep the
    // pixel valid as premultiplied.
    const int a = sa + Div255(da * (255 - sa));
    return qRgba(std::min(a, channel(qRed(s), qRed(d))), std::min(a, channel(qGreen(s), qGreen(d))),
                 std::min(a, channel(qBlue(s), qBlue(d))), a);
}

}  // namespace

void BlendImage(QImage& target, const QImage& layer, QPoint at, swf::BlendMode mode) {
    // The clip keeps both reads inside their images. With at.x() = -3 the loop starts at x = 0 and
    // reads the layer from its column 3.
    const QRect area = QRect(at, layer.size()) & target.rect();
    if (area.isEmpty() || target.format() != QImage::Format_ARGB32_Premultiplied ||
        layer.format() != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y - at.y()));
        auto* dst = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb s = src[x - at.x()];
            if (s == 0) {
                continue;
            }
            dst[x] = BlendPixel(mode, s, dst[x]);
        }
    }
}

}  // namespace stage
