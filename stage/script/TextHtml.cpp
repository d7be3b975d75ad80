/*
 * Turns HTML into plain text with format spans, and such text back into HTML. Both directions work
 * on 16-bit units, so that span lengths and text positions count the same thing. ParseHtmlText
 * cuts the source into tags, entities and characters and feeds them to a Reader, whose stack of
 * formats decides the format of each unit it stores. WriteHtmlText fits the spans to the text,
 * then writes paragraph by paragraph, with the first unit's format on the paragraph and only the
 * differences on the runs inside it.
 */
#include "stage/script/TextHtml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"
#include "stage/script/StringUnits.h"

namespace script {

namespace {

// Open tags remembered at most; deeper ones change the format without being remembered.
constexpr std::size_t kMaxNesting = 64;

// Folds ASCII letters only; other units pass through unchanged.
std::u16string Lower(std::u16string s) {
    for (char16_t& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = char16_t(c - 'A' + 'a');
        }
    }
    return s;
}

bool IsBlank(char16_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Tag and attribute names are held in lower case, so the Reader can compare them directly;
// attribute values stay as written.
struct Tag {
    std::u16string name;
    bool closing = false;
    std::map<std::u16string, std::u16string> attributes;
};

Tag ReadTag(std::u16string_view inside) {
    Tag tag;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < inside.size() && IsBlank(inside[i])) {
            ++i;
        }
    };
    skip();
    if (i < inside.size() && inside[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t start = i;
    // The name also stops at a slash, so "br/" reads as "br". The slash is then taken below as an
    // attribute name without a value, and dropped.
    while (i < inside.size() && !IsBlank(inside[i]) && inside[i] != '/') {
        ++i;
    }
    tag.name = Lower(std::u16string(inside.substr(start, i - start)));
    while (i < inside.size()) {
        skip();
        const std::size_t nameStart = i;
        while (i < inside.size() && inside[i] != '=' && !IsBlank(inside[i])) {
            ++i;
        }
        const std::u16string name = Lower(std::u16string(inside.substr(nameStart, i - nameStart)));
        skip();
        if (i >= inside.size() || inside[i] != '=') {
            i += i == nameStart ? 1 : 0;
            continue;
        }
        ++i;
        skip();
        std::size_t end;
        std::size_t valueStart = i;
        if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
            valueStart = i + 1;
            // Without an end quote the value runs to the end of the tag. The index may then lie
            // one past the end, which the loop's test allows for.
            end = std::min(inside.find(inside[i], valueStart), inside.size());
            i = end + 1;
        } else {
            while (i < inside.size() && !IsBlank(inside[i])) {
                ++i;
            }
            end = i;
        }
        // When an attribute is repeated, the last one wins.
        tag.attributes[name] = std::u16string(inside.substr(valueStart, end - valueStart));
    }
    return tag;
}

// The character for what stands between '&' and ';', or nothing when it is unknown. "#x41" gives
// 4, then 4 * 16 + 1 = 65, which is 'A'. Named entities match in either case.
std::optional<char16_t> Entity(std::u16string_view name) {
    static const std::map<std::u16string, char16_t> kNamed = {{u"lt", '<'},    {u"gt", '>'},
                                                              {u"amp", '&'},   {u"quot", '"'},
                                                              {u"apos", '\''}, {u"nbsp", 0xA0}};
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        unsigned code = 0;
        for (std::size_t i = hex ? 2 : 1; i < name.size(); ++i) {
            const char16_t c = name[i];
            const int digit = c >= '0' && c <= '9'          ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
            // The bound is tested before each multiplication, so a long run of digits is refused
            // before it can overflow.
            if (digit < 0 || code > 0xFFFF) {
                return std::nullopt;
            }
            code = code * (hex ? 16 : 10) + unsigned(digit);
        }
        return code > 0 && code <= 0xFFFF ? std::optional<char16_t>(char16_t(code)) : std::nullopt;
    }
    const auto it = kNamed.find(Lower(std::u16string(name)));
    return it != kNamed.end() ? std::optional<char16_t>(it->second) : std::nullopt;
}

std::string Narrow(const std::u16string& s, int version) {
    return FromUnits(s, version);
}

std::optional<double> Number(const std::u16string& s) {
    std::string ascii;
    for (char16_t c : s) {
        // Units outside ASCII become '?', which keeps the string one byte per unit.
        ascii.push_back(c < 0x80 ? char(c) : '?');
    }
    const double n = StringToNumber(ascii, 6);
    return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

// "#RRGGBB".
std::optional<std::uint32_t> Color(const std::u16string& text) {
    // Only the full seven-character form is read, so "#F80" and color names give nothing. Each
    // digit shifts the earlier ones up four bits: "#0000FF" gives 255.
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        rgb = rgb << 4 | std::uint32_t(digit);
    }
    return rgb;
}

