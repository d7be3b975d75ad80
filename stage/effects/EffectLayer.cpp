/*
 * Decides whether an object needs a layer, how much room its filters take, and turns the drawn
 * layer into pixels on the target. CompositeLayer cuts the layer down to its drawn bounds, so that
 * later steps touch few pixels, then grows that picture again when filters need room to spread.
 * The filters, the colour transform and the blend follow in that order, each working on the
 * picture the previous one left. The layer itself is only read.
 */
#include "stage/effects/EffectLayer.h"

#include <algorithm>

#include "stage/effects/BlendModes.h"
#include "stage/effects/Filters.h"

namespace stage {

namespace {

// The bounds of the pixels that are not fully transparent.
QRect DrawnBounds(const QImage& image) {
    // The starting values lie outside the image so that the first drawn row replaces them; top
    // staying at -1 marks an image with nothing drawn.
    int left = image.width();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && row[first] == 0) {
            ++first;
        }
        if (first == image.width()) {
            continue;
        }
        int last = image.width() - 1;
        // Needs no bounds check: the row is known to hold a non-zero pixel at `first`, where this
        // stops at the latest.
        while (row[last] == 0) {
            --last;
        }
        top = top < 0 ? y : top;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // Both corners are inclusive, so left = 3 and right = 5 make a rectangle 3 pixels wide.
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void FillUnder(QImage& image, const swf::Rgba& color) {
    const QRgb under = qRgba(color.r, color.g, color.b, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t rest = 255 - qAlpha(row[x]);
            // Source-over on an opaque colour: a premultiplied 100 with alpha 128 over 200 gives
            // 100 + (200 * 127 + 127) / 255 = 200.
            const auto mix = [rest](int top, int bottom) {
                return top + (bottom * int(rest) + 127) / 255;
            };
            row[x] = qRgba(mix(qRed(row[x]), qRed(under)), mix(qGreen(row[x]), qGreen(under)),
                           mix(qBlue(row[x]), qBlue(under)), 255);
        }
    }
}

}  // namespace

// A filter list that is present but empty still asks for a layer, since only the pointer is
// tested.
bool NeedsLayer(const LayerEffects& effects) {
    return effects.filters != nullptr || effects.blendMode != swf::BlendMode::Normal ||
           effects.cacheAsBitmap || effects.hasBackground;
}

bool AnyBlurs(const LayerEffects& effects) {
    if (effects.filters == nullptr) {
        return false;
    }
    return std::any_of(effects.filters->begin(), effects.filters->end(), [](const swf::Filter& f) {
        return f.type != swf::FilterType::ColorMatrix && f.type != swf::FilterType::Convolution;
    });
}

QMargins LayerReach(const LayerEffects& effects, double scale) {
    QMargins reach;
    if (effects.filters != nullptr) {
        for (const swf::Filter& filter : *effects.filters) {
            // Each filter works on the output of the one before, so their reaches add up: 6 and
            // then 10 pixels need 16. The cap applies to the total.
            reach += FilterReach(filter, scale);
        }
    }
    const auto cap = [](int side) { return std::min(side, kMaxLayerReach); };
    return QMargins(cap(reach.left()), cap(reach.top()), cap(reach.right()), cap(reach.bottom()));
}

void ApplyColorTransform(QImage& image, const swf::ColorTransform& colors) {
    // The identity is skipped, which also spares the pixels the rounding of going to straight
    // colours and back.
    if (colors == swf::ColorTransform{}) {
        return;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Nothing drawn there: an added alpha shows nothing, as it does on shapes.
            if (row[x] == 0) {
                continue;
            }
            const QRgb p = qUnpremultiply(row[x]);
            const swf::Rgba c =
                colors.Apply(swf::Rgba{std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)),
                                       std::uint8_t(qBlue(p)), std::uint8_t(qAlpha(p))});
            row[x] = qPremultiply(qRgba(c.r, c.g, c.b, c.a));
        }
    }
}

void CompositeLayer(QImage& target, const QImage& layer, QPoint origin, QMargins reach,
                    const LayerEffects& effects, const swf::ColorTransform& colors, double scale,
                    FrameBudget& budget) {
    const QRect drawn = DrawnBounds(layer);
    if (drawn.isEmpty()) {
        return;
    }
    QImage picture = layer.copy(drawn);
    // The background goes in before the filters, so they see an opaque rectangle the size of the
    // drawn bounds instead of the object's outline.
    if (effects.hasBackground) {
        FillUnder(picture, effects.background);
    }
    QRect area = drawn;
    if (effects.filters != nullptr) {
        // Clipped to the layer, so less room than `reach` may remain. For pixels drawn from (20,
        // 20) with a reach of 6, the area starts at (14, 14) and the picture is copied in at (6,
        // 6).
        area = (drawn + reach) & layer.rect();
        QImage grown(area.size(), QImage::Format_ARGB32_Premultiplied);
        if (grown.isNull()) {
            return;
        }
        grown.fill(Qt::transparent);
        const QPoint at = drawn.topLeft() - area.topLeft();
        for (int y = 0; y < picture.height(); ++y) {
            std::copy_n(reinterpret_cast<const QRgb*>(picture.constScanLine(y)), picture.width(),
                        reinterpret_cast<QRgb*>(grown.scanLine(y + at.y())) + at.x());
        }
        picture = std::move(grown);
        for (const swf::Filter& filter : *effects.filters) {
            // Giving up here leaves the target untouched, as nothing is blended before the last
            // filter is done.
            if (budget.Ended()) {
                return;
            }
            ApplyFilter(picture, filter, scale);
        }
    }
    ApplyColorTransform(picture, colors);
    BlendImage(target, picture, origin + area.topLeft(), effects.blendMode);
}

}  // namespace stage
