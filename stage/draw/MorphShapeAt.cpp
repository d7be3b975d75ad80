/*
 * Steps through the start's records and pairs each edge with the next edge of the end. Two pens in
 * absolute positions, one per side, turn the records' deltas into points, Mixer blends each pair
 * of points, and a third pen in whole twips turns the rounded results back into deltas. All three
 * pens and the index into the end's records carry over from one record to the next, so the records
 * have to be taken in order.
 */
#include "stage/draw/MorphShapeAt.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Blends from a at t = 0 to b at t = 1. Integers round to the nearest, halves away from zero: 10
// and 21 at t = 0.5 give 15.5, which becomes 16.
struct Mixer {
    double t = 0;

    double operator()(double a, double b) const { return a + (b - a) * t; }
    std::int32_t Round(double a, double b) const {
        return std::int32_t(std::lround((*this)(a, b)));
    }
    std::uint8_t Byte(int a, int b) const {
        return std::uint8_t(std::clamp<long>(std::lround((*this)(a, b)), 0, 255));
    }

    swf::Rect Mix(const swf::Rect& a, const swf::Rect& b) const {
        return {Round(a.xMin, b.xMin), Round(a.xMax, b.xMax), Round(a.yMin, b.yMin),
                Round(a.yMax, b.yMax)};
    }
    swf::Rgba Mix(const swf::Rgba& a, const swf::Rgba& b) const {
        return {Byte(a.r, b.r), Byte(a.g, b.g), Byte(a.b, b.b), Byte(a.a, b.a)};
    }
    swf::Matrix Mix(const swf::Matrix& a, const swf::Matrix& b) const {
        const Mixer& m = *this;
        return {m(a.a, b.a), m(a.b, b.b), m(a.c, b.c), m(a.d, b.d), m(a.tx, b.tx), m(a.ty, b.ty)};
    }
    // Starts as a copy of a, so stops that b has no partner for keep their start values, and extra
    // stops of b are dropped.
    swf::Gradient Mix(const swf::Gradient& a, const swf::Gradient& b) const {
        swf::Gradient out = a;
        out.focalPoint = (*this)(a.focalPoint, b.focalPoint);
        for (std::size_t i = 0; i < out.stops.size() && i < b.stops.size(); ++i) {
            out.stops[i].ratio = Byte(a.stops[i].ratio, b.stops[i].ratio);
            out.stops[i].color = Mix(a.stops[i].color, b.stops[i].color);
        }
        return out;
    }
    // What is not mixed, such as the fill's type and bitmap id, stays as the start has it.
    swf::FillStyle Mix(const swf::FillStyle& a, const swf::FillStyle& b) const {
        swf::FillStyle out = a;
        out.color = Mix(a.color, b.color);
        out.matrix = Mix(a.matrix, b.matrix);
        out.gradient = Mix(a.gradient, b.gradient);
        return out;
    }
    swf::LineStyle Mix(const swf::LineStyle& a, const swf::LineStyle& b) const {
        swf::LineStyle out = a;
        // Clamped before the cast, since a value outside sixteen bits would wrap round to a quite
        // different width.
        out.width =
            std::uint16_t(std::clamp<long>(std::lround((*this)(a.width, b.width)), 0, 0xFFFF));
        out.color = Mix(a.color, b.color);
        out.fill = Mix(a.fill, b.fill);
        return out;
    }
};

struct Point {
    double x = 0;
    double y = 0;
};

// One edge in absolute positions, a straight one as a curve with its control point halfway.
struct Edge {
    bool curve = false;
    Point control;
    Point anchor;
};

Edge Absolute(const swf::ShapeRecord& record, const Point& from) {
    Edge edge;
    if (record.kind == swf::ShapeRecord::Kind::CurvedEdge) {
        edge.curve = true;
        // A curve's anchor delta counts from its control point, not from the pen: from (0, 0),
        // deltas (10, 0) and (10, 20) end at (20, 20).
        edge.control = {from.x + record.controlDx, from.y + record.controlDy};
        edge.anchor = {edge.control.x + record.anchorDx, edge.control.y + record.anchorDy};
    } else {
        edge.anchor = {from.x + record.anchorDx, from.y + record.anchorDy};
        edge.control = {(from.x + edge.anchor.x) / 2, (from.y + edge.anchor.y) / 2};
    }
    return edge;
}

