#pragma once

#include <QPainterPath>
#include <map>
#include <vector>

#include "stage/text/GlyphFace.h"
#include "swf/Text.h"

namespace stage {

// A font embedded in the movie: its glyph shapes drawn through the shape converter.
class EmbeddedFace : public GlyphFace {
public:
    explicit EmbeddedFace(const swf::Font& font);

    const swf::Font& Font() const { return font_; }
    // False for a font that only names a device font: it has no glyphs, or empty ones.
    bool HasOutlines() const { return hasOutlines_; }

    double EmSquare() const override { return font_.emSquare; }
    double Ascent() const override;
    double Descent() const override;
    std::optional<std::uint32_t> GlyphFor(char32_t character) const override;
    double Advance(std::uint32_t glyph) const override;
    QPainterPath Outline(std::uint32_t glyph) const override;

private:
    const swf::Font& font_;
    std::map<char32_t, std::uint32_t> glyphs_;  // by character
    std::vector<QPainterPath> outlines_;
    bool hasOutlines_ = false;
};

}  // namespace stage
