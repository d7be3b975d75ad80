#include "stage/ShapePainter.h"

#include <algorithm>
#include <cmath>

#include <QPainterPathStroker>

#include "stage/CoveragePaint.h"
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

// How much the width of a stroke that does not follow every scale grows with its shape's own
// placement: by the placement's horizontal or vertical scale alone, or not at all, as its line
// style says. Flash draws such a stroke with a round pen in the space the shape is placed in,
// and what the shape's parents do to that space they do to the stroke too.
double WidthScale(const swf::LineStyle& line, const QTransform& placement) {
    if (line.scaleX) {
        return std::hypot(placement.m11(), placement.m12());
    }
    if (line.scaleY) {
        return std::hypot(placement.m21(), placement.m22());
    }
    return 1;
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
                  Cover{Place(placed, fill.path, &fill.flat)});
        }
        // A stroke thinner than a pixel is drawn one pixel wide. One that follows every scale
        // scales with its shape, unevenly where the shape's transform does.
        for (const RenderStroke& stroke : layer.strokes) {
            const bool scales = (stroke.style.scaleX && stroke.style.scaleY) || !invertible;
            const double width = stroke.style.width * WidthScale(stroke.style, placement);
            BitmapPyramid* bitmap = stroke.bitmap.get();
            if ((scales ? stroke.style.width * scale : width * PixelsPerTwip(parent)) < 1.0) {
                Paint(placed, stroke.paint, stroke.ramps, bitmap,
                      Cover{Place(placed, stroke.path, &stroke.flatLine), &stroke.pen, 2});
            } else if (scales) {
                Paint(placed, stroke.paint, stroke.ramps, bitmap,
                      Cover{Place(placed, stroke.outline, &stroke.flat)});
            } else {
                Paint(placed, stroke.paint, stroke.ramps, bitmap,
                      Cover{ParentOutline(stroke, placement, parent, width), nullptr, 1, true});
            }
        }
    }
}

const QTransform& ShapePainter::CoverToDevice(const Placed& placed, const Cover& cover) const {
    return antialiased_ && !cover.inDevicePixels ? placed.toDevice : identity_;
}

const QPainterPath& ShapePainter::ParentOutline(const RenderStroke& stroke,
                                                const QTransform& placement,
                                                const QTransform& parent, double width) {
    constexpr double kTolerance = 0.05;  // pixels
    QPen pen = stroke.pen;
    pen.setWidthF(width);
    QPainterPathStroker stroker(pen);
    stroker.setCurveThreshold(kTolerance / std::max(PixelsPerTwip(parent), 1e-9));
    const QPainterPath outline = stroker.createStroke(placement.map(stroke.path));
    const QTransform toDevice =
        antialiased_ ? parent : parent * QTransform::fromTranslate(-kTieShift, -kTieShift);
    mapped_ = QPainterPath();
    mapped_.setFillRule(Qt::WindingFill);
    for (const QPolygonF& polygon : outline.toSubpathPolygons(toDevice)) {
        mapped_.addPolygon(polygon);
        mapped_.closeSubpath();
    }
    return mapped_;
}

const QPainterPath& ShapePainter::Place(const Placed& placed, const QPainterPath& path,
                                        FlatPathCache* flat) {
    // Anti-aliased, where a twentieth of a pixel makes no difference, the raster maps the path
    // itself, its curves flattened once for the scale.
    if (antialiased_) {
        return flat->Get(path, PixelsPerTwip(placed.toDevice));
    }
    mapped_ = ToDevice(path, placed.toDevice, kTieShift);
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
