#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swf/Records.h"
#include "tests/stage/HandMadeSwf.h"

// Hand-made font and text tags. Glyphs are boxes, so that their pixels are easy to tell.
namespace stage {

struct TestGlyph {
    std::uint16_t code = 0;   // character
    std::int32_t width = 0;   // box from x = 0, in glyph units (0: no outline)
    std::int32_t height = 0;  // box from the baseline up
    std::int16_t advance = 0;
};

// DefineFont2 (version 2) or DefineFont3 (version 3, glyph units twenty times finer: the
// boxes are given in 1024-unit em and scaled); withLayout adds ascent, descent and advances.
Bytes DefineFont2(int version, std::uint16_t id, const std::string& name,
                  const std::vector<TestGlyph>& glyphs, bool withLayout = true,
                  std::uint16_t ascent = 1024, std::uint16_t descent = 0);
// DefineFont: outlines only; DefineFontInfo names their characters.
Bytes DefineFont1(std::uint16_t id, const std::vector<TestGlyph>& glyphs);
Bytes DefineFontInfo(std::uint16_t id, const std::string& name,
                     const std::vector<TestGlyph>& glyphs);

struct TestTextRun {
    std::uint16_t fontId = 0;
    std::uint32_t rgba = 0x000000FF;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t height = 0;
    std::vector<std::pair<std::uint32_t, std::int32_t>> glyphs;  // index, advance
};

// DefineText (version 1: colours without alpha) or DefineText2.
Bytes DefineText(int version, std::uint16_t id, const swf::Rect& bounds,
                 const std::vector<TestTextRun>& runs, const swf::Matrix& matrix = {});

struct TestEditText {
    swf::Rect bounds;
    std::string text;
    std::uint16_t fontId = 0;  // 0: no font (device text)
    std::uint16_t height = 400;
    std::uint32_t rgba = 0x000000FF;
    std::uint8_t align = 0;  // 0 left, 1 right, 2 centre, 3 justify
    std::int16_t leading = 0;
    std::uint16_t leftMargin = 0;  // twips
    std::uint16_t rightMargin = 0;
    std::uint16_t indent = 0;
    bool html = false;
    bool wordWrap = false;
    bool multiline = false;
    bool border = false;
    bool useOutlines = true;
};

Bytes DefineEditText(std::uint16_t id, const TestEditText& field);

}  // namespace stage