// Collects units and spans as the parser reports them. The top of the stack is the format for the
// next unit; opening a tag pushes a changed copy of it, and closing one takes its entry away.
class Reader {
public:
    Reader(const TextFormat& base, bool multiline, int version)
        : multiline_(multiline), version_(version) {
        // The base format sits at index 0, which Close never removes, so the stack always has a
        // top.
        stack_.push_back({u"", base});
    }

    void Text(char16_t c) {
        // A break owed by a paragraph is stored only when more text follows. In a multiline field
        // "<p>a</p><p>b</p>" gives "a\rb", with no break after the b.
        if (pendingBreak_) {
            pendingBreak_ = false;
            Break();
        }
        Put(c);
    }

    void Break() {
        if (multiline_) {
            Put('\r');
        }
    }

    void Open(const Tag& tag) {
        TextFormat f = stack_.back().format;
        const auto& a = tag.attributes;
        auto attribute = [&](const char16_t* name) -> const std::u16string* {
            const auto it = a.find(name);
            return it != a.end() ? &it->second : nullptr;
        };
        // The break takes the place of one still owed, so "</p><br>" makes one line break, not
        // two. The tag is not put on the stack, as it holds no text.
        if (tag.name == u"br") {
            pendingBreak_ = false;
            Break();
            return;
        }
        if (tag.name == u"p" || tag.name == u"li") {
            // A new paragraph needs a break only when there is text before it that doesn't already
            // end in one.
            if (!units_.empty() && units_.back() != '\r') {
                pendingBreak_ = true;
            }
            if (tag.name == u"li") {
                f.bullet = true;
            }
            if (const auto* align = attribute(u"align")) {
                const std::u16string value = Lower(*align);
                if (value == u"left" || value == u"right" || value == u"center" ||
                    value == u"justify") {
                    f.align = Narrow(value, version_);
                }
            }
        } else if (tag.name == u"font") {
            if (const auto* face = attribute(u"face")) {
                f.font = Narrow(*face, version_);
            }
            if (const auto* size = attribute(u"size")) {
                if (const auto n = Number(*size)) {
                    // A signed size counts from the surrounding one, or from 12 when that is
                    // unset: "+2" inside size 12 gives 14, while "2" gives 2.
                    const bool relative =
                        !size->empty() && ((*size)[0] == '+' || (*size)[0] == '-');
                    f.size = relative ? f.size.value_or(12) + *n : *n;
                }
            }
            if (const auto* color = attribute(u"color")) {
                if (const auto rgb = Color(*color)) {
                    f.color = *rgb;
                }
            }
            if (const auto* spacing = attribute(u"letterspacing")) {
                // An unreadable spacing or kerning counts as 0, whereas an unreadable size or
                // color keeps the surrounding value.
                f.letterSpacing = Number(*spacing).value_or(0);
            }
            if (const auto* kerning = attribute(u"kerning")) {
                f.kerning = Number(*kerning).value_or(0) != 0;
            }
        } else if (tag.name == u"b") {
            f.bold = true;
        } else if (tag.name == u"i") {
            f.italic = true;
        } else if (tag.name == u"u") {
            f.underline = true;
        } else if (tag.name == u"a") {
            if (const auto* href = attribute(u"href")) {
                f.url = Narrow(*href, version_);
            }
            if (const auto* target = attribute(u"target")) {
                f.target = Narrow(*target, version_);
            }
        } else if (tag.name == u"textformat") {
            const std::pair<const char16_t*, std::optional<double> TextFormat::*> kValues[] = {
                {u"leftmargin", &TextFormat::leftMargin},
                {u"rightmargin", &TextFormat::rightMargin},
                {u"indent", &TextFormat::indent},
                {u"blockindent", &TextFormat::blockIndent},
                {u"leading", &TextFormat::leading}};
            for (const auto& [name, member] : kValues) {
                if (const auto* value = attribute(name)) {
                    if (const auto n = Number(*value)) {
                        f.*member = *n;
                    }
                }
            }
        } else {
            // Unknown tags change nothing and are not remembered; the text inside them is still
            // read, in the surrounding format.
            return;
        }
        if (stack_.size() < kMaxNesting) {
            stack_.push_back({tag.name, f});
        } else {
            // With the stack full, the change lands on the innermost remembered tag and lasts
            // until that one closes. The base takes one of the 64 places, so 63 tags fit.
            stack_.back().format = f;
        }
    }

