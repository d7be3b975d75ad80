/*
 * Collects paths with their styles as layers and encodes them as the body of a SWF shape tag.
 * Fill, Stroke and FillAndStroke only append copies; encoding happens in TagBody, which writes the
 * id and bounds, then for each layer its styles followed by its edges, and last the end record.
 * Coordinates stay in doubles until the edges are written, when they become whole twips. The
 * drawing order is the order of the calls, and the layers together decide between the two tag
 * formats.
 */
#include "movies/Shape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "movies/TagWriter.h"
#include "swf/Limits.h"
#include "swf/Units.h"

namespace movies {

namespace {

struct TwipPoint {
    int32_t x = 0, y = 0;
    bool operator==(const TwipPoint&) const = default;
};

// Rounds absolute positions, not differences, so errors do not add up along a path. Points at 0,
// 0.4, 0.8 and 1.2 become 0, 0, 1 and 1, while rounding each step of 0.4 would never leave 0.
TwipPoint Round(Point p) {
    return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
}

// Twice the signed area with y pointing down: positive for a subpath that runs
// clockwise on screen, whose inside then lies on the right of its edges.
double SignedArea(const Subpath& subpath) {
    // The square (0,0), (10,0), (10,10), (0,10) adds 0 + 100 + 100 + 0 = 200, twice its area and
    // positive. Curves count through their control points, which is enough because the caller uses
    // only the sign.
    double area = 0;
    Point from = subpath.start;
    auto add = [&](Point to) {
        area += from.x * to.y - to.x * from.y;
        from = to;
    };
    for (const Segment& segment : subpath.segments) {
        if (segment.curved) {
            add(segment.control);
        }
        add(segment.to);
    }
    add(subpath.start);
    return area;
}

// All the selections are written every time, including zeros, so no style carries over from the
// previous subpath. The indices take one bit each, matching the widths set by WriteStyles.
void WriteStyleChange(BitWriter& out, TwipPoint moveTo, uint32_t fill0, uint32_t fill1,
                      uint32_t line) {
    out.WriteUB(1, 0);  // non-edge record
    out.WriteUB(1, 0);  // no new styles
    out.WriteUB(1, 1);  // line style
    out.WriteUB(1, 1);  // fill style 1
    out.WriteUB(1, 1);  // fill style 0
    out.WriteUB(1, 1);  // move to
    const int bits = std::max(SignedBits(moveTo.x), SignedBits(moveTo.y));
    out.WriteUB(5, static_cast<uint32_t>(bits));
    out.WriteSB(bits, moveTo.x);
    out.WriteSB(bits, moveTo.y);
    out.WriteUB(1, fill0);
    out.WriteUB(1, fill1);
    out.WriteUB(1, line);
}

// The width is stored less 2 in four bits, so it can be 2 to 17. A delta of 100 needs 8 signed
// bits and is stored as 6.
int EdgeBits(std::initializer_list<int32_t> deltas) {
    int bits = 2;
    for (int32_t delta : deltas) {
        bits = std::max(bits, SignedBits(delta));
    }
    if (bits > swf::kMaxEdgeBits) {
        throw std::length_error("a shape edge is longer than an edge record holds");
    }
    return bits;
}

// A horizontal or vertical edge stores only its one non-zero delta. The caller drops edges of zero
// length.
void WriteStraightEdge(BitWriter& out, int32_t dx, int32_t dy) {
    const int bits = EdgeBits({dx, dy});
    out.WriteUB(1, 1);  // edge record
    out.WriteUB(1, 1);  // straight
    out.WriteUB(4, static_cast<uint32_t>(bits - 2));
    const bool general = dx != 0 && dy != 0;
    out.WriteUB(1, general);
    if (general) {
        out.WriteSB(bits, dx);
        out.WriteSB(bits, dy);
    } else {
        const bool vertical = dx == 0;
        out.WriteUB(1, vertical);
        out.WriteSB(bits, vertical ? dy : dx);
    }
}

// The control point is relative to the current point, and the end point is relative to the control
// point, not to the start.
void WriteCurvedEdge(BitWriter& out, int32_t cdx, int32_t cdy, int32_t adx, int32_t ady) {
    const int bits = EdgeBits({cdx, cdy, adx, ady});
    out.WriteUB(1, 1);  // edge record
    out.WriteUB(1, 0);  // curved
    out.WriteUB(4, static_cast<uint32_t>(bits - 2));
    out.WriteSB(bits, cdx);
    out.WriteSB(bits, cdy);
    out.WriteSB(bits, adx);
    out.WriteSB(bits, ady);
}

void WriteFillStyle(BitWriter& out, const FillStyle& fill) {
    switch (fill.kind) {
        case FillStyle::Kind::Solid:
            out.WriteU8(static_cast<uint8_t>(swf::FillStyleCode::Solid));
            WriteRgba(out, fill.color);
            return;
        case FillStyle::Kind::Linear:
        case FillStyle::Kind::Radial:
            // Checked before anything of this style is written; the count below has only four
            // bits.
            if (fill.stops.empty() || fill.stops.size() > swf::kMaxGradientStops) {
                throw std::invalid_argument("a gradient needs 1 to 8 stops");
            }
            out.WriteU8(static_cast<uint8_t>(fill.kind == FillStyle::Kind::Linear
                                                 ? swf::FillStyleCode::LinearGradient
                                                 : swf::FillStyleCode::RadialGradient));
            WriteMatrix(out, fill.matrix);
            out.WriteUB(2, static_cast<uint32_t>(swf::Spread::Pad));
            out.WriteUB(2, static_cast<uint32_t>(swf::Interpolation::Rgb));
            out.WriteUB(4, static_cast<uint32_t>(fill.stops.size()));
            for (const GradientStop& stop : fill.stops) {
                out.WriteU8(stop.ratio);
                WriteRgba(out, stop.color);
            }
            return;
    }
}

// The DefineShape4 flags add up to 16 bits, so the colour after them starts on a whole byte. The
// scaling flags mean "do not scale", hence the negations.
void WriteLineStyle(BitWriter& out, const LineStyle& line, bool shape4) {
    out.WriteU16(static_cast<uint16_t>(std::lround(line.width)));
    if (shape4) {
        const auto cap = static_cast<uint32_t>(line.cap);
        out.WriteUB(2, cap);  // start cap
        out.WriteUB(2, 0);    // round join
        out.WriteUB(1, 0);    // solid colour, no fill
        out.WriteUB(1, !line.scaleX);
        out.WriteUB(1, !line.scaleY);
        out.WriteUB(1, 0);    // no pixel hinting
        out.WriteUB(5, 0);    // reserved
        out.WriteUB(1, 0);    // closes closed paths
        out.WriteUB(2, cap);  // end cap
    }
    WriteRgba(out, line.color);
}

}  // namespace

FillStyle FillStyle::Solid(Rgba color) {
    return {Kind::Solid, color, {}, {}};
}

// The gradient square is centred midway, turned along the line and scaled so that its width equals
// the distance. From (0,0) to (200,0) the centre is (100,0) and the square's left and right edges
// land on x = 0 and 200. The two points must differ, or the scale becomes 0.
FillStyle FillStyle::Linear(Point from, Point to, std::vector<GradientStop> stops) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    const Matrix matrix =
        Matrix::Translate((from.x + to.x) / 2, (from.y + to.y) / 2) *
        Matrix::Rotate(std::atan2(dy, dx)) *
        Matrix::Scale(length / (2 * swf::kGradientHalfSize), length / (2 * swf::kGradientHalfSize));
    return {Kind::Linear, {}, matrix, std::move(stops)};
}

