/*
 * Turns converted contours into Qt paths that can be drawn again and again. A fill becomes one
 * path of closed contours; a stroke becomes its centre line, a pen, and the outline that pen
 * covers, all in twips. FlatPathCache works later, at drawing time, replacing a path's curves with
 * just enough lines for the scale in use.
 */
#include "stage/draw/RenderShape.h"

#include <QPainterPathStroker>
#include <cmath>

namespace stage {

namespace {

// Fills pass closeAll, so that contours left open are shut too. Strokes do not: an open line has
// to keep its two ends to get caps, while a closed one gets a join where its ends meet.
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

// The line's width (twips), caps and join, with a black brush.
QPen StrokeGeometry(const swf::LineStyle& line) {
    QPen pen(Qt::black, line.width);
    // A QPen has one cap style for both ends, and the start cap decides it.
    switch (line.startCap) {
        case swf::Cap::None:
            pen.setCapStyle(Qt::FlatCap);
            break;
        case swf::Cap::Square:
            pen.setCapStyle(Qt::SquareCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
            break;
    }
    switch (line.join) {
        case swf::Join::Bevel:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case swf::Join::Miter:
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setMiterLimit(line.miterLimit);
            break;
        default:
            pen.setJoinStyle(Qt::RoundJoin);
            break;
    }
    return pen;
}

// Curves of a stroke's outline are flattened to within this many twips.
constexpr double kOutlineTolerance = 1.0;

QPainterPath Outline(const QPainterPath& path, const QPen& pen) {
    QPainterPathStroker stroker(pen);
    stroker.setCurveThreshold(kOutlineTolerance);
    QPainterPath outline = stroker.createStroke(path);
    // A stroke's outline may overlap itself, where a line crosses its own path or turns sharply.
    // The winding rule keeps such places filled; odd-even would leave holes in them.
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
            // QPainterPath stores a curve as three elements, two control points and the end, and
            // quadTo is stored as a cubic too. The bounds test keeps the reads of i + 1 and i + 2
            // inside the path.
            flat.moveTo(e.x, e.y);
        } else if (e.isLineTo() || i + 2 >= path.elementCount()) {
            flat.lineTo(e.x, e.y);
        } else {
            const QPointF p0 = flat.currentPosition();
            const QPointF p1(e.x, e.y);
            const QPointF p2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            const QPointF p3(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            // The second differences of the control points measure how far the curve bends from a
            // straight line, and are naught for an evenly spaced straight one.
            const QPointF d1 = p0 - 2 * p1 + p2;
            const QPointF d2 = p1 - 2 * p2 + p3;
            const double bend =
                std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y())) * finest;
            // Cut into n equal steps, a cubic strays from its chords by at most 0.75 * bend / n².
            // A bend of 30 pixels gives the root of 22.5 / 0.1 = 225, so 15 steps. The lower limit
            // keeps one line for a straight curve, the upper one bounds the work at huge scales.
            const int steps =
                int(std::clamp(std::ceil(std::sqrt(0.75 * bend / kTolerance)), 1.0, 1000.0));
            // Starts at 1 because the path already stands at p0; the last step has t = 1 and lands
            // on p3, where the next element begins.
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
    // Two buckets to the octave. A scale of 0.05 has a log2 of about -4.32, doubled -8.64, so
    // bucket -9, whose top is 2^-4 = 0.0625. The floor of 1e-9 keeps a scale of zero away from
    // log2.
    const int bucket = int(std::floor(std::log2(std::max(pixelsPerTwip, 1e-9)) * 2));
    const double finest = std::exp2((bucket + 1) / 2.0);  // pixels per twip at the bucket's top
    // The key is the bucket alone and says nothing of the path, so one cache must be asked for one
    // unchanging path; another path would get the first one's lines back. Flattening for the
    // bucket's top keeps the tolerance for every scale in it.
    return flat_.Get(bucket, [&] { return Flatten(path, finest); });
}

RenderShape BuildRenderShape(const ConvertedShape& shape, const BitmapImages& bitmaps) {
    const Qt::FillRule rule = shape.nonZeroWinding ? Qt::WindingFill : Qt::OddEvenFill;
    // Gives null for other kinds of fill and for ids not in the map. The pointer is shared, so the
    // result does not need the map to outlive it.
    auto bitmapOf = [&bitmaps](const swf::FillStyle& style) {
        const auto found = bitmaps.find(style.bitmapId);
        return style.type == swf::FillType::Bitmap && found != bitmaps.end()
                   ? found->second
                   : std::shared_ptr<BitmapPyramid>();
    };
    RenderShape out;
    for (const ShapeLayer& layer : shape.layers) {
        RenderLayer renderLayer;
        for (const ShapeFill& fill : layer.fills) {
            renderLayer.fills.push_back(RenderFill{
                fill.style, ToPath(fill.contours, true, rule), {}, {}, bitmapOf(fill.style)});
        }
        for (const ShapeStroke& stroke : layer.strokes) {
            QPainterPath path = ToPath(stroke.contours, false, Qt::WindingFill);
            QPen pen = StrokeGeometry(stroke.style);
            QPainterPath outline = Outline(path, pen);
            swf::FillStyle paint = stroke.style.fill;
            // A line with no fill of its own starts from a fresh style, so nothing held in its
            // unused fill reaches the paint.
            if (!stroke.style.hasFill) {
                paint = swf::FillStyle{};
                paint.color = stroke.style.color;
            }
            std::shared_ptr<BitmapPyramid> bitmap = bitmapOf(paint);
            // The outline and the bitmap had to be worked out above, since path, pen and paint are
            // moved from here.
            renderLayer.strokes.push_back(RenderStroke{stroke.style,
                                                       std::move(paint),
                                                       std::move(path),
                                                       std::move(outline),
                                                       std::move(pen),
                                                       {},
                                                       {},
                                                       {},
                                                       {},
                                                       std::move(bitmap)});
        }
        out.layers.push_back(std::move(renderLayer));
    }
    return out;
}

}  // namespace stage
