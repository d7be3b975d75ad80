#include "stage/play/TextFieldText.h"

#include <cmath>

#include "stage/script/StringUnits.h"
#include "stage/script/TextHtml.h"
#include "swf/Text.h"
#include "swf/Units.h"

namespace stage {

namespace {

constexpr double kPx = swf::kTwipsPerPixel;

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
    p.format.leftMargin = (f.leftMargin.value_or(0) + f.blockIndent.value_or(0)) * kPx;
    p.format.rightMargin = f.rightMargin.value_or(0) * kPx;
    p.format.bullet = f.bullet.value_or(false);
    return p;
}

// The text split at each line break (CR and LF each end a paragraph), every unit in its span's
// style; each paragraph takes the format of its first unit.
std::vector<TextParagraph> Paragraphs(const script::TextFieldState& field, int version) {
    const std::u16string units = script::ToUnits(field.text, version);
    std::vector<script::FormatSpan> spans = field.spans;
    script::FitSpans(spans, units.size(), field.newFormat);
    std::vector<const script::TextFormat*> formats;
    for (const script::FormatSpan& span : spans) {
        formats.insert(formats.end(), span.length, &span.format);
    }
    std::vector<TextParagraph> paragraphs;
    bool open = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (!open) {
            paragraphs.push_back(ParagraphOf(*formats[i]));
            open = true;
        }
        if (c == '\r' || c == '\n') {
            if (paragraphs.back().runs.empty()) {
                paragraphs.back().format.breakStyle = StyleOf(*formats[i]);
            }
            open = false;
            continue;
        }
        char32_t code = c;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ++i;
        }
        const TextStyle style = StyleOf(*formats[i]);
        std::vector<StyledRun>& runs = paragraphs.back().runs;
        if (runs.empty() || !(runs.back().style == style)) {
            runs.push_back(StyledRun{{}, style});
        }
        runs.back().text.push_back(code);
    }
    if (!open && !units.empty()) {
        paragraphs.push_back(ParagraphOf(*formats.back()));  // after a final line break
        paragraphs.back().format.breakStyle = StyleOf(*formats.back());
    }
    return paragraphs;
}

}  // namespace

void FormatPlacedText(script::TextFieldState& field, const swf::EditText& tag,
                      const swf::Movie& movie) {
    script::TextFormat& f = field.newFormat;
    const auto font = movie.fonts.find(tag.fontId);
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
    if (tag.html) {
        script::FormattedText parsed =
            script::ParseHtmlText(tag.initialText, f, tag.multiline, movie.version);
        field.text = std::move(parsed.text);
        field.spans = std::move(parsed.spans);
    }
}

TextExtent MeasureFieldText(const script::TextFieldState& field, std::uint16_t fontId,
                            const TextFaces& faces, int version) {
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
    tag.fontHeight =
        std::uint16_t(std::clamp(field.newFormat.size.value_or(12) * kPx, 0.0, 65535.0));
    TextExtent extent = MeasureEditText(tag, Paragraphs(field, version), faces);
    extent.width /= kPx;
    extent.height /= kPx;
    return extent;
}

}  // namespace stage
