#include "stage/RenderShape.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <functional>

#include "stage/CoveragePaint.h"
#include "stage/QtStyles.h"

#include "swf/Units.h"
namespace stage {

namespace {

constexpr double kTieShift = 1.0 / 64;  // pixels

QPainterPath ToPath(const std::vector<ShapeContour>& contours, bool closeAll, Qt::FillRule rule) {
    QPainterPath path;
    path.setFillRule(rule);
    for (const ShapeContour& contour : contours) {
        path.moveTo(double(contour.startX), double(contour.startY));
        for (const ShapeSegment& s : contour.segments) {
            if (s.curve) {
                path.quadTo(double(s.controlX), double(s.controlY), double(s.x), double(s.y));
            } else {
                path.lineTo(double(s.x), double(s.y));
            }
        }
        if (closeAll || contour.closed) {
            path.closeSubpath();
        }
    }
    return path;
}

// Curves of a stroke's outline are flattened to within this many twips.
constexpr double kOutlineTolerance = 1.0;

QPainterPath Outline(const QPainterPath& path, const swf::LineStyle& style) {
    QPainterPathStroker stroker(StrokeGeometry(style));
    stroker.setCurveThreshold(kOutlineTolerance);
    QPainterPath outline = stroker.createStroke(path);
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

// The path with each curve replaced by lines within kTolerance pixels at
// `finest` pixels per twip.
QPainterPath Flatten(const QPainterPath& path, double finest) {
    constexpr double kTolerance = 0.1;  // pixels
    QPainterPath flat;
    flat.setFillRule(path.fillRule());
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            flat.moveTo(e.x, e.y);
        } else if (e.isLineTo() || i + 2 >= path.elementCount()) {
            flat.lineTo(e.x, e.y);
        } else {
            const QPointF p0 = flat.currentPosition();
            const QPointF p1(e.x, e.y);
            const QPointF p2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            const QPointF p3(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            const QPointF d1 = p0 - 2 * p1 + p2;
            const QPointF d2 = p1 - 2 * p2 + p3;
            const double bend =
                std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y())) * finest;
            const int steps =
                int(std::clamp(std::ceil(std::sqrt(0.75 * bend / kTolerance)), 1.0, 1000.0));
            for (int k = 1; k <= steps; ++k) {
                const double t = double(k) / steps;
                const double u = 1 - t;
                flat.lineTo(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 +
                            t * t * t * p3);
            }
            i += 2;
        }
    }
    return flat;
}

}  // namespace

const QPainterPath& FlatPathCache::Get(const QPainterPath& path, double pixelsPerTwip) {
    const int bucket = int(std::floor(std::log2(std::max(pixelsPerTwip, 1e-9)) * 2));
    const double finest = std::exp2((bucket + 1) / 2.0);  // pixels per twip at the bucket's top
    return flat_.Get(bucket, [&] { return Flatten(path, finest); });
}

RenderShape BuildRenderShape(const ConvertedShape& shape) {
    const Qt::FillRule rule = shape.nonZeroWinding ? Qt::WindingFill : Qt::OddEvenFill;
    RenderShape out;
    for (const ShapeLayer& layer : shape.layers) {
        RenderLayer renderLayer;
        for (const ShapeFill& fill : layer.fills) {
            renderLayer.fills.push_back(
                RenderFill{fill.style, ToPath(fill.contours, true, rule), {}, {}});
        }
        for (const ShapeStroke& stroke : layer.strokes) {
            QPainterPath path = ToPath(stroke.contours, false, Qt::WindingFill);
            QPainterPath outline = Outline(path, stroke.style);
            swf::FillStyle paint = stroke.style.fill;
            if (!stroke.style.hasFill) {
                paint = swf::FillStyle{};
                paint.color = stroke.style.color;
            }
            renderLayer.strokes.push_back(RenderStroke{
                stroke.style, std::move(paint), std::move(path), std::move(outline), {}, {}, {}});
        }
        out.layers.push_back(std::move(renderLayer));
    }
    return out;
}

namespace {

// The path in device pixels, its points on the twentieth-of-a-pixel grid where Flash keeps
// its coordinates. Aliased drawing nudges it by tieShift so that ties fall as Flash breaks
// them: a pixel centre exactly on an edge counts for the pixel above or left of it, where Qt
// picks the one below or right.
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

}  // namespace

