/*
 * Reads fonts, static text and editable text fields from their tag bodies. DefineFont and
 * DefineFont2 collect glyph offsets and leave the outlines to ReadGlyphTable, which gives each
 * glyph a bounded reader and passes its failure on. ReadDefineFontInfo completes a font that is
 * already read and takes the number of codes from its glyphs, so it must come after them. Static
 * text is read record by record, with its glyph entries charged to the shared budget.
 */
#include "stage/read/TextTags.h"

#include <algorithm>
#include <utility>

#include "swf/Limits.h"

namespace stage {

namespace {

// A glyph outline (SHAPE): fill and line index widths, then records filled with style 1.
swf::Shape ReadGlyph(SwfBitReader& in, SwfBudget& budget) {
    swf::Shape glyph;
    // A glyph has no style array of its own; one default fill makes index 1 in its records valid.
    glyph.styles.fills.resize(1);
    const SwfShapeContext context{1, &budget};
    const int fillBits = static_cast<int>(in.Ub(4));
    const int lineBits = static_cast<int>(in.Ub(4));
    ReadShapeRecords(in, context, glyph, fillBits, lineBits);
    return glyph;
}

// Reads glyph outlines that lie one after the other from the offsets given (counted from
// `base`, the reader's offset at the offset table); `end` is where the last one stops.
// Glyphs are read by their offsets wherever they lie in the table: writers may put them out
// of order or let two glyphs share one shape. Each runs to the next offset above its own.
void ReadGlyphTable(SwfBitReader& in, const std::vector<std::size_t>& offsets, std::size_t end,
                    std::size_t base, SwfBudget& budget, swf::Font& font) {
    const std::size_t areaStart = in.Offset();
    // The sums are compared before subtracting, because the unsigned difference below would wrap
    // to a huge length if the end lay before the start.
    if (base + end < areaStart) {
        in.Fail("glyph table ends before it starts");
        return;
    }
    // Taking the whole area at once leaves `in` at the table's end for the caller, in whatever
    // order the glyphs are then read.
    const SwfBitReader area = in.Take(base + end - areaStart);
    std::vector<std::size_t> sorted = offsets;
    sorted.push_back(end);
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < offsets.size() && !in.Failed(); ++i) {
        const std::size_t start = base + offsets[i];
        // upper_bound steps over equal offsets, so glyphs that share a shape get its full length.
        // With offsets 8, 20, 8 and end 30, the first and third run from 8 to 20 and the second
        // from 20 to 30.
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), offsets[i]);
        const std::size_t stop = base + (next != sorted.end() ? *next : end);
        if (start < areaStart || stop > base + end) {
            // The empty entry keeps glyph positions in step with the code and advance tables.
            font.glyphs.emplace_back();  // outside the table: no shape
            continue;
        }
        // A fresh copy of the area for each glyph allows jumping backwards.
        SwfBitReader at = area;
        at.Take(start - areaStart);
        SwfBitReader glyph = at.Take(stop - start);
        font.glyphs.push_back(ReadGlyph(glyph, budget));
        if (glyph.Failed()) {
            in.Fail(*glyph.Error());
        }
    }
}

std::string ReadSizedName(SwfBitReader& in) {
    const std::uint8_t length = in.U8();
    std::string name;
    for (int i = 0; i < length && !in.Failed(); ++i) {
        const char c = static_cast<char>(in.U8());
        // Zero bytes are dropped because the stored length may count a terminator: length 5 with
        // "Sans" and a zero gives "Sans".
        if (c != '\0') {
            name.push_back(c);
        }
    }
    return name;
}

std::size_t RemainingBytes(const SwfBitReader& in) {
    // Counts on a copy, one byte at a time, so the caller's reader stays where it is.
    SwfBitReader rest = in;
    std::size_t length = 0;
    while (!rest.AtEnd()) {
        rest.U8();
        ++length;
    }
    return length;
}

bool CountGlyphs(SwfBitReader& in, SwfBudget& budget, std::size_t count) {
    return Spend(in, budget.textGlyphs, count, swf::kMaxTextGlyphs, "glyphs");
}

