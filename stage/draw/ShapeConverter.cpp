/*
 * Walks a shape's records with a running pen and the current style numbers, and sorts its edges
 * into lists by the fills and lines they belong to. LayerBuilder gathers those lists for one style
 * array; when a new array comes in, or the records end, Build links them into contours and the
 * layer is done. Fill edges may be joined in whatever order closes a contour, whereas line edges
 * keep the order they were drawn in.
 */
#include "stage/draw/ShapeConverter.h"

#include <unordered_map>
#include <utility>

namespace stage {

namespace {

// A segment knows just its end point, so the start is kept beside it until the edges are linked.
struct Edge {
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;
    ShapeSegment segment;
};

// Swaps the two ends and leaves the control point alone, as a quadratic curve has the same one in
// both directions.
Edge Reversed(const Edge& edge) {
    Edge back;
    back.x0 = edge.segment.x;
    back.y0 = edge.segment.y;
    back.segment = edge.segment;
    back.segment.x = edge.x0;
    back.segment.y = edge.y0;
    return back;
}

struct PointKey {
    std::int64_t x;
    std::int64_t y;
    bool operator==(const PointKey&) const = default;
};

struct PointHash {
    std::size_t operator()(const PointKey& p) const {
        // The multiplication sets x apart from y; a plain xor would send (3, 3) and (5, 5) both to
        // 0. The constant is too large for a signed type, so the product is unsigned and wraps
        // without harm.
        return std::hash<std::int64_t>()(p.x * 0x9E3779B97F4A7C15LL ^ p.y);
    }
};

// Links edges that share end and start points into contours; any contour that cannot be
// closed is left open (filling closes it with a straight line).
std::vector<ShapeContour> LinkFillEdges(const std::vector<Edge>& edges) {
    std::unordered_map<PointKey, std::vector<std::size_t>, PointHash> byStart;
    // Filled from the last edge to the first, so that back() is the earliest drawn where several
    // start at one point.
    for (std::size_t i = edges.size(); i-- > 0;) {
        byStart[PointKey{edges[i].x0, edges[i].y0}].push_back(i);
    }
    std::vector<bool> used(edges.size(), false);
    std::vector<ShapeContour> contours;
    for (std::size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) {
            continue;
        }
        ShapeContour contour;
        contour.startX = edges[first].x0;
        contour.startY = edges[first].y0;
        std::size_t current = first;
        while (true) {
            used[current] = true;
            const ShapeSegment& segment = edges[current].segment;
            contour.segments.push_back(segment);
            // Tested before looking for a next edge, so a contour ends as soon as it is back at
            // its start, even if more edges leave from there. Those begin a contour of their own.
            if (segment.x == contour.startX && segment.y == contour.startY) {
                contour.closed = true;
                break;
            }
            auto found = byStart.find(PointKey{segment.x, segment.y});
            if (found == byStart.end()) {
                break;
            }
            std::vector<std::size_t>& candidates = found->second;
            // The first edge of a contour is taken by index and stays in its list, so used entries
            // have to be dropped here before one is picked.
            while (!candidates.empty() && used[candidates.back()]) {
                candidates.pop_back();
            }
            if (candidates.empty()) {
                break;
            }
            current = candidates.back();
            candidates.pop_back();
        }
        contours.push_back(std::move(contour));
    }
    return contours;
}

// Strokes keep the drawing order: an edge continues the previous contour when it starts
// where that one ended.
std::vector<ShapeContour> LinkLineEdges(const std::vector<Edge>& edges) {
    std::vector<ShapeContour> contours;
    for (const Edge& edge : edges) {
        // segments.back() is there to read because a contour gets its first segment right after it
        // is added. A closed contour is not continued, even by an edge that starts at its end.
        const bool continues = !contours.empty() && !contours.back().closed &&
                               contours.back().segments.back().x == edge.x0 &&
                               contours.back().segments.back().y == edge.y0;
        if (!continues) {
            ShapeContour contour;
            contour.startX = edge.x0;
            contour.startY = edge.y0;
            contours.push_back(std::move(contour));
        }
        ShapeContour& contour = contours.back();
        contour.segments.push_back(edge.segment);
        contour.closed = edge.segment.x == contour.startX && edge.segment.y == contour.startY;
    }
    return contours;
}

// Collects the edges of one layer, with one list for each style at the style's own index. It keeps
// a pointer to the styles, which must outlive it.
class LayerBuilder {
public:
    explicit LayerBuilder(const swf::Styles& styles)
        : styles_(&styles), fillEdges_(styles.fills.size()), lineEdges_(styles.lines.size()) {}

