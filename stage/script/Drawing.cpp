/*
 * Turns pen commands into SWF shape records, so that script drawing ends up as an ordinary shape.
 * Style changes go in as records of their own, and edges are stored relative to the pen, which
 * every edge moves on. A fill opens a new style array, and line indices count within the newest
 * array, so a new fill has to restate the current line. Contours left open are closed before the
 * pen jumps or the fill ends. Bounds grow with the edges, and edits take a new stamp.
 */
#include "stage/script/Drawing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace script {

namespace {

// One counter serves all drawings, so no two edits share a stamp. The first value is 1; 0 stays
// with drawings that were never edited.
std::uint64_t NextStamp() {
    static std::atomic<std::uint64_t> stamps{0};
    return ++stamps;
}

swf::ShapeRecord StyleChange() {
    return swf::ShapeRecord{};
}

}  // namespace

// The shape's own style array is counted for its lines only, because BeginFill puts its fills into
// extra arrays.
std::size_t Drawing::Bytes() const {
    std::size_t bytes = shape_.records.size() * sizeof(swf::ShapeRecord);
    for (const swf::Styles& styles : shape_.extraStyles) {
        bytes += sizeof(swf::Styles) + styles.fills.size() * sizeof(swf::FillStyle) +
                 styles.lines.size() * sizeof(swf::LineStyle);
    }
    return bytes + shape_.styles.lines.size() * sizeof(swf::LineStyle);
}

void Drawing::Edit() {
    stamp_ = NextStamp();
}

// The last extra array stays in force after its fill has ended, so a line set then still goes
// there.
swf::Styles& Drawing::Styles() {
    return shape_.extraStyles.empty() ? shape_.styles : shape_.extraStyles.back();
}

void Drawing::Include(std::int32_t x, std::int32_t y) {
    swf::Rect& r = bounds_;
    if (!any_) {
        r = {x, x, y, y};
        any_ = true;
    } else {
        r.xMin = std::min(r.xMin, x);
        r.xMax = std::max(r.xMax, x);
        r.yMin = std::min(r.yMin, y);
        r.yMax = std::max(r.yMax, y);
    }
    // The padded bounds are worked out afresh from the bare points, so the padding never adds up.
    // Points from 0 to 100 with a widest stroke of 40 give -20 to 120.
    const std::int32_t half = widest_ / 2;
    shape_.bounds = {r.xMin - half, r.xMax + half, r.yMin - half, r.yMax + half};
}

void Drawing::SetLine(const std::optional<swf::LineStyle>& line) {
    line_ = line;
    lineIndex_ = 0;
    if (line) {
        Styles().lines.push_back(*line);
        // Indices count from 1, so the size after the push is the new line's index, and 0 means no
        // stroke.
        lineIndex_ = std::uint32_t(Styles().lines.size());
    }
    swf::ShapeRecord change = StyleChange();
    change.hasLine = true;
    change.line = lineIndex_;
    shape_.records.push_back(change);
    Edit();
}

void Drawing::SetLineFill(const swf::FillStyle& fill) {
    if (line_) {
        // Width, caps and joins carry over from the current line. The result goes in as a new
        // style, so edges already drawn keep theirs.
        swf::LineStyle line = *line_;
        line.hasFill = true;
        line.fill = fill;
        SetLine(line);
    }
}

void Drawing::BeginBitmapFill(std::shared_ptr<const BitmapPixels> pixels, swf::FillStyle fill) {
    constexpr std::size_t kMaxBitmaps = 256;  // a drawing's fills share few bitmaps
    if (bitmaps_.size() >= kMaxBitmaps) {
        // At the limit the open fill still ends but no new one starts, so the edges that follow
        // are unfilled.
        EndFill();
        return;
    }
    bitmaps_.push_back(std::move(pixels));
    fill.type = swf::FillType::Bitmap;
    // Taken after the push, so the first bitmap is 1.
    fill.bitmapId = std::uint16_t(bitmaps_.size());
    BeginFill(fill);
}

void Drawing::BeginFill(const swf::FillStyle& fill) {
    // Must come first: the closing records refer to line indices of the old style array.
    EndFill();
    swf::Styles styles;
    styles.fills.push_back(fill);
    if (line_) {
        styles.lines.push_back(*line_);
    }
    shape_.extraStyles.push_back(std::move(styles));
    // The new array holds at most this one line, so an index of 3 in the old array becomes 1 here.
    lineIndex_ = line_ ? 1 : 0;
    swf::ShapeRecord change = StyleChange();
    change.hasNewStyles = true;
    change.newStylesIndex = std::uint32_t(shape_.extraStyles.size() - 1);
    change.hasMove = true;
    change.moveX = penX_;
    change.moveY = penY_;
    change.hasFill1 = true;
    change.fill1 = 1;
    change.hasLine = true;
    change.line = lineIndex_;
    shape_.records.push_back(change);
    filling_ = true;
    fillStartX_ = penX_;
    fillStartY_ = penY_;
    Edit();
}