FillStyle FillStyle::Radial(Point centre, double rx, double ry, std::vector<GradientStop> stops) {
    const Matrix matrix = Matrix::Translate(centre.x, centre.y) *
                          Matrix::Scale(rx / swf::kGradientHalfSize, ry / swf::kGradientHalfSize);
    return {Kind::Radial, {}, matrix, std::move(stops)};
}

Shape& Shape::Fill(const Path& path, const FillStyle& fill) {
    layers_.push_back({path, fill, std::nullopt});
    return *this;
}

Shape& Shape::Stroke(const Path& path, const LineStyle& line) {
    layers_.push_back({path, std::nullopt, line});
    return *this;
}

Shape& Shape::FillAndStroke(const Path& path, const FillStyle& fill, const LineStyle& line) {
    layers_.push_back({path, fill, line});
    return *this;
}

Shape& Shape::NonZeroWinding() {
    nonZero_ = true;
    return *this;
}

// One such line or the winding rule changes the format of the whole shape. TagCode and TagBody
// both ask here, so take them without changing the shape in between.
bool Shape::NeedsShape4() const {
    return nonZero_ || std::any_of(layers_.begin(), layers_.end(), [](const Layer& layer) {
               return layer.line && (layer.line->cap != LineStyle::Cap::Round ||
                                     !layer.line->scaleX || !layer.line->scaleY);
           });
}

swf::TagCode Shape::TagCode() const {
    return NeedsShape4() ? swf::TagCode::DefineShape4 : swf::TagCode::DefineShape3;
}

