/*
 * Converts the glyph shapes of a movie's font to painter paths once, in the constructor, and
 * answers later queries from those paths and the font's own tables. A glyph number is an index
 * that codes, glyphs and advances share. The face keeps a reference to the font, which must
 * outlive it.
 */
#include "stage/text/EmbeddedFace.h"

#include "stage/draw/RenderShape.h"
#include "stage/draw/ShapeConverter.h"

namespace stage {

namespace {

// All the fills of a glyph in one path: a glyph is one filled area.
QPainterPath GlyphPath(const swf::Shape& glyph) {
    QPainterPath path;
    const RenderShape shape = BuildRenderShape(ConvertShape(glyph));
    for (const RenderLayer& layer : shape.layers) {
        for (const RenderFill& fill : layer.fills) {
            // The rule belongs to the whole path, so the last fill's rule holds for the fills
            // before it too.
            path.setFillRule(fill.path.fillRule());
            path.addPath(fill.path);
        }
    }
    return path;
}

}  // namespace

EmbeddedFace::EmbeddedFace(const swf::Font& font) : font_(font) {
    // Stops at the shorter list, so each mapped index has an outline; of duplicate codes the first
    // stays.
    for (std::size_t i = 0; i < font.codes.size() && i < font.glyphs.size(); ++i) {
        glyphs_.emplace(font.codes[i], std::uint32_t(i));
    }
    outlines_.reserve(font.glyphs.size());
    for (const swf::Shape& glyph : font.glyphs) {
        outlines_.push_back(GlyphPath(glyph));
        hasOutlines_ = hasOutlines_ || !outlines_.back().isEmpty();
    }
}

// Fonts without layout data get the proportions of a usual sans-serif face.
double EmbeddedFace::Ascent() const {
    return font_.hasLayout ? font_.ascent : font_.emSquare * 0.9;
}

double EmbeddedFace::Descent() const {
    return font_.hasLayout ? font_.descent : font_.emSquare * 0.2;
}

std::optional<std::uint32_t> EmbeddedFace::GlyphFor(char32_t character) const {
    const auto it = glyphs_.find(character);
    if (it == glyphs_.end()) {
        return std::nullopt;
    }
    return it->second;
}

double EmbeddedFace::Advance(std::uint32_t glyph) const {
    if (glyph < font_.advances.size()) {
        return font_.advances[glyph];
    }
    // Without a stored advance the outline's right edge serves, and for a blank glyph half an em.
    if (glyph < outlines_.size() && !outlines_[glyph].isEmpty()) {
        return outlines_[glyph].boundingRect().right();
    }
    return font_.emSquare / 2.0;
}

QPainterPath EmbeddedFace::Outline(std::uint32_t glyph) const {
    return glyph < outlines_.size() ? outlines_[glyph] : QPainterPath();
}

}  // namespace stage
