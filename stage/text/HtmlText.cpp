/*
 * Decodes the bytes of a text field and splits plain or HTML text into paragraphs of styled runs.
 * Both entry points walk the characters once and feed a Builder, which appends to its last
 * paragraph in the style on top of its stack. HTML tags are first parsed into a name and
 * attributes, then change the Builder's stacks or start paragraphs. Finish moves the paragraphs
 * out, so it must be the last call on a Builder.
 */
#include "stage/text/HtmlText.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "swf/Units.h"

namespace stage {

namespace {

// Nested font, bold and italic tags at most; deeper ones are read as text styles of the last.
constexpr std::size_t kMaxStyleNesting = 64;

// Folds ASCII letters only, which is enough for matching tag, attribute and entity names.
std::u32string Lower(std::u32string text) {
    for (char32_t& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = c - 'A' + 'a';
        }
    }
    return text;
}

std::string Narrow(const std::u32string& text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

struct HtmlTag {
    std::u32string name;  // lower case
    bool closing = false;
    std::map<std::u32string, std::u32string> attributes;  // names in lower case
};

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Takes the text between "<" and ">". For "font size='12'" it gives the name "font" and the
// attribute size with the value "12"; for "/p" it gives "p" with closing set.
HtmlTag ParseTag(const std::u32string& inside) {
    HtmlTag tag;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < inside.size() && IsSpace(inside[i])) {
            ++i;
        }
    };
    skipSpace();
    if (i < inside.size() && inside[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < inside.size() && !IsSpace(inside[i]) && inside[i] != '/') {
        ++i;
    }
    tag.name = Lower(inside.substr(nameStart, i - nameStart));
    while (i < inside.size()) {
        skipSpace();
        const std::size_t start = i;
        while (i < inside.size() && inside[i] != '=' && !IsSpace(inside[i])) {
            ++i;
        }
        const std::u32string name = Lower(inside.substr(start, i - start));
        skipSpace();
        // A name with no "=" after it is dropped, which also disposes of the lone slash in "br /".
        if (i >= inside.size() || inside[i] != '=') {
            if (i == start) {
                ++i;
            }
            continue;
        }
        ++i;
        skipSpace();
        std::u32string value;
        if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
            const char32_t quote = inside[i++];
            // With no closing quote the value runs to the end of the tag. The index may then end
            // one past the size, which the bounds checks of the loops allow for.
            const std::size_t end = std::min(inside.find(quote, i), inside.size());
            value = inside.substr(i, end - i);
            i = end + 1;
        } else {
            const std::size_t valueStart = i;
            while (i < inside.size() && !IsSpace(inside[i])) {
                ++i;
            }
            value = inside.substr(valueStart, i - valueStart);
        }
        // When an attribute is repeated, the last value wins.
        tag.attributes[name] = value;
    }
    return tag;
}

// Takes what stands between "&" and ";". Both "#65" and "#x41" give "A"; zero, numbers above
// 0x10FFFF and unknown names give nothing, and the caller then shows the "&" as text.
std::optional<char32_t> Entity(const std::u32string& name) {
    static const std::map<std::u32string, char32_t> kNamed = {{U"lt", '<'},    {U"gt", '>'},
                                                              {U"amp", '&'},   {U"quot", '"'},
                                                              {U"apos", '\''}, {U"nbsp", 0xA0}};
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const QString digits =
            QString::fromUcs4(name.data() + (hex ? 2 : 1), qsizetype(name.size()) - (hex ? 2 : 1));
        bool ok = false;
        const uint code = digits.toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            return char32_t(code);
        }
        return std::nullopt;
    }
    const auto it = kNamed.find(Lower(name));
    return it != kNamed.end() ? std::optional<char32_t>(it->second) : std::nullopt;
}