swf::TextRecord ReadTextRecord(SwfBitReader& in, std::uint8_t flags, bool withAlpha, int glyphBits,
                               int advanceBits, SwfBudget& budget) {
    swf::TextRecord record;
    record.hasFont = (flags & 0x08) != 0;
    record.hasColor = (flags & 0x04) != 0;
    record.hasY = (flags & 0x02) != 0;
    record.hasX = (flags & 0x01) != 0;
    // The field order differs from the bit order: font id, colour, x, y, and the font's height
    // last. Flags 0x8D, for example, bring a font, a colour and an x.
    if (record.hasFont) {
        record.fontId = in.U16();
    }
    if (record.hasColor) {
        record.color = withAlpha ? ReadRgba(in) : ReadRgb(in);
    }
    if (record.hasX) {
        record.x = static_cast<std::int16_t>(in.U16());
    }
    if (record.hasY) {
        record.y = static_cast<std::int16_t>(in.U16());
    }
    if (record.hasFont) {
        record.height = in.U16();
    }
    const std::uint8_t count = in.U8();
    // The glyphs are charged before they are read, so a record over the limit stores none.
    if (!CountGlyphs(in, budget, count)) {
        return record;
    }
    for (int i = 0; i < count && !in.Failed(); ++i) {
        swf::GlyphEntry entry;
        entry.index = in.Ub(glyphBits);
        entry.advance = in.Sb(advanceBits);
        record.glyphs.push_back(entry);
    }
    // Entries are packed in bits, and the next record starts on a whole byte. Three entries of 5 +
    // 9 bits take 42 bits, so 6 bits of padding are dropped.
    in.AlignToByte();
    return record;
}

}  // namespace

swf::Font ReadDefineFont(SwfBitReader& in, SwfBudget& budget) {
    swf::Font font;
    font.id = in.U16();
    const std::size_t base = in.Offset();
    if (in.AtEnd()) {
        return font;
    }
    const std::uint16_t first = in.U16();
    // The tag gives no glyph count. The first glyph lies right after the offset table, so the
    // first offset is also the table's size: 6 means three 2-byte offsets. Below 2 there is no
    // room for even one.
    if (first < 2) {
        return font;
    }
    std::vector<std::size_t> offsets{first};
    for (std::size_t i = 1; i < first / 2u && !in.Failed(); ++i) {
        offsets.push_back(in.U16());
    }
    // The last glyph runs to the end of the tag.
    ReadGlyphTable(in, offsets, in.Offset() - base + RemainingBytes(in), base, budget, font);
    return font;
}

swf::Font ReadDefineFont2(SwfBitReader& in, int version, SwfBudget& budget) {
    swf::Font font;
    // DefineFont3 outlines use a grid 20 times finer, 1024 * 20 = 20480.
    font.emSquare = version >= 3 ? 20480 : 1024;
    font.id = in.U16();
    const std::uint8_t flags = in.U8();
    font.hasLayout = (flags & 0x80) != 0;
    const bool wideOffsets = (flags & 0x08) != 0;
    const bool wideCodes = (flags & 0x04) != 0;  // DefineFont3 may say one-byte codes too
    font.italic = (flags & 0x02) != 0;
    font.bold = (flags & 0x01) != 0;
    in.U8();  // language
    font.name = ReadSizedName(in);
    const std::uint16_t count = in.U16();
    const std::size_t base = in.Offset();
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < count && !in.Failed(); ++i) {
        offsets.push_back(wideOffsets ? in.U32() : in.U16());
    }
    // The code table's offset, which also ends the last glyph, follows the glyph offsets. A font
    // with neither glyphs nor layout may leave it out, so it is not read then.
    if (count > 0 || font.hasLayout) {
        const std::size_t codeTable = wideOffsets ? in.U32() : in.U16();
        ReadGlyphTable(in, offsets, codeTable, base, budget, font);
        if (!in.Failed() && base + codeTable > in.Offset()) {
            in.Take(base + codeTable - in.Offset());
        }
    }
    for (std::size_t i = 0; i < count && !in.Failed(); ++i) {
        font.codes.push_back(wideCodes ? in.U16() : in.U8());
    }
    if (!font.hasLayout || in.Failed()) {
        return font;
    }
    font.ascent = in.U16();
    font.descent = in.U16();
    font.leading = static_cast<std::int16_t>(in.U16());
    for (std::size_t i = 0; i < count && !in.Failed(); ++i) {
        font.advances.push_back(static_cast<std::int16_t>(in.U16()));
    }
    for (std::size_t i = 0; i < count && !in.Failed(); ++i) {
        // The glyph bounds are not kept; they are read to reach the kerning table.
        ReadRect(in);
    }
    // Some writers end the tag before the kerning table; none is as good as an empty one.
    if (in.AtEnd()) {
        return font;
    }
    const std::uint16_t kernings = in.U16();
    for (std::size_t i = 0; i < kernings && !in.Failed(); ++i) {
        swf::Kerning k;
        // Kerning pairs use the same code width as the code table.
        k.left = wideCodes ? in.U16() : in.U8();
        k.right = wideCodes ? in.U16() : in.U8();
        k.adjustment = static_cast<std::int16_t>(in.U16());
        font.kerning.push_back(k);
    }
    return font;
}

