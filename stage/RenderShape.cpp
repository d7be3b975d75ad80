#include "stage/RenderShape.h"

#include <QPainter>
#include <cmath>

#include "stage/FillBrush.h"

namespace {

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
    painter.setTransform(toDevice);
    const double pixelsPerTwip = std::sqrt(std::abs(toDevice.determinant()));
    const QBrush maskBrush(Qt::black);
    for (const RenderLayer& layer : shape.layers) {
        for (const RenderFill& fill : layer.fills) {
            painter.fillPath(fill.path, asMask ? maskBrush : MakeFillBrush(fill.style, colors));
        }
        for (const RenderStroke& stroke : layer.strokes) {
            QPen pen = MakeStrokePen(stroke.style, colors, pixelsPerTwip);
            if (asMask) {
                pen.setBrush(maskBrush);
            }
            painter.strokePath(stroke.path, pen);
        }
    }
}
