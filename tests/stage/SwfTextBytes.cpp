/*
 * Assembles the bodies of font, static text and edit text tags field by field in a BitWriter and
 * passes them to Tag under the code that fits the version asked for. Both outline fonts draw their
 * glyphs through one box helper and lay them behind an offset table computed from the shapes' byte
 * sizes. DefineFont carries no characters, so DefineFontInfo must be given the same glyphs in the
 * same order.
 */
#include "tests/stage/SwfTextBytes.h"

#include "movies/BitWriter.h"
#include "movies/SwfRecords.h"

namespace stage {

namespace {

using movies::BitWriter;

// SHAPE of a box (width x height glyph units, standing on the baseline), filled with style 1.
Bytes GlyphShape(std::int32_t width, std::int32_t height) {
    // The y axis points down, so the pen starts at (0, -height), the top left corner, and runs
    // right, down, left and up until it closes. A box without width or height gets just the style
    // bits and the end record: 14 bits, against 158 bits, or 20 bytes, for a drawn one.
    BitWriter out;
    out.WriteUB(4, 1);  // fill bits
    out.WriteUB(4, 0);  // line bits
    if (width > 0 && height > 0) {
        out.WriteUB(1, 0);  // style change: fill style 0 and move
        out.WriteUB(5, 0b00011);
        out.WriteUB(5, 18);
        out.WriteSB(18, 0);
        out.WriteSB(18, -height);
        out.WriteUB(1, 1);  // fill style 0: style 1
        const std::pair<std::int32_t, std::int32_t> edges[] = {
            {width, 0}, {0, height}, {-width, 0}, {0, -height}};
        for (const auto& [dx, dy] : edges) {
            out.WriteUB(1, 1);
            out.WriteUB(1, 1);   // straight
            // The field holds the bit count less two, so 14 announces the 16-bit deltas below; a
            // scaled side must not pass 32767.
            out.WriteUB(4, 14);  // 16 bits
            out.WriteUB(1, 0);   // not general
            out.WriteUB(1, dx == 0 ? 1 : 0);
            out.WriteSB(16, dx == 0 ? dy : dx);
        }
    }
    out.WriteUB(6, 0);  // end
    return out.Bytes();
}

// The length goes out as one byte, so a name may have at most 255 bytes.
void WriteName(BitWriter& out, const std::string& name) {
    out.WriteU8(std::uint8_t(name.size()));
    out.WriteBytes(Bytes(name.begin(), name.end()));
}

}  // namespace

Bytes DefineFont2(int version, std::uint16_t id, const std::string& name,
                  const std::vector<TestGlyph>& glyphs, bool withLayout, std::uint16_t ascent,
                  std::uint16_t descent) {
    const int scale = version >= 3 ? 20 : 1;
    std::vector<Bytes> shapes;
    for (const TestGlyph& glyph : glyphs) {
        shapes.push_back(GlyphShape(glyph.width * scale, glyph.height * scale));
    }
    BitWriter out;
    out.WriteU16(id);
    out.WriteU8(std::uint8_t((withLayout ? 0x80 : 0) | 0x04));  // wide codes
    out.WriteU8(0);
    WriteName(out, name);
    out.WriteU16(std::uint16_t(glyphs.size()));
    // Offsets count from the start of the offset table, which has one 16-bit entry per glyph and
    // one for the code table. Two box glyphs of 20 bytes each get offsets 6 and 26, and the code
    // table 46.
    std::size_t offset = 2 * glyphs.size() + 2;
    for (const Bytes& shape : shapes) {
        out.WriteU16(std::uint16_t(offset));
        offset += shape.size();
    }
    out.WriteU16(std::uint16_t(offset));  // code table
    for (const Bytes& shape : shapes) {
        out.WriteBytes(shape);
    }
    for (const TestGlyph& glyph : glyphs) {
        out.WriteU16(glyph.code);
    }
    // Layout values follow the glyph scale: an ascent of 1024 becomes 20480 in version 3.
    if (withLayout) {
        out.WriteU16(std::uint16_t(ascent * scale));
        out.WriteU16(std::uint16_t(descent * scale));
        out.WriteS16(0);
        for (const TestGlyph& glyph : glyphs) {
            out.WriteS16(std::int16_t(glyph.advance * scale));
        }
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            movies::WriteRect(out, swf::Rect{});
        }
        out.WriteU16(0);  // kerning
    }
    return Tag(version >= 3 ? swf::TagCode::DefineFont3 : swf::TagCode::DefineFont2, out.Bytes());
}

