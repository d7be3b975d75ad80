#include "stage/RenderShape.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

#include "stage/FillBrush.h"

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

}  // namespace

RenderShape BuildRenderShape(const ConvertedShape& shape) {
    const Qt::FillRule rule = shape.nonZeroWinding ? Qt::WindingFill : Qt::OddEvenFill;
    RenderShape out;
    for (const ShapeLayer& layer : shape.layers) {
        RenderLayer renderLayer;
        for (const ShapeFill& fill : layer.fills) {
            renderLayer.fills.push_back(RenderFill{fill.style, ToPath(fill.contours, true, rule)});
        }
        for (const ShapeStroke& stroke : layer.strokes) {
            renderLayer.strokes.push_back(
                RenderStroke{stroke.style, ToPath(stroke.contours, false, Qt::WindingFill)});
        }
        out.layers.push_back(std::move(renderLayer));
    }
    return out;
}

void DrawShape(QPainter& painter, const RenderShape& shape, const QTransform& toDevice,
               const ColorTransform& colors, bool asMask) {
    // Aliased edges cover the pixels whose centres they enclose; a centre on an edge counts
    // for the pixel above or left of it, where Qt picks the one below or right.
    const bool aliased = !painter.testRenderHint(QPainter::Antialiasing);
    const QTransform transform =
        aliased ? toDevice * QTransform::fromTranslate(-kTieShift, -kTieShift) : toDevice;
    painter.setTransform(transform);
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    auto areaOf = [&](const QPainterPath& path, double margin) {
        const QRectF bounds = transform.mapRect(path.controlPointRect());
        return bounds.adjusted(-margin, -margin, margin, margin).toAlignedRect() & device;
    };
    const QBrush maskBrush(Qt::black);
    const double scale = std::sqrt(std::abs(transform.determinant()));
    for (const RenderLayer& layer : shape.layers) {
        for (const RenderFill& fill : layer.fills) {
            if (asMask) {
                painter.fillPath(fill.path, maskBrush);
                continue;
            }
            const FillTarget target{transform, areaOf(fill.path, 1), !aliased};
            painter.fillPath(fill.path, MakeFillBrush(fill.style, colors, target));
        }
        for (const RenderStroke& stroke : layer.strokes) {
            const FillTarget target{transform, areaOf(stroke.path, stroke.style.width * scale + 2),
                                    !aliased};
            QPen pen = MakeStrokePen(stroke.style, colors, target);
            if (asMask) {
                pen.setBrush(maskBrush);
            }
            painter.strokePath(stroke.path, pen);
        }
    }
}
