#include "stage/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "swf/Units.h"

namespace stage {

namespace {

// Flash keeps this much space between a field's bounds and its text on every side.
constexpr double kGutter = 2 * swf::kTwipsPerPixel;
// How far a list item's text stands right of its bullet's margin, in pixels of its size.
constexpr double kBulletIndent = 3;
// Lines and characters a field lays out at most: the rest lies far outside any bounds.
constexpr std::size_t kMaxLines = 10000;
constexpr std::size_t kMaxCharacters = 100000;

// A character of a line, measured.
struct Item {
    const GlyphFace* face = nullptr;
    std::uint32_t glyph = 0;
    bool hasGlyph = false;
    bool space = false;
    double advance = 0;  // twips
    double height = 0;
    double ascent = 0;
    double descent = 0;
    swf::Rgba color;
};

// Where a paragraph's lines go across, and how far apart: twips.
struct LineFrame {
    double left = 0;
    double width = 0;
    double indent = 0;  // of the paragraph's first line
    double leading = 0;
    std::optional<double> bullet;  // a list item's: where its bullet stands
};

struct Line {
    LineFrame frame;
    std::vector<Item> items;
    bool firstOfParagraph = false;
    bool lastOfParagraph = false;
    swf::TextAlign align = swf::TextAlign::Left;
    std::optional<TextStyle> breakStyle;  // of the line break that ends the line, if any
};

const GlyphFace* FaceFor(const swf::EditText& field, const TextStyle& style,
                         const TextFaces& faces) {
    if (!field.useOutlines) {
        const EmbeddedFace* own = faces.ById(field.fontId);
        const std::string& name =
            !style.face.empty() ? style.face : (own != nullptr ? own->Font().name : style.face);
        const bool bold = style.bold || (own != nullptr && own->Font().bold);
        const bool italic = style.italic || (own != nullptr && own->Font().italic);
        return faces.Device(name, bold, italic);
    }
    if (!style.face.empty()) {
        if (const GlyphFace* named = faces.ByName(style.face, style.bold, style.italic)) {
            return named;
        }
    }
    if (const EmbeddedFace* own = faces.ById(field.fontId)) {
        const swf::Font& font = own->Font();
        if (const GlyphFace* styled = faces.ByName(font.name, style.bold, style.italic)) {
            return styled;
        }
        return own;
    }
    return nullptr;
}

Item Measure(const GlyphFace* face, char32_t c, const TextStyle& style, bool password) {
    Item item;
    item.face = face;
    item.space = c == ' ' || c == 0xA0 || c == '\t';
    item.height = style.size;
    item.color = style.color;
    if (face == nullptr) {
        return item;
    }
    const double scale = style.size / face->EmSquare();
    item.ascent = face->Ascent() * scale;
    item.descent = face->Descent() * scale;
    const auto glyph = face->GlyphFor(password ? U'*' : (c == '\t' ? U' ' : c));
    if (glyph) {
        item.glyph = *glyph;
        item.hasGlyph = true;
        // Flash sets each glyph on a whole twip.
        item.advance = std::floor(face->Advance(*glyph) * scale) + style.letterSpacing;
    }
    return item;
}

double Width(const std::vector<Item>& items) {
    double width = 0;
    for (const Item& item : items) {
        width += item.advance;
    }
    return width;
}

// Splits a paragraph's items into lines no wider than `width` (when wrapping), breaking at
// spaces, or inside a word that alone is too wide.
void WrapParagraph(std::vector<Item> items, const LineFrame& frame, bool wrap, swf::TextAlign align,
                   std::vector<Line>& lines) {
    const double firstWidth = frame.width - frame.indent;
    const double width = frame.width;
    Line line;
    line.frame = frame;
    line.firstOfParagraph = true;
    line.align = align;
    std::size_t i = 0;
    while (i < items.size() && lines.size() < kMaxLines) {
        std::size_t end = i;
        while (end < items.size() && !items[end].space) {
            ++end;
        }
        while (end < items.size() && items[end].space) {
            ++end;
        }
        std::vector<Item> word(items.begin() + std::ptrdiff_t(i),
                               items.begin() + std::ptrdiff_t(end));
        const double limit = line.firstOfParagraph ? firstWidth : width;
        std::size_t ink = word.size();  // the word without its trailing spaces
        while (ink > 0 && word[ink - 1].space) {
            --ink;
        }
        const double inkWidth =
            Width(std::vector<Item>(word.begin(), word.begin() + std::ptrdiff_t(ink)));
        if (wrap && !line.items.empty() && Width(line.items) + inkWidth > limit) {
            lines.push_back(std::move(line));
            line = Line{};
            line.frame = frame;
            line.align = align;
            continue;
        }
        if (wrap && line.items.empty() && inkWidth > limit && ink > 1) {
            // A word wider than the line: as many characters as fit, at least one.
            std::size_t fit = 1;
            double used = word[0].advance;
            while (fit < ink && used + word[fit].advance <= limit) {
                used += word[fit].advance;
                ++fit;
            }
            line.items.assign(word.begin(), word.begin() + std::ptrdiff_t(fit));
            lines.push_back(std::move(line));
            line = Line{};
            line.frame = frame;
            line.align = align;
            i += fit;
            continue;
        }
        line.items.insert(line.items.end(), word.begin(), word.end());
        i = end;
    }
    line.lastOfParagraph = true;
    lines.push_back(std::move(line));
}

}  // namespace

std::vector<PlacedGlyph> LayOutStaticText(const swf::Text& text, const TextFaces& faces) {
    std::vector<PlacedGlyph> glyphs;
    const GlyphFace* face = nullptr;
    const swf::Font* deviceFont = nullptr;  // a font without outlines: its codes, drawn by name
    double height = 0;
    swf::Rgba color;
    double x = 0;
    double y = 0;
    for (const swf::TextRecord& record : text.records) {
        if (record.hasFont) {
            const EmbeddedFace* embedded = faces.ById(record.fontId);
            face = embedded;
            deviceFont = nullptr;
            if (embedded != nullptr && !embedded->HasOutlines()) {
                deviceFont = &embedded->Font();
                face = faces.Device(deviceFont->name, deviceFont->bold, deviceFont->italic);
            }
            height = record.height;
        }
        if (record.hasColor) {
            color = record.color;
        }
        if (record.hasX) {
            x = record.x;
        }
        if (record.hasY) {
            y = record.y;
        }
        for (const swf::GlyphEntry& entry : record.glyphs) {
            std::optional<std::uint32_t> glyph = entry.index;
            if (deviceFont != nullptr) {
                glyph = entry.index < deviceFont->codes.size()
                            ? face->GlyphFor(deviceFont->codes[entry.index])
                            : std::nullopt;
            }
            if (face != nullptr && glyph) {
                glyphs.push_back(PlacedGlyph{face, *glyph, x, y, height, color});
            }
            x += entry.advance;
        }
    }
    return glyphs;
}

std::vector<TextParagraph> EditTextParagraphs(const swf::EditText& field, bool utf8) {
    TextStyle base;
    base.size = field.fontHeight;
    base.color = field.color;
    const std::u32string text = DecodeText(field.initialText, utf8);
    if (!field.html) {
        return PlainParagraphs(text, base, field.align);
    }
    std::vector<TextParagraph> paragraphs = HtmlParagraphs(text, base, field.align);
    if (!field.multiline && paragraphs.size() > 1) {
        // A field of one line breaks none of its HTML's paragraphs: they show as one.
        for (std::size_t i = 1; i < paragraphs.size(); ++i) {
            auto& runs = paragraphs.front().runs;
            runs.insert(runs.end(), paragraphs[i].runs.begin(), paragraphs[i].runs.end());
        }
        paragraphs.resize(1);
    }
    return paragraphs;
}

namespace {

// The lines of a field's paragraphs, wrapped in its bounds.
std::vector<Line> BuildLines(const swf::EditText& field,
                             const std::vector<TextParagraph>& paragraphs, const TextFaces& faces) {
    const swf::Rect& bounds = field.bounds;
    auto frameOf = [&](const TextParagraph& paragraph) {
        const ParagraphFormat& format = paragraph.format;
        LineFrame frame;
        frame.left = bounds.xMin + kGutter + format.leftMargin.value_or(field.leftMargin);
        if (format.bullet) {
            const double size =
                !paragraph.runs.empty() ? paragraph.runs.front().style.size : field.fontHeight;
            frame.bullet = frame.left + size;
            frame.left += kBulletIndent * size;
        }
        const double right = bounds.xMax - kGutter - format.rightMargin.value_or(field.rightMargin);
        frame.width = std::max(0.0, right - frame.left);
        frame.indent = format.indent.value_or(field.indent);
        frame.leading = format.leading.value_or(field.leading);
        return frame;
    };
    std::vector<Line> lines;
    std::size_t characters = 0;
    for (const TextParagraph& paragraph : paragraphs) {
        std::vector<Item> items;
        for (const StyledRun& run : paragraph.runs) {
            const GlyphFace* face = FaceFor(field, run.style, faces);
            for (std::size_t i = 0; i < run.text.size() && characters < kMaxCharacters;
                 ++i, ++characters) {
                items.push_back(Measure(face, run.text[i], run.style, field.password));
            }
        }
        const std::size_t before = lines.size();
        WrapParagraph(std::move(items), frameOf(paragraph), field.wordWrap, paragraph.align, lines);
        for (std::size_t i = before; i < lines.size(); ++i) {
            lines[i].breakStyle = paragraph.format.breakStyle;
        }
        if (lines.size() >= kMaxLines) {
            break;
        }
    }
    return lines;
}

// A line's ascent and descent: its tallest characters', the line break that ends its
// paragraph among them; an empty line without one is as high as the field's own font.
void LineMetrics(const swf::EditText& field, const Line& line, const TextFaces& faces,
                 double& ascent, double& descent) {
    ascent = 0;
    descent = 0;
    for (const Item& item : line.items) {
        ascent = std::max(ascent, item.ascent);
        descent = std::max(descent, item.descent);
    }
    const bool ended = line.lastOfParagraph && line.breakStyle;
    if (ended || line.items.empty()) {
        TextStyle base;
        base.size = field.fontHeight;
        const TextStyle& style = ended ? *line.breakStyle : base;
        const Item probe = Measure(FaceFor(field, style, faces), ' ', style, false);
        ascent = std::max(ascent, probe.ascent);
        descent = std::max(descent, probe.descent);
    }
}

// How high a line is without its leading: its ascent and descent on whole twips.
double LineHeight(double ascent, double descent) {
    return std::floor(ascent) + std::floor(descent);
}

// The characters of a line that count for its width: trailing spaces only when the line ends
// its paragraph or is aligned left.
std::size_t CountedItems(const Line& line) {
    std::size_t shown = line.items.size();
    if (line.lastOfParagraph || line.align == swf::TextAlign::Left) {
        return shown;
    }
    while (shown > 0 && line.items[shown - 1].space) {
        --shown;
    }
    return shown;
}

}  // namespace

std::vector<PlacedGlyph> LayOutEditText(const swf::EditText& field,
                                        const std::vector<TextParagraph>& paragraphs,
                                        const TextFaces& faces) {
    const swf::Rect& bounds = field.bounds;
    std::vector<PlacedGlyph> glyphs;
    double top = bounds.yMin + kGutter;
    for (const Line& line : BuildLines(field, paragraphs, faces)) {
        if (top > bounds.yMax) {
            break;  // below the field: not shown
        }
        double ascent = 0;
        double descent = 0;
        LineMetrics(field, line, faces, ascent, descent);
        std::size_t shown = line.items.size();
        while (shown > 0 && line.items[shown - 1].space) {
            --shown;
        }
        const std::vector<Item> ink(line.items.begin(), line.items.begin() + std::ptrdiff_t(shown));
        const double indent = line.firstOfParagraph ? line.frame.indent : 0;
        const double room = line.frame.width - indent - Width(ink);
        double x = line.frame.left + indent;
        double spaceExtra = 0;
        switch (line.align) {
            case swf::TextAlign::Right:
                x += room;
                break;
            case swf::TextAlign::Center:
                x += room / 2;
                break;
            case swf::TextAlign::Justify: {
                const auto spaces = std::count_if(ink.begin(), ink.end(),
                                                  [](const Item& item) { return item.space; });
                if (!line.lastOfParagraph && spaces > 0 && room > 0) {
                    spaceExtra = room / double(spaces);
                }
                break;
            }
            case swf::TextAlign::Left:
                break;
        }
        const double baseline = top + ascent;
        if (line.frame.bullet && line.firstOfParagraph && !line.items.empty()) {
            // The bullet, in the font, size and colour of the item's first character.
            const Item& first = line.items.front();
            TextStyle style;
            style.size = first.height;
            const Item bullet = Measure(first.face, U'\u2022', style, false);
            if (bullet.hasGlyph) {
                glyphs.push_back(PlacedGlyph{first.face, bullet.glyph, *line.frame.bullet, baseline,
                                             first.height, first.color});
            }
        }
        for (const Item& item : ink) {
            const bool inside = x <= bounds.xMax && x + item.advance >= bounds.xMin;
            if (item.hasGlyph && !item.space && inside) {
                glyphs.push_back(
                    PlacedGlyph{item.face, item.glyph, x, baseline, item.height, item.color});
            }
            x += item.advance + (item.space ? spaceExtra : 0);
        }
        top += LineHeight(ascent, descent) + line.frame.leading;
    }
    return glyphs;
}

TextExtent MeasureEditText(const swf::EditText& field, const std::vector<TextParagraph>& paragraphs,
                           const TextFaces& faces) {
    TextExtent extent;
    const bool empty = std::all_of(paragraphs.begin(), paragraphs.end(),
                                   [](const TextParagraph& p) { return p.runs.empty(); });
    if (empty && paragraphs.size() <= 1) {
        return extent;
    }
    const std::vector<Line> lines = BuildLines(field, paragraphs, faces);
    for (const Line& line : lines) {
        double ascent = 0;
        double descent = 0;
        LineMetrics(field, line, faces, ascent, descent);
        const std::vector<Item> counted(line.items.begin(),
                                        line.items.begin() + std::ptrdiff_t(CountedItems(line)));
        extent.width = std::max(extent.width, Width(counted));
        extent.height += LineHeight(ascent, descent) + line.frame.leading;
    }
    // The leading below the last line counts only for a text of one line.
    if (lines.size() > 1) {
        extent.height -= lines.back().frame.leading;
    }
    return extent;
}

}  // namespace stage
