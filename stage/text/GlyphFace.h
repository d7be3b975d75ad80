#pragma once

#include <QPainterPath>
#include <cstdint>
#include <optional>

namespace stage {

// A font as text layout and drawing see it: metrics and outlines in em units, y down, with
// EmSquare() units to one text height.
class GlyphFace {
public:
    virtual ~GlyphFace() = default;

    virtual double EmSquare() const = 0;
    virtual double Ascent() const = 0;
    virtual double Descent() const = 0;
    virtual std::optional<std::uint32_t> GlyphFor(char32_t character) const = 0;
    virtual double Advance(std::uint32_t glyph) const = 0;
    virtual QPainterPath Outline(std::uint32_t glyph) const = 0;
};

}  // namespace stage