// Control points are included because a quadratic curve stays within the triangle of its ends and
// control; the box may be larger than the curve but does not cut it. Lines add half their width.
// The result is rounded outwards, and a shape without points gives all zeros.
Rect Shape::Bounds(bool withLines) const {
    bool any = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    for (const Layer& layer : layers_) {
        const double pad = withLines && layer.line ? layer.line->width / 2 : 0;
        auto include = [&](Point p) {
            if (!any) {
                xMin = xMax = p.x;
                yMin = yMax = p.y;
                any = true;
            }
            xMin = std::min(xMin, p.x - pad);
            xMax = std::max(xMax, p.x + pad);
            yMin = std::min(yMin, p.y - pad);
            yMax = std::max(yMax, p.y + pad);
        };
        for (const Subpath& subpath : layer.path.Subpaths()) {
            include(subpath.start);
            for (const Segment& segment : subpath.segments) {
                if (segment.curved) {
                    include(segment.control);
                }
                include(segment.to);
            }
        }
    }
    return {static_cast<int32_t>(std::floor(xMin)), static_cast<int32_t>(std::ceil(xMax)),
            static_cast<int32_t>(std::floor(yMin)), static_cast<int32_t>(std::ceil(yMax))};
}

// Each layer has its own arrays of at most one fill and one line, so a style index is 0 for none
// or 1.
void Shape::WriteStyles(BitWriter& out, const Layer& layer, bool shape4) const {
    out.WriteU8(layer.fill ? 1 : 0);
    if (layer.fill) {
        WriteFillStyle(out, *layer.fill);
    }
    out.WriteU8(layer.line ? 1 : 0);
    if (layer.line) {
        WriteLineStyle(out, *layer.line, shape4);
    }
    // One bit each, so that style index 0 can always be written explicitly.
    out.WriteUB(4, 1);
    out.WriteUB(4, 1);
}

void Shape::WriteLayerEdges(BitWriter& out, const Layer& layer, bool first) const {
    // The first layer's styles are already written by TagBody. Later layers replace the arrays
    // through a record that carries new styles and nothing else.
    if (!first) {
        out.WriteUB(1, 0);  // non-edge record
        out.WriteUB(1, 1);  // new styles only
        out.WriteUB(4, 0);
        out.Align();
        WriteStyles(out, layer, NeedsShape4());
    }
    const uint32_t fill = layer.fill ? 1 : 0;
    const uint32_t line = layer.line ? 1 : 0;
    for (const Subpath& subpath : layer.path.Subpaths()) {
        // The fill must go on the side where the inside lies: fill 1, the right, for clockwise
        // subpaths and fill 0, the left, for the others. Zero area counts as clockwise.
        const bool clockwise = SignedArea(subpath) >= 0;
        TwipPoint at = Round(subpath.start);
        const TwipPoint start = at;
        WriteStyleChange(out, at, clockwise ? 0 : fill, clockwise ? fill : 0, line);
        for (const Segment& segment : subpath.segments) {
            const TwipPoint to = Round(segment.to);
            if (segment.curved) {
                const TwipPoint control = Round(segment.control);
                // A curve is dropped only if its control point also rounds to the current point;
                // one that loops back to its start is still drawn.
                if (control == at && to == at) {
                    continue;
                }
                WriteCurvedEdge(out, control.x - at.x, control.y - at.y, to.x - control.x,
                                to.y - control.y);
            } else {
                if (to == at) {
                    continue;
                }
                WriteStraightEdge(out, to.x - at.x, to.y - at.y);
            }
            at = to;
        }
        // Only filled subpaths are closed, so a bare stroke such as an arc stays open. With a fill
        // and a line, the closing edge is stroked too.
        if (layer.fill && at != start) {
            WriteStraightEdge(out, start.x - at.x, start.y - at.y);
        }
    }
}

std::vector<uint8_t> Shape::TagBody(uint16_t id) const {
    const bool shape4 = NeedsShape4();
    BitWriter out;
    out.WriteU16(id);
    WriteRect(out, Bounds(true));
    if (shape4) {
        WriteRect(out, Bounds(false));
        out.WriteUB(5, 0);  // reserved
        out.WriteUB(1, nonZero_);
        const auto lines = [this](bool scaling) {
            return std::any_of(layers_.begin(), layers_.end(), [scaling](const Layer& layer) {
                return layer.line && (layer.line->scaleX && layer.line->scaleY) == scaling;
            });
        };
        out.WriteUB(1, lines(false));
        out.WriteUB(1, lines(true));
        out.Align();
    }
    // The style header must precede the shape records even when there is nothing to draw; an empty
    // layer gives zero fills and zero lines.
    if (layers_.empty()) {
        WriteStyles(out, Layer{}, shape4);
    }
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (i == 0) {
            WriteStyles(out, layers_[0], shape4);
        }
        WriteLayerEdges(out, layers_[i], i == 0);
    }
    // A non-edge record with all five flags clear marks the end.
    out.WriteUB(6, 0);  // end of shape
    return out.Bytes();
}

}  // namespace movies
