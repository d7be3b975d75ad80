#pragma once

#include "stage/script/Host.h"
#include "stage/text/TextFaces.h"
#include "stage/text/TextLayout.h"
#include "stage/text/TextShape.h"
#include "swf/Movie.h"

namespace stage {

// The formats a placed field starts with: its tag's font, size, colour and paragraph values
// as the new text format, and its initial HTML read into formatted text.
void FormatPlacedText(script::TextFieldState& field, const swf::EditText& tag,
                      const swf::Movie& movie);

// A field's text and formats as the text room lays them out.
TextExtent MeasureFieldText(const script::TextFieldState& field, std::uint16_t fontId,
                            const TextFaces& faces, int version);

// What a field shows, as bytes: equal bytes, equal pictures.
std::string FieldDigest(const script::TextFieldState& field, std::uint16_t fontId);

// A field as a shape in its own space, from its text and formats as scripts left them.
RenderShape BuildFieldTextShape(const script::TextFieldState& field, std::uint16_t fontId,
                                const TextFaces& faces, int version, TextBudget& budget);

}  // namespace stage