Bytes DefineFont1(std::uint16_t id, const std::vector<TestGlyph>& glyphs) {
    std::vector<Bytes> shapes;
    for (const TestGlyph& glyph : glyphs) {
        shapes.push_back(GlyphShape(glyph.width, glyph.height));
    }
    BitWriter out;
    out.WriteU16(id);
    // The tag stores no glyph count: a reader halves the first offset to get it, so the table has
    // no extra entry. Three glyphs start at offset 6.
    std::size_t offset = 2 * glyphs.size();
    for (const Bytes& shape : shapes) {
        out.WriteU16(std::uint16_t(offset));
        offset += shape.size();
    }
    for (const Bytes& shape : shapes) {
        out.WriteBytes(shape);
    }
    return Tag(swf::TagCode::DefineFont, out.Bytes());
}

Bytes DefineFontInfo(std::uint16_t id, const std::string& name,
                     const std::vector<TestGlyph>& glyphs) {
    BitWriter out;
    out.WriteU16(id);
    WriteName(out, name);
    out.WriteU8(0x01);  // wide codes
    for (const TestGlyph& glyph : glyphs) {
        out.WriteU16(glyph.code);
    }
    return Tag(swf::TagCode::DefineFontInfo, out.Bytes());
}

Bytes DefineText(int version, std::uint16_t id, const swf::Rect& bounds,
                 const std::vector<TestTextRun>& runs, const swf::Matrix& matrix) {
    constexpr int kGlyphBits = 8;
    constexpr int kAdvanceBits = 16;
    BitWriter out;
    out.WriteU16(id);
    movies::WriteRect(out, bounds);
    movies::WriteMatrix(out, matrix);
    out.WriteU8(kGlyphBits);
    out.WriteU8(kAdvanceBits);
    for (const TestTextRun& run : runs) {
        // Each run states its font, colour, x, y and height anew, so nothing carries over from the
        // run before. The count is one byte, which limits a run to 255 glyphs.
        out.WriteU8(0x80 | 0x08 | 0x04 | 0x02 | 0x01);
        out.WriteU16(run.fontId);
        out.WriteU8(std::uint8_t(run.rgba >> 24));
        out.WriteU8(std::uint8_t(run.rgba >> 16));
        out.WriteU8(std::uint8_t(run.rgba >> 8));
        if (version >= 2) {
            out.WriteU8(std::uint8_t(run.rgba));
        }
        out.WriteS16(run.x);
        out.WriteS16(run.y);
        out.WriteU16(run.height);
        out.WriteU8(std::uint8_t(run.glyphs.size()));
        for (const auto& [index, advance] : run.glyphs) {
            out.WriteUB(kGlyphBits, index);
            out.WriteSB(kAdvanceBits, advance);
        }
        out.Align();
    }
    // A zero byte where the next run's flags would stand ends the list.
    out.WriteU8(0);
    return Tag(version >= 2 ? swf::TagCode::DefineText2 : swf::TagCode::DefineText, out.Bytes());
}

Bytes DefineEditText(std::uint16_t id, const TestEditText& field) {
    BitWriter out;
    out.WriteU16(id);
    movies::WriteRect(out, field.bounds);
    const bool hasFont = field.fontId != 0;
    out.WriteU8(std::uint8_t(0x80 | (field.wordWrap ? 0x40 : 0) | (field.multiline ? 0x20 : 0) |
                             0x04 | (hasFont ? 0x01 : 0)));
    out.WriteU8(std::uint8_t(0x20 | (field.border ? 0x08 : 0) | (field.html ? 0x02 : 0) |
                             (field.useOutlines ? 0x01 : 0)));
    // Font id and height are present only when the font bit is set; writing them without it would
    // shift the fields that follow for a reader.
    if (hasFont) {
        out.WriteU16(field.fontId);
        out.WriteU16(field.height);
    }
    out.WriteU8(std::uint8_t(field.rgba >> 24));
    out.WriteU8(std::uint8_t(field.rgba >> 16));
    out.WriteU8(std::uint8_t(field.rgba >> 8));
    out.WriteU8(std::uint8_t(field.rgba));
    out.WriteU8(field.align);
    out.WriteU16(field.leftMargin);
    out.WriteU16(field.rightMargin);
    out.WriteU16(field.indent);
    out.WriteS16(field.leading);
    out.WriteString("");  // variable name
    out.WriteString(field.text);
    return Tag(swf::TagCode::DefineEditText, out.Bytes());
}

}  // namespace stage
