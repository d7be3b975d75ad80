#pragma once

#include <cstdint>
#include <vector>

#include "stage/text/GlyphFace.h"
#include "stage/text/HtmlText.h"
#include "stage/text/TextFaces.h"
#include "swf/Text.h"

namespace stage {

// One glyph where it is drawn: origin on the baseline, in twips of the character's space.
struct PlacedGlyph {
    const GlyphFace* face = nullptr;
    std::uint32_t glyph = 0;
    double x = 0;
    double y = 0;
    double height = 0;  // the text height in twips: EmSquare() units of the face
    swf::Rgba color;
};

// A static text's records as glyphs in the text's own space (before its matrix). A record
// without a font, or a glyph index the font does not hold, draws nothing.
std::vector<PlacedGlyph> LayOutStaticText(const swf::Text& text, const TextFaces& faces);

// Inside its bounds, as Flash lays out a field: a 2-pixel gutter, the margins and the first
// line's indent; lines one below the other by ascent, descent and the field's leading; words
// wrapped at the right edge when the field wraps; each paragraph aligned on its own.
std::vector<PlacedGlyph> LayOutEditText(const swf::EditText& field,
                                        const std::vector<TextParagraph>& paragraphs,
                                        const TextFaces& faces);

// How far a field's text reaches, in twips: its widest line and its lines' heights.
struct TextExtent {
    double width = 0;
    double height = 0;
};

// The extent of the text LayOutEditText lays out; nothing for an empty text.
TextExtent MeasureEditText(const swf::EditText& field, const std::vector<TextParagraph>& paragraphs,
                           const TextFaces& faces);

// The paragraphs of a field's initial text, in its own colour, size and alignment. Plain
// text breaks at each line end; the HTML of a field of one line shows as one paragraph.
std::vector<TextParagraph> EditTextParagraphs(const swf::EditText& field, bool utf8);

}  // namespace stage
