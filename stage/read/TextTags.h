#pragma once

#include "stage/read/BitReader.h"
#include "stage/read/Structures.h"
#include "swf/Text.h"

namespace stage {

// Bodies of the font and text tags, each from a reader bounded by the tag's length.
swf::Font ReadDefineFont(SwfBitReader& in, SwfBudget& budget);
// DefineFont2 (version 2) and DefineFont3 (version 3).
swf::Font ReadDefineFont2(SwfBitReader& in, int version, SwfBudget& budget);
// DefineFontInfo (version 1) and DefineFontInfo2 (version 2): names the glyphs of font.
void ReadDefineFontInfo(SwfBitReader& in, int version, swf::Font& font);
// The font id a DefineFontInfo body starts with; the reader is not moved.
std::uint16_t PeekFontId(const SwfBitReader& in);
// DefineText (version 1, RGB colours) and DefineText2 (version 2, RGBA colours).
swf::Text ReadDefineText(SwfBitReader& in, int version, SwfBudget& budget);
swf::EditText ReadDefineEditText(SwfBitReader& in);

}  // namespace stage
