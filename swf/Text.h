#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swf/Movie.h"

namespace swf {

// Fonts and text read from a SWF file.

struct Kerning {
    std::uint16_t left = 0;  // character codes
    std::uint16_t right = 0;
    std::int16_t adjustment = 0;  // in glyph units
};

// An embedded font. Glyph outlines are in glyph units: emSquare of them make one text height.
struct Font {
    std::uint16_t id = 0;
    int emSquare = 1024;  // 20480 for DefineFont3, whose glyphs are twenty times finer
    std::string name;
    bool bold = false;
    bool italic = false;
    std::vector<Shape> glyphs;         // filled with style 1
    std::vector<std::uint16_t> codes;  // character of each glyph; empty until a code table
    bool hasLayout = false;            // the fields below hold
    int ascent = 0;                    // glyph units
    int descent = 0;
    int leading = 0;
    std::vector<std::int16_t> advances;  // per glyph
    std::vector<Kerning> kerning;
};

struct GlyphEntry {
    std::uint32_t index = 0;   // into the font's glyphs
    std::int32_t advance = 0;  // twips to the next glyph's origin
};

// One run of a static text; a field left out keeps the value of the run before.
struct TextRecord {
    bool hasFont = false;
    bool hasColor = false;
    bool hasX = false;
    bool hasY = false;
    std::uint16_t fontId = 0;
    Rgba color;
    std::int16_t x = 0;  // twips, in the text's own space
    std::int16_t y = 0;
    std::uint16_t height = 0;  // twips, with the font
    std::vector<GlyphEntry> glyphs;
};

// DefineText and DefineText2.
struct Text {
    std::uint16_t id = 0;
    Rect bounds;
    Matrix matrix;  // text space to the character's space
    std::vector<TextRecord> records;
};

enum class TextAlign : std::uint8_t { Left, Right, Center, Justify };

// DefineEditText: a text field, shown here as its initial text.
struct EditText {
    std::uint16_t id = 0;
    Rect bounds;
    bool wordWrap = false;
    bool multiline = false;
    bool password = false;
    bool border = false;
    bool html = false;
    bool useOutlines = false;  // draws with the embedded font, not a device font
    bool readOnly = false;     // no input field
    bool noSelect = false;     // its text cannot be selected
    bool autoSize = false;     // the box fits the text
    bool hasFont = false;
    std::uint16_t fontId = 0;
    std::string fontClass;
    std::uint16_t fontHeight = 240;  // twips
    Rgba color{0, 0, 0, 255};
    std::uint16_t maxLength = 0;  // 0: no limit
    TextAlign align = TextAlign::Left;
    std::uint16_t leftMargin = 0;  // twips
    std::uint16_t rightMargin = 0;
    std::uint16_t indent = 0;
    std::int16_t leading = 0;
    std::string variableName;
    std::string initialText;  // UTF-8
};

}  // namespace swf