std::uint16_t PeekFontId(const SwfBitReader& in) {
    // The copy leaves the caller's reader before the id, which ReadDefineFontInfo reads again.
    SwfBitReader copy = in;
    return copy.U16();
}

void ReadDefineFontInfo(SwfBitReader& in, int version, swf::Font& font) {
    in.U16();  // font id
    font.name = ReadSizedName(in);
    const std::uint8_t flags = in.U8();
    font.italic = (flags & 0x04) != 0;
    font.bold = (flags & 0x02) != 0;
    // From version 2 on the codes take two bytes whatever the flag says.
    const bool wideCodes = (flags & 0x01) != 0 || version >= 2;
    if (version >= 2) {
        in.U8();  // language
    }
    // The new codes replace those the font had. The tag states no count, so there is one for each
    // glyph.
    font.codes.clear();
    for (std::size_t i = 0; i < font.glyphs.size() && !in.Failed(); ++i) {
        font.codes.push_back(wideCodes ? in.U16() : in.U8());
    }
}

swf::Text ReadDefineText(SwfBitReader& in, int version, SwfBudget& budget) {
    swf::Text text;
    text.id = in.U16();
    text.bounds = ReadRect(in);
    text.matrix = ReadMatrix(in);
    const int glyphBits = in.U8();
    const int advanceBits = in.U8();
    // Both widths come from the file as whole bytes, so up to 255; more than 32 bits would not fit
    // an entry's fields.
    if (glyphBits > 32 || advanceBits > 32) {
        in.Fail("bad glyph entry width");
        return text;
    }
    while (!in.Failed()) {
        const std::uint8_t flags = in.U8();
        // A zero flag byte ends the records.
        if (flags == 0) {
            break;
        }
        text.records.push_back(
            ReadTextRecord(in, flags, version >= 2, glyphBits, advanceBits, budget));
    }
    return text;
}

swf::EditText ReadDefineEditText(SwfBitReader& in) {
    swf::EditText edit;
    edit.id = in.U16();
    edit.bounds = ReadRect(in);
    const std::uint8_t flags = in.U8();
    const std::uint8_t flags2 = in.U8();
    const bool hasText = (flags & 0x80) != 0;
    edit.wordWrap = (flags & 0x40) != 0;
    edit.multiline = (flags & 0x20) != 0;
    edit.password = (flags & 0x10) != 0;
    edit.readOnly = (flags & 0x08) != 0;
    const bool hasColor = (flags & 0x04) != 0;
    const bool hasMaxLength = (flags & 0x02) != 0;
    edit.hasFont = (flags & 0x01) != 0;
    const bool hasFontClass = (flags2 & 0x80) != 0;
    const bool hasLayout = (flags2 & 0x20) != 0;
    edit.autoSize = (flags2 & 0x40) != 0;
    edit.noSelect = (flags2 & 0x10) != 0;
    edit.border = (flags2 & 0x08) != 0;
    edit.html = (flags2 & 0x02) != 0;
    edit.useOutlines = (flags2 & 0x01) != 0;
    if (edit.hasFont) {
        edit.fontId = in.U16();
    }
    if (hasFontClass) {
        edit.fontClass = in.String();
    }
    // The height belongs to either kind of font reference, so it is read once after both.
    if (edit.hasFont || hasFontClass) {
        edit.fontHeight = in.U16();
    }
    if (hasColor) {
        edit.color = ReadRgba(in);
    }
    if (hasMaxLength) {
        edit.maxLength = in.U16();
    }
    if (hasLayout) {
        const std::uint8_t align = in.U8();
        // Values above 3 have no alignment to map to and fall back to Left, so the cast stays
        // within the four known values.
        edit.align = align <= 3 ? static_cast<swf::TextAlign>(align) : swf::TextAlign::Left;
        edit.leftMargin = in.U16();
        edit.rightMargin = in.U16();
        edit.indent = in.U16();
        edit.leading = static_cast<std::int16_t>(in.U16());
    }
    // The variable name has no flag and is read every time, even if empty; skipping it would make
    // it pass for the initial text.
    edit.variableName = in.String();
    if (hasText) {
        edit.initialText = in.String();
    }
    return edit;
}

}  // namespace stage