// Accepts only "#" and six digits: "#FF8000" gives red 255, green 128, blue 0. The casts keep the
// low byte of each shifted value, and the colour is always opaque.
std::optional<swf::Rgba> ParseColor(const std::u32string& text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    bool ok = false;
    const uint rgb = QString::fromUcs4(text.data() + 1, 6).toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    return swf::Rgba{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
}

std::optional<swf::TextAlign> ParseAlign(const std::u32string& text) {
    const std::u32string lower = Lower(text);
    if (lower == U"left") {
        return swf::TextAlign::Left;
    }
    if (lower == U"right") {
        return swf::TextAlign::Right;
    }
    if (lower == U"center") {
        return swf::TextAlign::Center;
    }
    if (lower == U"justify") {
        return swf::TextAlign::Justify;
    }
    return std::nullopt;
}

std::optional<double> ParsePixels(const std::u32string& text) {
    bool ok = false;
    const double value = QString::fromUcs4(text.data(), qsizetype(text.size())).toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return std::clamp(value, -720.0, 720.0) * swf::kTwipsPerPixel;
}

// Sizes are in pixels; "+n" and "-n" are relative to the size in force.
double ParseSize(const std::u32string& text, double current) {
    bool ok = false;
    const double value = QString::fromUcs4(text.data(), qsizetype(text.size())).toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return current;
    }
    // The parsed value already carries its sign, so adding it serves both directions: at 240
    // twips, with 20 to the pixel, "+2" gives 280 and "-2" gives 200. The result is kept between 1
    // and 2000 pixels.
    const bool relative = !text.empty() && (text[0] == '+' || text[0] == '-');
    constexpr double kPixel = swf::kTwipsPerPixel;
    const double twips = relative ? current + value * kPixel : value * kPixel;
    return std::clamp(twips, kPixel, 2000 * kPixel);
}

// Holds the state between characters and tags. The first entries of styles_ and formats_ are the
// field's defaults and are not popped, and paragraphs_ starts with one paragraph, so back() is
// valid on all three until Finish.
class Builder {
public:
    Builder(const TextStyle& base, swf::TextAlign align) : align_(align) {
        styles_.push_back({U"", base});
        formats_.push_back({});
        paragraphs_.push_back(TextParagraph{align, {}, {}});
    }

    void Text(char32_t c) {
        std::vector<StyledRun>& runs = paragraphs_.back().runs;
        const TextStyle& style = styles_.back().style;
        // Compares styles rather than tags, so text on both sides of a tag that changes nothing
        // stays in one run.
        if (runs.empty() || !(runs.back().style == style)) {
            runs.push_back(StyledRun{{}, style});
        }
        runs.back().text.push_back(c);
    }

    // The new paragraph keeps the alignment of the one it breaks, whereas a new one made by a "p"
    // tag starts from the field's alignment.
    void Break() {
        paragraphs_.push_back(TextParagraph{paragraphs_.back().align, formats_.back(), {}});
    }

    void Tag(const HtmlTag& tag) {
        if (tag.name == U"br") {
            Break();
        } else if (tag.name == U"p") {
            // An opening tag reuses a paragraph that has no text yet, while a closing one always
            // starts another. So "<p>a</p><p>b</p>" makes a, b and an empty one, which Finish
            // removes.
            if (!paragraphs_.back().runs.empty() || tag.closing) {
                paragraphs_.push_back(TextParagraph{align_, formats_.back(), {}});
            }
            const auto align = tag.attributes.find(U"align");
            if (!tag.closing && align != tag.attributes.end()) {
                paragraphs_.back().align = ParseAlign(align->second).value_or(align_);
            }
        } else if (tag.name == U"textformat") {
            if (tag.closing) {
                if (formats_.size() > 1) {
                    formats_.pop_back();
                }
            } else if (formats_.size() < kMaxStyleNesting) {
                formats_.push_back(Format(tag, formats_.back()));
            }
            // A paragraph not begun yet takes the format now in force.
            if (paragraphs_.back().runs.empty()) {
                paragraphs_.back().format = formats_.back();
            }
        } else if (tag.name == U"font" || tag.name == U"b" || tag.name == U"i") {
            if (tag.closing) {
                Close(tag.name);
            } else {
                Open(tag);
            }
        }
    }

    std::vector<TextParagraph> Finish() {
        // Drops just one empty paragraph at the end: "a<br>" gives one paragraph, "a<br><br>"
        // gives two. Empty text still gives one paragraph, without runs.
        if (paragraphs_.size() > 1 && paragraphs_.back().runs.empty()) {
            paragraphs_.pop_back();
        }
        return std::move(paragraphs_);
    }

private:
    struct Entry {
        std::u32string name;
        TextStyle style;
    };