    void AddEdge(const Edge& edge, std::uint32_t fill0, std::uint32_t fill1, std::uint32_t line) {
        // Style numbers count from 1; 0 means none, and numbers past the end of the array are
        // passed over. With fill0 = 2 and fill1 = 1 the edge goes reversed into list 1 and as
        // drawn into list 0, so each fill has it running the same way round.
        if (fill0 >= 1 && fill0 <= fillEdges_.size()) {
            fillEdges_[fill0 - 1].push_back(Reversed(edge));
        }
        if (fill1 >= 1 && fill1 <= fillEdges_.size()) {
            fillEdges_[fill1 - 1].push_back(edge);
        }
        if (line >= 1 && line <= lineEdges_.size()) {
            lineEdges_[line - 1].push_back(edge);
        }
    }

    ShapeLayer Build() const {
        ShapeLayer layer;
        for (std::size_t i = 0; i < fillEdges_.size(); ++i) {
            // Styles without edges are left out, so a fill's place in the layer need not match its
            // style number.
            if (!fillEdges_[i].empty()) {
                layer.fills.push_back(ShapeFill{styles_->fills[i], LinkFillEdges(fillEdges_[i])});
            }
        }
        for (std::size_t i = 0; i < lineEdges_.size(); ++i) {
            if (!lineEdges_[i].empty()) {
                layer.strokes.push_back(
                    ShapeStroke{styles_->lines[i], LinkLineEdges(lineEdges_[i])});
            }
        }
        return layer;
    }

private:
    const swf::Styles* styles_;
    std::vector<std::vector<Edge>> fillEdges_;
    std::vector<std::vector<Edge>> lineEdges_;
};

}  // namespace

ConvertedShape ConvertShape(const swf::Shape& shape) {
    ConvertedShape converted;
    converted.nonZeroWinding = shape.nonZeroWinding;
    LayerBuilder builder(shape.styles);
    std::uint32_t fill0 = 0;
    std::uint32_t fill1 = 0;
    std::uint32_t line = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (const swf::ShapeRecord& record : shape.records) {
        if (record.kind == swf::ShapeRecord::Kind::StyleChange) {
            if (record.hasNewStyles && record.newStylesIndex < shape.extraStyles.size()) {
                // The finished layer has to be built before the builder is replaced, which
                // discards its edges. An index outside extraStyles leaves the current layer and
                // styles in use.
                converted.layers.push_back(builder.Build());
                builder = LayerBuilder(shape.extraStyles[record.newStylesIndex]);
                // Old numbers would point into the new array. They are cleared before the record's
                // own numbers, which belong to the new styles, are read below. The pen stays where
                // it was.
                fill0 = fill1 = line = 0;
            }
            if (record.hasMove) {
                x = record.moveX;
                y = record.moveY;
            }
            // A number the record does not give keeps its value from before.
            if (record.hasFill0) {
                fill0 = record.fill0;
            }
            if (record.hasFill1) {
                fill1 = record.fill1;
            }
            if (record.hasLine) {
                line = record.line;
            }
            continue;
        }
        Edge edge;
        edge.x0 = x;
        edge.y0 = y;
        if (record.kind == swf::ShapeRecord::Kind::CurvedEdge) {
            edge.segment.curve = true;
            // The control point counts from the pen and the end from the control point: at x =
            // 100, deltas of 30 and -10 give a control at 130 and an end at 120.
            edge.segment.controlX = x + record.controlDx;
            edge.segment.controlY = y + record.controlDy;
            x = edge.segment.controlX + record.anchorDx;
            y = edge.segment.controlY + record.anchorDy;
        } else {
            x += record.anchorDx;
            y += record.anchorDy;
        }
        edge.segment.x = x;
        edge.segment.y = y;
        builder.AddEdge(edge, fill0, fill1, line);
    }
    // The last layer has no new style array after it to finish it, so a shape without records
    // still yields one empty layer.
    converted.layers.push_back(builder.Build());
    return converted;
}

}  // namespace stage