    void Close(const Tag& tag) {
        if (tag.name == u"p") {
            pendingBreak_ = true;
        } else if (tag.name == u"li") {
            pendingBreak_ = false;  // a list item always ends its paragraph
            Break();
        }
        // The innermost open tag of this name is removed, and tags opened inside it stay open. An
        // end tag that matches none leaves the formats as they are.
        for (std::size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i].name == tag.name) {
                stack_.erase(stack_.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }

    // A break still owed is dropped here. The spans are moved out, so this is the last call on a
    // Reader.
    FormattedText Finish() {
        FormattedText out;
        out.text = FromUnits(units_, version_);
        out.spans = std::move(spans_);
        return out;
    }

private:
    // Holds the complete format inside the tag and not just what the tag changed, so nothing has
    // to be undone when it closes.
    struct Open_ {
        std::u16string name;
        TextFormat format;
    };

    // Units are added nowhere else, and each one lengthens the last span by one, so the span
    // lengths always add up to the text's length.
    void Put(char16_t c) {
        units_.push_back(c);
        const TextFormat& f = stack_.back().format;
        // Past the most formats a text holds, the rest of it stays in the last one.
        if (spans_.empty() || (!(spans_.back().format == f) && spans_.size() < kMaxFormatSpans)) {
            spans_.push_back({0, f});
        }
        ++spans_.back().length;
    }

    bool multiline_;
    int version_;
    bool pendingBreak_ = false;
    std::vector<Open_> stack_;
    std::u16string units_;
    std::vector<FormatSpan> spans_;
};

// The value is written as given, so callers must escape any free text first.
std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string ColorText(std::uint32_t rgb) {
    // Room for '#', six digits and the terminator; the mask keeps the number to six digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(rgb & 0xFFFFFF));
    return text;
}

std::string Upper(std::string s) {
    std::ranges::transform(s, s.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
    return s;
}

// The <FONT> attributes of `f` that differ from `base` (all of them without a base).
std::string FontAttributes(const TextFormat& f, const TextFormat* base) {
    std::string out;
    // Takes a pointer to any of the format's members, so one test serves values of different
    // types.
    auto differs = [&](auto member) { return base == nullptr || f.*member != base->*member; };
    if (f.font && differs(&TextFormat::font)) {
        out += Attribute("FACE", XmlEscaped(*f.font));
    }
    if (f.size && differs(&TextFormat::size)) {
        out += Attribute("SIZE", NumberToString(*f.size));
    }
    if (f.color && differs(&TextFormat::color)) {
        out += Attribute("COLOR", ColorText(*f.color));
    }
    if (f.letterSpacing && differs(&TextFormat::letterSpacing)) {
        out += Attribute("LETTERSPACING", NumberToString(*f.letterSpacing));
    }
    if (f.kerning && differs(&TextFormat::kerning)) {
        out += Attribute("KERNING", *f.kerning ? "1" : "0");
    }
    return out;
}

// Unset and zero values are left out. A plain paragraph therefore gives an empty string, which
// tells WriteHtmlText to write no TEXTFORMAT tag.
std::string ParagraphAttributes(const TextFormat& f) {
    std::string out;
    const std::pair<const char*, std::optional<double> TextFormat::*> kValues[] = {
        {"LEFTMARGIN", &TextFormat::leftMargin},
        {"RIGHTMARGIN", &TextFormat::rightMargin},
        {"INDENT", &TextFormat::indent},
        {"BLOCKINDENT", &TextFormat::blockIndent},
        {"LEADING", &TextFormat::leading}};
    for (const auto& [name, member] : kValues) {
        if ((f.*member).value_or(0) != 0) {
            out += Attribute(name, NumberToString(*(f.*member)));
        }
    }
    if (f.tabStops && !f.tabStops->empty()) {
        std::string stops;
        for (double stop : *f.tabStops) {
            if (!stops.empty()) {
                stops.push_back(',');
            }
            stops.append(NumberToString(stop));
        }
        out += Attribute("TABSTOPS", stops);
    }
    return out;
}

// One run of a paragraph in its own format, inside the paragraph's <FONT>.
std::string Run(std::u16string_view units, const TextFormat& f, const TextFormat& base,
                int version) {
    // Each end tag goes in front of the earlier ones, so the tags nest: bold and underline open as
    // "<B><U>" and close as "</U></B>".
    std::string open;
    std::string close;
    const std::string font = FontAttributes(f, &base);
    if (!font.empty()) {
        open += "<FONT" + font + ">";
        close = "</FONT>" + close;
    }
    if (!f.url.value_or("").empty()) {
        open += "<A" + Attribute("HREF", XmlEscaped(*f.url)) +
                Attribute("TARGET", XmlEscaped(f.target.value_or(""))) + ">";
        close = "</A>" + close;
    }
    const std::pair<const char*, std::optional<bool> TextFormat::*> kStyles[] = {
        {"B", &TextFormat::bold}, {"I", &TextFormat::italic}, {"U", &TextFormat::underline}};
    for (const auto& [name, member] : kStyles) {
        if ((f.*member).value_or(false)) {
            open += std::string("<") + name + ">";
            close = std::string("</") + name + ">" + close;
        }
    }
    return open + XmlEscaped(FromUnits(units, version)) + close;
}

}  // namespace

FormattedText ParseHtmlText(std::string_view html, const TextFormat& base, bool multiline,
                            int version) {
    const std::u16string units = ToUnits(html, version);
    Reader reader(base, multiline, version);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c == '<') {
            const std::size_t end = units.find('>', i);
            // A '<' that is never closed ends the reading, and the rest of the source is dropped.
            if (end == std::u16string::npos) {
                break;
            }
            const Tag tag = ReadTag(std::u16string_view(units).substr(i + 1, end - i - 1));
            if (tag.closing) {
                reader.Close(tag);
            } else {
                reader.Open(tag);
            }
            i = end;
        } else if (c == '&') {
            // The ';' must come within 10 units, which leaves room for a name of 9. Otherwise, or
            // when the name is unknown, the '&' is kept as plain text and reading goes on right
            // after it.
            const std::size_t end = units.find(';', i);
            const auto entity = end != std::u16string::npos && end - i <= 10
                                    ? Entity(std::u16string_view(units).substr(i + 1, end - i - 1))
                                    : std::nullopt;
            reader.Text(entity.value_or(c));
            if (entity) {
                i = end;
            }
        } else if (c == '\r' || c == '\n') {
            reader.Break();
        } else {
            reader.Text(c);
        }
    }
    return reader.Finish();
}