void Drawing::CloseContour() {
    // The pen can only be away from the start after an edge, and AddEdge has put both points into
    // the bounds, so the closing edge needs no Include.
    if (filling_ && (penX_ != fillStartX_ || penY_ != fillStartY_)) {
        // The closing edge fills but is not stroked.
        swf::ShapeRecord change = StyleChange();
        change.hasLine = true;
        change.line = 0;
        shape_.records.push_back(change);
        swf::ShapeRecord edge;
        edge.kind = swf::ShapeRecord::Kind::StraightEdge;
        edge.anchorDx = fillStartX_ - penX_;
        edge.anchorDy = fillStartY_ - penY_;
        shape_.records.push_back(edge);
        penX_ = fillStartX_;
        penY_ = fillStartY_;
        change.line = lineIndex_;
        shape_.records.push_back(change);
    }
}

void Drawing::EndFill() {
    if (!filling_) {
        return;
    }
    CloseContour();
    // Cleared only after CloseContour, which does nothing once it is false.
    filling_ = false;
    swf::ShapeRecord change = StyleChange();
    change.hasFill1 = true;
    change.fill1 = 0;
    shape_.records.push_back(change);
    Edit();
}

void Drawing::MoveTo(std::int32_t x, std::int32_t y) {
    // The fill stays open across a move, so one fill can hold several contours. The bounds are
    // left alone, as a move by itself draws nothing.
    CloseContour();
    penX_ = x;
    penY_ = y;
    fillStartX_ = x;
    fillStartY_ = y;
    swf::ShapeRecord change = StyleChange();
    change.hasMove = true;
    change.moveX = x;
    change.moveY = y;
    shape_.records.push_back(change);
    Edit();
}

void Drawing::AddEdge(swf::ShapeRecord edge, std::int32_t x, std::int32_t y) {
    if (line_ && lineIndex_ != 0) {
        // Comes before Include, which pads the bounds by this width.
        widest_ = std::max(widest_, line_->width);
    }
    Include(penX_, penY_);
    Include(x, y);
    shape_.records.push_back(edge);
    penX_ = x;
    penY_ = y;
    Edit();
}

void Drawing::LineTo(std::int32_t x, std::int32_t y) {
    swf::ShapeRecord edge;
    edge.kind = swf::ShapeRecord::Kind::StraightEdge;
    edge.anchorDx = x - penX_;
    edge.anchorDy = y - penY_;
    AddEdge(edge, x, y);
}

void Drawing::CurveTo(std::int32_t controlX, std::int32_t controlY, std::int32_t x,
                      std::int32_t y) {
    swf::ShapeRecord edge;
    edge.kind = swf::ShapeRecord::Kind::CurvedEdge;
    edge.controlDx = controlX - penX_;
    edge.controlDy = controlY - penY_;
    // SWF measures the anchor from the control point, not from the pen.
    edge.anchorDx = x - controlX;
    edge.anchorDy = y - controlY;
    // The curve bulges out no further than its turning point on each axis.
    const auto extreme = [](double from, double control, double to) {
        // From 0 over 100 back to 0, bend is -200, t is 0.5 and the turning point is 50. A bend of
        // 0 has no turning point, and -1 rejects it.
        const double bend = from - 2 * control + to;
        const double t = bend != 0 ? (from - control) / bend : -1;
        return t > 0 && t < 1 ? std::optional<double>((1 - t) * (1 - t) * from +
                                                      2 * t * (1 - t) * control + t * t * to)
                              : std::nullopt;
    };
    // The pen's other coordinate is on the curve already, so each call widens one axis only.
    if (const auto ex = extreme(penX_, controlX, x)) {
        Include(std::int32_t(std::lround(*ex)), penY_);
    }
    if (const auto ey = extreme(penY_, controlY, y)) {
        Include(penX_, std::int32_t(std::lround(*ey)));
    }
    AddEdge(edge, x, y);
}

void Drawing::Clear() {
    *this = Drawing{};
    // The reset put the stamp back to 0; a new one keeps pictures of the old content from
    // matching.
    Edit();
}

}  // namespace script
