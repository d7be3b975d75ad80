#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "movies/Path.h"
#include "movies/SwfRecords.h"
#include "swf/Records.h"
#include "swf/TagCode.h"

namespace movies {

// Fill and line styles, and a shape made of layers drawn in order.

using swf::GradientStop;

struct FillStyle {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Rgba color;                       // solid fills
    Matrix matrix;                    // gradients: maps the +-16384 twip square
    std::vector<GradientStop> stops;  // gradients: 1 to 8, ratios ascending

    static FillStyle Solid(Rgba color);
    // Colour runs from `from` to `to` and pads beyond both ends.
    static FillStyle Linear(Point from, Point to, std::vector<GradientStop> stops);
    // Colour runs from the centre out to the ellipse with radii rx, ry.
    static FillStyle Radial(Point centre, double rx, double ry, std::vector<GradientStop> stops);
};

struct LineStyle {
    using Cap = swf::Cap;
    double width = 20;  // twips
    Rgba color;
    Cap cap = Cap::Round;
    // Whether the width follows the placement's horizontal and vertical scale (DefineShape4).
    bool scaleX = true;
    bool scaleY = true;
};

// Each layer is one path with an optional fill and an optional outline, drawn
// above every layer before it. A layer after the first starts a new style
// array in the shape records, so the order holds in any conforming player.
class Shape {
public:
    Shape& Fill(const Path& path, const FillStyle& fill);
    Shape& Stroke(const Path& path, const LineStyle& line);
    Shape& FillAndStroke(const Path& path, const FillStyle& fill, const LineStyle& line);
    // Fill by the non-zero winding rule instead of even-odd (DefineShape4).
    Shape& NonZeroWinding();

    // Each layer is one path with an optional fill and an optional outline.
    struct Layer {
        Path path;
        std::optional<FillStyle> fill;
        std::optional<LineStyle> line;
    };
    const std::vector<Layer>& Layers() const { return layers_; }
    bool IsNonZeroWinding() const { return nonZero_; }

    // Tag code and body (from the character id on) of DefineShape3, or of
    // DefineShape4 when square or flat caps, strokes that do not scale or the winding rule
    // need it.
    swf::TagCode TagCode() const;
    std::vector<uint8_t> TagBody(uint16_t id) const;

private:
    bool NeedsShape4() const;
    Rect Bounds(bool withLines) const;
    void WriteStyles(BitWriter& out, const Layer& layer, bool shape4) const;
    void WriteLayerEdges(BitWriter& out, const Layer& layer, bool first) const;

    std::vector<Layer> layers_;
    bool nonZero_ = false;
};

}  // namespace movies
