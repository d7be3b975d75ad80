#include "stage/draw/ShapePainter.h"

#include <algorithm>
#include <cmath>

#include <QPainterPathStroker>

#include "stage/draw/CoveragePaint.h"
#include "swf/Units.h"

namespace stage {

namespace {

constexpr double kTieShift = 1.0 / 64;  // pixels

// The path in device pixels, its points on the twentieth-of-a-pixel grid where Flash keeps
// its coordinates, nudged by tieShift so that ties fall as Flash breaks them: a pixel centre
// exactly on an edge counts for the pixel above or left of it, where Qt picks the one below or
// right.
QPainterPath ToDevice(const QPainterPath& path, const QTransform& toDevice, double tieShift) {
    QPainterPath mapped = toDevice.map(path);
    for (int i = 0; i < mapped.elementCount(); ++i) {
        const QPainterPath::Element e = mapped.elementAt(i);
        mapped.setElementPositionAt(
            i, std::round(e.x * swf::kTwipsPerPixel) / swf::kTwipsPerPixel - tieShift,
            std::round(e.y * swf::kTwipsPerPixel) / swf::kTwipsPerPixel - tieShift);
    }
    return mapped;
}

QColor ToQColor(const swf::Rgba& color, const swf::ColorTransform& transform) {
    const swf::Rgba c = transform.Apply(color);
    return QColor(c.r, c.g, c.b, c.a);
}

double PixelsPerTwip(const QTransform& toDevice) {
    return std::sqrt(std::abs(toDevice.determinant()));
}

// How unevenly the placement scales: the difference between its largest and its smallest
// scale over all directions, naught when it only turns, mirrors and scales evenly.
double Stretch(const QTransform& placement) {
    const double a = placement.m11();
    const double b = placement.m12();
    const double c = placement.m21();
    const double d = placement.m22();
    return std::min(std::hypot(a + d, b - c), std::hypot(a - d, b + c));
}

// How much a stroke's width grows with its shape's own placement. Flash draws the stroke with a
// round pen in the space the shape is placed in, whatever the placement does to the shape, and
// what the shape's parents do to that space they do to the stroke too. A stroke that follows
// every scale grows by the length of the placed diagonal of a unit square over that of the
// square's own: the quadratic mean of the two scales when the placement only stretches, less
// where it skews. One that follows a single scale grows by the placement's horizontal or
// vertical scale alone; one that follows none does not grow.
double WidthScale(const swf::LineStyle& line, const QTransform& placement) {
    if (line.scaleX && line.scaleY) {
        return std::hypot(placement.m11() + placement.m21(), placement.m12() + placement.m22()) /
               std::sqrt(2.0);
    }
    if (line.scaleX) {
        return std::hypot(placement.m11(), placement.m12());
    }
    if (line.scaleY) {
        return std::hypot(placement.m21(), placement.m22());
    }
    return 1;
}

// The stroke drawn with a round pen `width` twips wide in the space its shape is placed in
// (parent maps that space to device pixels), less the placement's offset. Stroking costs, and a
// placement that only moves draws the same outline, so it is made again only for a new turn,
// scale or skew of the placement, or a scale of the parent half an octave away.
const PlacedOutline& OutlineInParent(const RenderStroke& stroke, const QTransform& placement,
                                     const QTransform& parent, double width) {
    constexpr double kTolerance = 0.05;  // pixels
    const int bucket = int(std::floor(std::log2(std::max(PixelsPerTwip(parent), 1e-9)) * 2));
    const PlacedPen key{placement.m11(), placement.m12(), placement.m21(),
                        placement.m22(), width,           bucket};
    return stroke.placedOutline.Get(key, [&] {
        QPen pen = stroke.pen;
        pen.setWidthF(width);
        QPainterPathStroker stroker(pen);
        stroker.setCurveThreshold(kTolerance / std::exp2((bucket + 1) / 2.0));
        const QTransform turned(key.m11, key.m12, key.m21, key.m22, 0, 0);
        PlacedOutline placed{stroker.createStroke(turned.map(stroke.path)), {}};
        placed.outline.setFillRule(Qt::WindingFill);
        return placed;
    });
}

bool HasBitmapFill(const RenderShape& shape) {
    for (const RenderLayer& layer : shape.layers) {
        for (const RenderFill& fill : layer.fills) {
            if (fill.bitmap != nullptr) {
                return true;
            }
        }
    }
    return false;
}

// Flash places a shape filled with a bitmap, when neither turned nor skewed, on whole device
// pixels, so that its bitmap's pixels fall on the device's and its edges are sharp.
QTransform SnappedForBitmaps(const RenderShape& shape, const QTransform& toDevice) {
    if (toDevice.m12() != 0 || toDevice.m21() != 0 || !HasBitmapFill(shape)) {
        return toDevice;
    }
    return QTransform(toDevice.m11(), 0, 0, toDevice.m22(), std::round(toDevice.dx()),
                      std::round(toDevice.dy()));
}

}  // namespace

ShapePainter::ShapePainter(QImage& target, bool antialiased, ShapeScratch& scratch)
    : target_(target), antialiased_(antialiased), scratch_(scratch) {
    // Only aliased solid colours go through Qt's own painting.
    if (!antialiased_) {
        painter_.begin(&target_);
    }
}

void ShapePainter::Draw(const RenderShape& shape, const QTransform& placedToDevice,
                        const QTransform& placement, const swf::ColorTransform& colors,
                        bool asMask) {
    const QTransform toDevice = SnappedForBitmaps(shape, placedToDevice);
    const Placed placed{toDevice, colors, asMask};
    const double scale = PixelsPerTwip(toDevice);
    bool invertible = false;
    const QTransform parent = placement.inverted(&invertible) * toDevice;
    for (const RenderLayer& layer : shape.layers) {
        for (const RenderFill& fill : layer.fills) {
            Paint(placed, fill.style, fill.ramps, fill.bitmap.get(),
                  Cover{Place(placed.toDevice, fill.path, &fill.flat)});
        }
        // A stroke thinner than a pixel is drawn as a line one pixel wide, and so is one just a
        // pixel wide when anti-aliased: Flash fills such a stroke's area only when aliased. One
        // that follows every scale, placed so evenly that the pen stretched with the shape is
        // round to within a tenth of a pixel, is its outline placed with the shape.
        constexpr double kRoundEnough = 0.1;  // pixels
        for (const RenderStroke& stroke : layer.strokes) {
            const bool scales =
                !invertible ||
                (stroke.style.scaleX && stroke.style.scaleY &&
                 stroke.style.width * Stretch(placement) * PixelsPerTwip(parent) <= kRoundEnough);
            const double width = stroke.style.width * WidthScale(stroke.style, placement);
            BitmapPyramid* bitmap = stroke.bitmap.get();
            const double pixels =
                scales ? stroke.style.width * scale : width * PixelsPerTwip(parent);
            if (pixels < 1.0 || (antialiased_ && pixels <= 1.0)) {
                Paint(placed, stroke.paint, stroke.ramps, bitmap,
                      Cover{Place(placed.toDevice, stroke.path, &stroke.flatLine), &stroke.pen, 2});
            } else if (scales) {
                Paint(placed, stroke.paint, stroke.ramps, bitmap,
                      Cover{Place(placed.toDevice, stroke.outline, &stroke.flat)});
            } else {
                const PlacedOutline& outline = OutlineInParent(stroke, placement, parent, width);
                const QTransform outlineToDevice =
                    QTransform::fromTranslate(placement.dx(), placement.dy()) * parent;
                Paint(placed, stroke.paint, stroke.ramps, bitmap,
                      Cover{PlaceOutline(outlineToDevice, outline), nullptr, 1, &outlineToDevice});
            }
        }
    }
}

const QTransform& ShapePainter::CoverToDevice(const Placed& placed, const Cover& cover) const {
    if (!antialiased_) {
        return identity_;
    }
    return cover.toDevice != nullptr ? *cover.toDevice : placed.toDevice;
}

const QPainterPath& ShapePainter::Place(const QTransform& toDevice, const QPainterPath& path,
                                        FlatPathCache* flat) {
    // Anti-aliased, where a twentieth of a pixel makes no difference, the raster maps the path
    // itself, its curves flattened once for the scale.
    if (antialiased_) {
        return flat->Get(path, PixelsPerTwip(toDevice));
    }
    mapped_ = ToDevice(path, toDevice, kTieShift);
    return mapped_;
}

const QPainterPath& ShapePainter::PlaceOutline(const QTransform& toDevice,
                                               const PlacedOutline& outline) {
    const QPainterPath& flat = outline.flat.Get(outline.outline, PixelsPerTwip(toDevice));
    if (antialiased_) {
        return flat;
    }
    // Unlike a shape's own points, an outline's are not on Flash's grid.
    mapped_ = (toDevice * QTransform::fromTranslate(-kTieShift, -kTieShift)).map(flat);
    return mapped_;
}

ShapePainter::Strategy ShapePainter::Choose(const Placed& placed, const swf::FillStyle& style,
                                            const Cover& cover) const {
    if (antialiased_) {
        return cover.hairline != nullptr ? Strategy::RasterHairline : Strategy::RasterArea;
    }
    return placed.asMask || style.type == swf::FillType::Solid ? Strategy::QtBrush
                                                               : Strategy::QtCoverage;
}

void ShapePainter::Paint(const Placed& placed, const swf::FillStyle& style,
                         GradientRampCache& ramps, BitmapPyramid* bitmap, const Cover& cover) {
    if (style.type == swf::FillType::Bitmap && bitmap == nullptr && !placed.asMask) {
        return;  // a bitmap the movie does not hold, or one left out
    }
    const QColor color = ToQColor(style.color, placed.colors);
    const Strategy strategy = Choose(placed, style, cover);
    if (strategy == Strategy::QtBrush) {
        DrawWithQt(painter_, cover, placed.asMask ? QBrush(Qt::black) : QBrush(color));
        return;
    }
    const QRect area = CoverToDevice(placed, cover)
                           .mapRect(cover.path.controlPointRect())
                           .adjusted(-cover.margin, -cover.margin, cover.margin, cover.margin)
                           .toAlignedRect();
    const QRect drawn = DrawCoverage(strategy, placed, cover, area);
    if (drawn.isEmpty()) {
        return;
    }
    if (placed.asMask) {
        CompositeColor(target_, scratch_.coverage, drawn, qRgba(0, 0, 0, 255));
    } else if (style.type == swf::FillType::Solid) {
        CompositeColor(target_, scratch_.coverage, drawn, qPremultiply(color.rgba()));
    } else if (style.type == swf::FillType::Bitmap) {
        CompositeBitmap(target_, scratch_.coverage, drawn, style, *bitmap, placed.colors,
                        antialiased_, placed.toDevice);
    } else {
        CompositeGradient(target_, scratch_.coverage, drawn, style,
                          ramps.Get(style.gradient, placed.colors, antialiased_), placed.toDevice);
    }
}

void ShapePainter::DrawWithQt(QPainter& painter, const Cover& cover, const QBrush& brush) {
    if (cover.hairline == nullptr) {
        painter.fillPath(cover.path, brush);
        return;
    }
    QPen pen = *cover.hairline;
    pen.setBrush(brush);
    pen.setCosmetic(true);
    pen.setWidthF(1.0);
    painter.strokePath(cover.path, pen);
}

QRect ShapePainter::DrawCoverage(Strategy strategy, const Placed& placed, const Cover& cover,
                                 const QRect& area) {
    const QRect clip = area & target_.rect();
    if (clip.isEmpty()) {
        return {};
    }
    QImage& coverage = scratch_.coverage;
    if (coverage.size() != target_.size() || coverage.format() != QImage::Format_Alpha8) {
        coverage = QImage(target_.size(), QImage::Format_Alpha8);
        if (coverage.isNull()) {
            return {};
        }
    }
    uchar* line = coverage.bits() + clip.y() * coverage.bytesPerLine() + clip.x();
    for (int row = 0; row < clip.height(); ++row, line += coverage.bytesPerLine()) {
        std::fill(line, line + clip.width(), uchar(0));
    }
    switch (strategy) {
        case Strategy::RasterArea:
            scratch_.raster.Fill(cover.path, CoverToDevice(placed, cover), coverage, clip);
            break;
        case Strategy::RasterHairline:
            scratch_.raster.Hairline(cover.path, CoverToDevice(placed, cover), coverage, clip);
            break;
        case Strategy::QtBrush:  // paints the image itself, never through coverage
        case Strategy::QtCoverage: {
            QPainter painter(&coverage);
            painter.setClipRect(clip);
            DrawWithQt(painter, cover, QBrush(Qt::black));
            break;
        }
    }
    return clip;
}

}  // namespace stage
