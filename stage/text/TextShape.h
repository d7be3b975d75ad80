#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "stage/draw/RenderShape.h"
#include "stage/text/HtmlText.h"
#include "stage/text/TextFaces.h"
#include "swf/Text.h"

namespace stage {

// Glyphs a movie's texts may draw, all together: each is a path of its own.
struct TextBudget {
    std::size_t glyphs = 0;
};

// A static text as a shape in the character's space: one solid fill per glyph.
RenderShape BuildTextShape(const swf::Text& text, const TextFaces& faces, TextBudget& budget);

// A text field as a shape: its background and border when it has one, then its initial text,
// cut at its bounds. utf8: the movie is SWF 6 or later.
RenderShape BuildEditTextShape(const swf::EditText& field, const TextFaces& faces, bool utf8,
                               TextBudget& budget);

// A field showing `paragraphs` in place of its initial text.
RenderShape BuildFieldShape(const swf::EditText& field,
                            const std::vector<TextParagraph>& paragraphs, const TextFaces& faces,
                            TextBudget& budget);

// Adds the movie's static texts and text fields to its drawable characters, by id.
void AddTextShapes(const swf::Movie& movie, std::map<std::uint16_t, RenderShape>& shapes);

}  // namespace stage
