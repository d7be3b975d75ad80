/*
 * Converts between the text field state that scripts change and the tag, paragraphs and styles
 * that the text layout takes. When a field is placed, FormatPlacedText fills its default format
 * from the tag and reads any HTML into text and spans. Measuring and drawing then both rebuild a
 * tag and a paragraph list from that state, so they lay out the same content. FieldDigest packs
 * the state into bytes for comparison. Script values are in pixels and layout values in twips, so
 * each crossing multiplies or divides by the same constant.
 */
#include "stage/play/TextFieldText.h"

#include <cmath>

#include "stage/script/StringUnits.h"
#include "stage/script/TextHtml.h"
#include "swf/Text.h"
#include "swf/Units.h"

namespace stage {

namespace {

constexpr double kPx = swf::kTwipsPerPixel;

// An unset or unknown name falls through to left.
swf::TextAlign AlignOf(const script::TextFormat& f) {
    const std::string align = f.align.value_or("left");
    return align == "right"     ? swf::TextAlign::Right
           : align == "center"  ? swf::TextAlign::Center
           : align == "justify" ? swf::TextAlign::Justify
                                : swf::TextAlign::Left;
}

TextStyle StyleOf(const script::TextFormat& f) {
    TextStyle style;
    style.face = f.font.value_or("");
    style.size = f.size.value_or(12) * kPx;
    // The colour is 0xRRGGBB and each cast keeps the low eight bits: 0x336699 gives 0x33, 0x66 and
    // 0x99. Alpha is fixed at 255.
    const std::uint32_t rgb = f.color.value_or(0);
    style.color =
        swf::Rgba{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
    style.bold = f.bold.value_or(false);
    style.italic = f.italic.value_or(false);
    style.letterSpacing = f.letterSpacing.value_or(0) * kPx;
    return style;
}

TextParagraph ParagraphOf(const script::TextFormat& f) {
    TextParagraph p;
    p.align = AlignOf(f);
    p.format.leading = f.leading.value_or(0) * kPx;
    p.format.indent = f.indent.value_or(0) * kPx;
    // The layout gets one left margin, so the block indent is added to it: 10 and 5 pixels become
    // 300 twips.
    p.format.leftMargin = (f.leftMargin.value_or(0) + f.blockIndent.value_or(0)) * kPx;
    p.format.rightMargin = f.rightMargin.value_or(0) * kPx;
    p.format.bullet = f.bullet.value_or(false);
    return p;
}

// The text split at each line break (CR and LF each end a paragraph; a final one starts no
// line), every unit in its span's style; each paragraph takes the format of its first unit.
std::vector<TextParagraph> Paragraphs(const script::TextFieldState& field, int version) {
    const std::u16string units = script::ToUnits(field.text, version);
    std::vector<script::FormatSpan> spans = field.spans;
    // The loop below looks up a format for each unit by index, so the spans must cover the whole
    // text. The copy is fitted, and the field stays unchanged.
    script::FitSpans(spans, units.size(), field.newFormat);
    // These point into the local spans, which must not be changed or resized from here on.
    std::vector<const script::TextFormat*> formats;
    for (const script::FormatSpan& span : spans) {
        formats.insert(formats.end(), span.length, &span.format);
    }
    std::vector<TextParagraph> paragraphs;
    bool open = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        // A paragraph opens when a unit arrives, not when a break is met. So "a\r\rb" gives three
        // paragraphs, the middle one without runs, while "a\r" gives one.
        if (!open) {
            paragraphs.push_back(ParagraphOf(*formats[i]));
            open = true;
        }
        if (c == '\r' || c == '\n') {
            // An empty paragraph has no runs, so the style of its break is the one text style it
            // carries.
            paragraphs.back().format.breakStyle = StyleOf(*formats[i]);
            open = false;
            continue;
        }
        char32_t code = c;
        // A surrogate pair becomes one code point and its second unit is skipped: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. A half without its partner passes through as it is.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ++i;
        }
        const TextStyle style = StyleOf(*formats[i]);
        std::vector<StyledRun>& runs = paragraphs.back().runs;
        // Runs split on style alone, so neighbouring spans that differ just in paragraph values,
        // such as margins, share a run.
        if (runs.empty() || !(runs.back().style == style)) {
            runs.push_back(StyledRun{{}, style});
        }
        runs.back().text.push_back(code);
    }
    return paragraphs;
}

// The field as a tag of its own, in twips; its text's formats override the tag's values.
swf::EditText TagOf(const script::TextFieldState& field, std::uint16_t fontId) {
    swf::EditText tag;
    tag.bounds = {std::int32_t(std::lround(field.box.xMin * kPx)),
                  std::int32_t(std::lround(field.box.xMax * kPx)),
                  std::int32_t(std::lround(field.box.yMin * kPx)),
                  std::int32_t(std::lround(field.box.yMax * kPx))};
    tag.wordWrap = field.wordWrap;
    tag.multiline = field.multiline;
    tag.password = field.password;
    tag.useOutlines = field.embedFonts;
    tag.hasFont = fontId != 0;
    tag.fontId = fontId;
    // Clamped before the cast, because converting a double outside the 16-bit range is undefined.
    // Sizes above 3276.75 pixels stay at 65535.
    tag.fontHeight =
        std::uint16_t(std::clamp(field.newFormat.size.value_or(12) * kPx, 0.0, 65535.0));
    return tag;
}

}  // namespace