    // Starts from a copy of the style in force, so whatever the tag does not set, or sets to an
    // unreadable value, is inherited.
    void Open(const HtmlTag& tag) {
        TextStyle style = styles_.back().style;
        if (tag.name == U"b") {
            style.bold = true;
        } else if (tag.name == U"i") {
            style.italic = true;
        } else {
            for (const auto& [name, value] : tag.attributes) {
                if (name == U"face") {
                    style.face = Narrow(value);
                } else if (name == U"size") {
                    style.size = ParseSize(value, style.size);
                } else if (name == U"color") {
                    style.color = ParseColor(value).value_or(style.color);
                } else if (name == U"letterspacing") {
                    style.letterSpacing = ParsePixels(value).value_or(style.letterSpacing);
                }
            }
        }
        // At the limit the top entry is restyled in place, so the stack stops growing.
        if (styles_.size() >= kMaxStyleNesting) {
            styles_.back().style = style;
            return;
        }
        styles_.push_back({tag.name, style});
    }

    // Works on a copy of the enclosing format. A margin, indent or leading that cannot be parsed
    // becomes unset, which means the field's own value and not the enclosing one.
    static ParagraphFormat Format(const HtmlTag& tag, ParagraphFormat format) {
        std::optional<double> blockIndent;
        for (const auto& [name, value] : tag.attributes) {
            const std::optional<double> twips = ParsePixels(value);
            if (name == U"leading") {
                format.leading = twips;
            } else if (name == U"indent") {
                format.indent = twips;
            } else if (name == U"leftmargin") {
                format.leftMargin = twips;
            } else if (name == U"rightmargin") {
                format.rightMargin = twips;
            } else if (name == U"blockindent") {
                blockIndent = twips;
            }
        }
        // Added after the loop because the map visits "blockindent" before "leftmargin", which
        // would overwrite the sum. A left margin of 10 and a block indent of 5 give 15 pixels, 300
        // twips.
        if (blockIndent) {
            format.leftMargin = format.leftMargin.value_or(0) + *blockIndent;
        }
        return format;
    }

    // Removes the innermost entry of that name, even from below others, which keep their complete
    // styles. The loop stops before index 0, the base style, and a closing tag without a match
    // changes nothing.
    void Close(const std::u32string& name) {
        for (std::size_t i = styles_.size(); i-- > 1;) {
            if (styles_[i].name == name) {
                styles_.erase(styles_.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }

    swf::TextAlign align_;
    std::vector<Entry> styles_;
    std::vector<ParagraphFormat> formats_;
    std::vector<TextParagraph> paragraphs_;
};

}  // namespace

std::u32string DecodeText(const std::string& bytes, bool utf8) {
    const QString text = utf8 ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))
                              : QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    // UTF-32 gives one element per code point, so a character outside the basic plane is not split
    // in two.
    return text.toStdU32String();
}

std::vector<TextParagraph> PlainParagraphs(const std::u32string& text, const TextStyle& base,
                                           swf::TextAlign align) {
    Builder builder(base, align);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Skips the LF of a CR LF pair, which would otherwise add an empty paragraph.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            builder.Break();
        } else {
            builder.Text(text[i]);
        }
    }
    return builder.Finish();
}

std::vector<TextParagraph> HtmlParagraphs(const std::u32string& html, const TextStyle& base,
                                          swf::TextAlign align) {
    Builder builder(base, align);
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char32_t c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            // A "<" that is not closed ends the text: it and all after it are dropped.
            if (end == std::u32string::npos) {
                break;
            }
            builder.Tag(ParseTag(html.substr(i + 1, end - i - 1)));
            i = end;
        } else if (c == '&') {
            const std::size_t end = html.find(';', i);
            // The ";" must come within ten characters, so a plain "&" far ahead of one stays text.
            // On failure only the "&" is added, and the characters after it are read as usual.
            const auto entity = end != std::u32string::npos && end - i <= 10
                                    ? Entity(html.substr(i + 1, end - i - 1))
                                    : std::nullopt;
            if (entity) {
                builder.Text(*entity);
                i = end;
            } else {
                builder.Text(c);
            }
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < html.size() && html[i + 1] == '\n') {
                ++i;
            }
            // Line breaks in the markup count as paragraph breaks too; white space is not
            // collapsed.
            builder.Break();
        } else {
            builder.Text(c);
        }
    }
    return builder.Finish();
}

}  // namespace stage