bool IsEdge(const swf::ShapeRecord& record) {
    return record.kind != swf::ShapeRecord::Kind::StyleChange;
}

}  // namespace

swf::Shape MorphShapeAt(const swf::MorphShape& morph, std::uint16_t ratio) {
    const Mixer mix{ratio / 65535.0};
    swf::Shape out;
    out.id = morph.id;
    out.bounds = mix.Mix(morph.startBounds, morph.endBounds);
    const swf::Styles& a = morph.startStyles;
    const swf::Styles& b = morph.endStyles;
    // The lists keep the start's length and order, because the records sent out carry the start's
    // style numbers.
    for (std::size_t i = 0; i < a.fills.size(); ++i) {
        out.styles.fills.push_back(i < b.fills.size() ? mix.Mix(a.fills[i], b.fills[i])
                                                      : a.fills[i]);
    }
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        out.styles.lines.push_back(i < b.lines.size() ? mix.Mix(a.lines[i], b.lines[i])
                                                      : a.lines[i]);
    }
    const std::vector<swf::ShapeRecord>& starts = morph.startRecords;
    const std::vector<swf::ShapeRecord>& ends = morph.endRecords;
    Point startPen;
    Point endPen;
    std::int32_t penX = 0;  // the mixed pen, in whole twips
    std::int32_t penY = 0;
    std::size_t j = 0;
    // The end's style changes that have no edge of the start to go with still move its pen.
    auto skipEndMoves = [&] {
        while (j < ends.size() && !IsEdge(ends[j])) {
            if (ends[j].hasMove) {
                endPen = {double(ends[j].moveX), double(ends[j].moveY)};
            }
            ++j;
        }
    };
    for (const swf::ShapeRecord& start : starts) {
        if (!IsEdge(start)) {
            swf::ShapeRecord record = start;
            const bool endMoves = j < ends.size() && !IsEdge(ends[j]);
            if (start.hasMove) {
                startPen = {double(start.moveX), double(start.moveY)};
                // With no move on the end's side to pair with, the end's pen takes the start's
                // point, so the mixed move stays there at every ratio.
                endPen = endMoves && ends[j].hasMove
                             ? Point{double(ends[j].moveX), double(ends[j].moveY)}
                             : startPen;
                penX = record.moveX = mix.Round(startPen.x, endPen.x);
                penY = record.moveY = mix.Round(startPen.y, endPen.y);
            }
            if (endMoves) {
                ++j;
            }
            out.records.push_back(record);
            continue;
        }
        // Has to run before ends[j] is read below: it leaves j on an edge or past the last record,
        // and endPen where that edge begins.
        skipEndMoves();
        const Edge s = Absolute(start, startPen);
        // Once the end has run out of edges, the rest of the start's edges are mixed with a single
        // point, the end's last pen position.
        const Edge e = j < ends.size() ? Absolute(ends[j++], endPen) : Edge{false, endPen, endPen};
        swf::ShapeRecord record;
        // Rounds the position, not the delta. Three edges 1 twip long that become 2 long reach
        // about 1.5, 3 and 4.5 halfway, rounded to 2, 3 and 5: deltas of 2, 1 and 2. Rounding each
        // delta of 1.5 would give 6 in all.
        const std::int32_t x = mix.Round(s.anchor.x, e.anchor.x);
        const std::int32_t y = mix.Round(s.anchor.y, e.anchor.y);
        if (s.curve || e.curve) {
            const std::int32_t cx = mix.Round(s.control.x, e.control.x);
            const std::int32_t cy = mix.Round(s.control.y, e.control.y);
            record.kind = swf::ShapeRecord::Kind::CurvedEdge;
            record.controlDx = cx - penX;
            record.controlDy = cy - penY;
            // Counted from the rounded control point, as Absolute reads it, so that the two deltas
            // add up to exactly x - penX.
            record.anchorDx = x - cx;
            record.anchorDy = y - cy;
        } else {
            record.kind = swf::ShapeRecord::Kind::StraightEdge;
            record.anchorDx = x - penX;
            record.anchorDy = y - penY;
        }
        out.records.push_back(record);
        // The mixed pen advances by the rounded point and the other two by their own exact ones,
        // so no rounding error feeds into the next mix.
        penX = x;
        penY = y;
        startPen = s.anchor;
        endPen = e.anchor;
    }
    return out;
}

}  // namespace stage