void FormatPlacedText(script::TextFieldState& field, const swf::EditText& tag,
                      const swf::Movie& movie) {
    script::TextFormat& f = field.newFormat;
    const auto font = movie.fonts.find(tag.fontId);
    // Without a font found in the movie, the format keeps the font it had.
    if (tag.hasFont && font != movie.fonts.end()) {
        f.font = font->second->name;
    }
    f.size = tag.fontHeight / kPx;
    f.color = std::uint32_t(tag.color.r) << 16 | std::uint32_t(tag.color.g) << 8 | tag.color.b;
    f.align = tag.align == swf::TextAlign::Right     ? "right"
              : tag.align == swf::TextAlign::Center  ? "center"
              : tag.align == swf::TextAlign::Justify ? "justify"
                                                     : "left";
    f.leftMargin = tag.leftMargin / kPx;
    f.rightMargin = tag.rightMargin / kPx;
    f.indent = tag.indent / kPx;
    f.leading = tag.leading / kPx;
    // The parser takes the format as its base, so this must follow the assignments above. For a
    // tag that is not HTML, the field's text and spans are left alone.
    if (tag.html) {
        script::FormattedText parsed =
            script::ParseHtmlText(tag.initialText, f, tag.multiline, movie.version);
        field.text = std::move(parsed.text);
        field.spans = std::move(parsed.spans);
    }
}

TextExtent MeasureFieldText(const script::TextFieldState& field, std::uint16_t fontId,
                            const TextFaces& faces, int version) {
    // The layout measures in twips; the caller gets pixels.
    TextExtent extent = MeasureEditText(TagOf(field, fontId), Paragraphs(field, version), faces);
    extent.width /= kPx;
    extent.height /= kPx;
    return extent;
}

std::string FieldDigest(const script::TextFieldState& field, std::uint16_t fontId) {
    std::string out = field.text;
    out.push_back('\0');
    // Copies raw bytes, so pass plain numbers and bools: padding or pointers in a struct could
    // make equal fields differ.
    auto append = [&out](const auto& value) {
        out.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    // The closing zero byte keeps neighbouring strings apart, so "ab" then "c" differs from "a"
    // then "bc".
    auto text = [&](const std::optional<std::string>& s) {
        out += s.value_or("");
        out.push_back('\0');
    };
    for (double v : {field.box.xMin, field.box.yMin, field.box.xMax, field.box.yMax}) {
        append(v);
    }
    for (bool b : {field.border, field.background, field.password, field.wordWrap, field.multiline,
                   field.embedFonts}) {
        append(b);
    }
    append(fontId);
    auto format = [&](const script::TextFormat& f) {
        text(f.font);
        text(f.align);
        for (double v : {f.size.value_or(0), f.leftMargin.value_or(0), f.rightMargin.value_or(0),
                         f.indent.value_or(0), f.leading.value_or(0), f.blockIndent.value_or(0),
                         f.letterSpacing.value_or(0)}) {
            append(v);
        }
        append(f.color.value_or(0));
        for (bool b :
             {f.bold.value_or(false), f.italic.value_or(false), f.bullet.value_or(false)}) {
            append(b);
        }
    };
    for (const script::FormatSpan& span : field.spans) {
        // The length goes in too, so moving the boundary between two formats changes the digest.
        append(span.length);
        format(span.format);
    }
    format(field.newFormat);  // what text past the spans shows in
    return out;
}

RenderShape BuildFieldTextShape(const script::TextFieldState& field, std::uint16_t fontId,
                                const TextFaces& faces, int version, TextBudget& budget) {
    swf::EditText tag = TagOf(field, fontId);
    // A background alone also sets the tag's border flag.
    tag.border = field.border || field.background;
    return BuildFieldShape(tag, Paragraphs(field, version), faces, budget);
}

}  // namespace stage
