#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "stage/script/Host.h"
#include "swf/Movie.h"

namespace script {

// What a clip's drawing methods drew, kept as a shape of the clip's own space in twips, so
// that it is measured and drawn as the movie's shapes are. Each fill starts a style array of
// its own and so lies above what was drawn before it; a fill still open is drawn as if closed.
class Drawing {
public:
    // Strokes from here on; none stops them.
    void SetLine(const std::optional<swf::LineStyle>& line);
    // Paints the strokes from here on with a gradient, if there are strokes.
    void SetLineFill(const swf::FillStyle& fill);
    // Closes an open fill and starts one at the pen.
    void BeginFill(const swf::FillStyle& fill);
    // The same with a bitmap fill of these pixels, as they are now; `fill` says how it lies.
    void BeginBitmapFill(std::shared_ptr<const BitmapPixels> pixels, swf::FillStyle fill);
    // Closes the open fill back to where it started.
    void EndFill();
    void MoveTo(std::int32_t x, std::int32_t y);
    void LineTo(std::int32_t x, std::int32_t y);
    void CurveTo(std::int32_t controlX, std::int32_t controlY, std::int32_t x, std::int32_t y);
    void Clear();

    bool Empty() const { return !any_; }
    // About what the drawing holds in memory, bitmaps aside (their copies are counted apart).
    std::size_t Bytes() const;
    // The drawn shape with its bounds, strokes' widths included.
    const swf::Shape& Shape() const { return shape_; }
    // Changes with every edit, and differs between drawings: a picture made of one stamp
    // stays right for as long as the stamp does.
    std::uint64_t Stamp() const { return stamp_; }
    // The bitmaps of bitmap fills: the shape's fills name them by their index plus one.
    const std::vector<std::shared_ptr<const BitmapPixels>>& Bitmaps() const { return bitmaps_; }

private:
    void Edit();
    void Include(std::int32_t x, std::int32_t y);
    void CloseContour();
    void AddEdge(swf::ShapeRecord edge, std::int32_t x, std::int32_t y);
    // The style array edges use now: the shape's own, or the last extra one.
    swf::Styles& Styles();

    swf::Shape shape_;
    std::vector<std::shared_ptr<const BitmapPixels>> bitmaps_;
    std::uint64_t stamp_ = 0;
    std::int32_t penX_ = 0, penY_ = 0;
    bool filling_ = false;
    std::int32_t fillStartX_ = 0, fillStartY_ = 0;
    std::optional<swf::LineStyle> line_;
    std::uint32_t lineIndex_ = 0;  // of line_ in Styles(), 0 when unset there
    swf::Rect bounds_;             // of the points drawn through
    bool any_ = false;             // bounds_ hold a point
    std::uint16_t widest_ = 0;     // the widest stroke drawn, in twips
};

}  // namespace script