void DrawShape(QPainter& painter, const RenderShape& shape, const QTransform& toDevice,
               const swf::ColorTransform& colors, bool asMask, ShapeScratch& scratch) {
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    // Aliased drawing maps each path to device pixels on Flash's grid and draws it as it is;
    // anti-aliased drawing, where a twentieth of a pixel makes no difference, lets the
    // painter transform it, its curves flattened once for the scale.
    const QTransform drawTransform = antialiased ? toDevice : QTransform();
    QPainterPath mapped;
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    auto place = [&](const QPainterPath& path, FlatPathCache* flat) -> const QPainterPath& {
        if (antialiased) {
            return flat != nullptr ? flat->Get(path, scale) : path;
        }
        mapped = ToDevice(path, toDevice, kTieShift);
        return mapped;
    };
    painter.setTransform(drawTransform);
    const bool ownCoverage = antialiased && CanComposite(painter);
    // Paints a style over what qtDraw covers; path is the path it draws. Anti-aliased, the
    // coverage is worked out here instead, by ownDraw.
    using OwnDraw =
        void (CoverageRaster::*)(const QPainterPath&, const QTransform&, QImage&, const QRect&);
    auto paint = [&](const swf::FillStyle& style, GradientRampCache& ramps,
                     const QPainterPath& path, double margin, OwnDraw ownDraw,
                     const std::function<void(QPainter&, const QBrush&)>& qtDraw) {
        const QColor color = ToQColor(style.color, colors);
        const bool own = ownCoverage;
        const bool plain = asMask || (style.type == swf::FillType::Solid &&
                                      (color.alpha() == 255 || !antialiased));
        if (plain && !own) {
            qtDraw(painter, asMask ? QBrush(Qt::black) : QBrush(color));
            return;
        }
        const QRect area = drawTransform.mapRect(path.controlPointRect())
                               .adjusted(-margin, -margin, margin, margin)
                               .toAlignedRect();
        CoverageDrawer cover;
        if (own) {
            cover = [&](QImage& image, const QRect& clip) {
                (scratch.raster.*ownDraw)(path, toDevice, image, clip);
            };
        } else {
            cover = [&](QImage& image, const QRect& clip) {
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing, antialiased);
                p.setClipRect(clip);
                p.setTransform(drawTransform);
                qtDraw(p, QBrush(Qt::black));
            };
        }
        if (plain) {
            PaintColor(painter, asMask ? qRgba(0, 0, 0, 255) : qPremultiply(color.rgba()), area,
                       scratch.coverage, cover);
        } else if (style.type == swf::FillType::Solid) {
            PaintColor(painter, qPremultiply(color.rgba()), area, scratch.coverage, cover);
        } else if (style.type != swf::FillType::Bitmap) {
            PaintGradient(painter, style, ramps.Get(style.gradient, colors, antialiased), toDevice,
                          area, scratch.coverage, cover);
        }
    };
    for (const RenderLayer& layer : shape.layers) {
        for (const RenderFill& fill : layer.fills) {
            const QPainterPath& path = place(fill.path, &fill.flat);
            paint(fill.style, fill.ramps, path, 1, &CoverageRaster::Fill,
                  [&](QPainter& p, const QBrush& brush) { p.fillPath(path, brush); });
        }
        // Strokes scale with the shape, unevenly where the shape's transform does; one
        // thinner than a pixel is drawn one pixel wide.
        for (const RenderStroke& stroke : layer.strokes) {
            if (stroke.style.width * scale >= 1.0) {
                const QPainterPath& outline = place(stroke.outline, &stroke.flat);
                paint(stroke.paint, stroke.ramps, outline, 1, &CoverageRaster::Fill,
                      [&](QPainter& p, const QBrush& brush) { p.fillPath(outline, brush); });
                continue;
            }
            const QPainterPath& path = place(stroke.path, ownCoverage ? &stroke.flatLine : nullptr);
            paint(stroke.paint, stroke.ramps, path, 2, &CoverageRaster::Hairline,
                  [&](QPainter& p, const QBrush& brush) {
                      QPen pen = StrokeGeometry(stroke.style);
                      pen.setBrush(brush);
                      pen.setCosmetic(true);
                      pen.setWidthF(1.0);
                      p.strokePath(path, pen);
                  });
        }
    }
}

}  // namespace stage