std::string WriteHtmlText(std::string_view text, const std::vector<FormatSpan>& spans,
                          const TextFormat& fallback, int version) {
    const std::u16string units = ToUnits(text, version);
    std::vector<FormatSpan> fitted = spans;
    // After this each unit has a format, so the loops below can index formats by text position.
    FitSpans(fitted, units.size(), fallback);
    // The format of each unit, by span.
    std::vector<const TextFormat*> formats;
    // The pointers lead into the fitted list, which must not change from here on.
    for (const FormatSpan& span : fitted) {
        formats.insert(formats.end(), span.length, &span.format);
    }
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < units.size() && units[end] != '\r' && units[end] != '\n') {
            ++end;
        }
        // An empty paragraph takes the format of its own line break. Empty text has no units at
        // all, and still gives one paragraph, in the fallback format.
        const TextFormat& first = start < formats.size() ? *formats[start]
                                  : !formats.empty()     ? *formats.back()
                                                         : fallback;
        const std::string block = ParagraphAttributes(first);
        if (!block.empty()) {
            out += "<TEXTFORMAT" + block + ">";
        }
        out += first.bullet.value_or(false)
                   ? "<LI>"
                   : "<P ALIGN=\"" + Upper(first.align.value_or("left")) + "\">";
        // The first unit's font attributes are all written here, so a run in that same format
        // needs no FONT tag of its own.
        out += "<FONT" + FontAttributes(first, nullptr) + ">";
        for (std::size_t i = start; i < end;) {
            std::size_t runEnd = i;
            // A run ends where the format changes or the paragraph does, so a span that crosses a
            // line break is written once in each paragraph.
            while (runEnd < end && *formats[runEnd] == *formats[i]) {
                ++runEnd;
            }
            out +=
                Run(std::u16string_view(units).substr(i, runEnd - i), *formats[i], first, version);
            i = runEnd;
        }
        out += "</FONT>";
        out += first.bullet.value_or(false) ? "</LI>" : "</P>";
        if (!block.empty()) {
            out += "</TEXTFORMAT>";
        }
        // Steps over the line break. For "a\rb" the paragraphs start at 0 and 2, and the next
        // start, 4, is past the 3 units.
        start = end + 1;
        if (start >= units.size()) {
            break;  // a final line break starts no paragraph
        }
    }
    return out;
}

}  // namespace script
