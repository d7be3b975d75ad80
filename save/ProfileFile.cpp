/*
 * Reads and edits text made of "[section]" headers and "key=value" lines, held as one string in
 * memory. Lines are found afresh on each call as offsets into that string, so there is no index to
 * keep up to date. A lookup goes from FindSection to FindKey, and WriteString uses the same path
 * before it changes only what it must, leaving other lines and their line ends as they were.
 * Nothing here touches the disk.
 */
#include "save/ProfileFile.h"

#include <algorithm>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only A to Z are folded, whatever the locale; other bytes, such as those of UTF-8 letters, must
// match exactly.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The name of a "[name]" header line; a header without "]" runs to the line's end.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    // Text after the "]" is ignored: "[ Main ] x" gives "Main".
    line.remove_prefix(1);
    return Trim(line.substr(0, line.find(']')));
}

std::optional<std::string_view> KeyName(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(line.substr(0, equals));
}

// Splits at the first "=", so the value may contain more of them. One pair of matching quotes is
// removed after trimming, which keeps blanks inside them, and the length limit applies to what is
// left.
std::string_view Value(std::string_view line) {
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value.substr(0, ProfileFile::kMaxValueLength);
}

}  // namespace

// The byte order mark stays in the text and is only skipped through start_. That is computed from
// text_, as the parameter has been moved from by then, so text_ must be declared before start_.
ProfileFile::ProfileFile(std::string text, std::string_view newFileLineEnd)
    : text_(std::move(text)),
      newFileLineEnd_(newFileLineEnd),
      start_(text_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

// Takes CR LF, a lone CR or a lone LF as one line end: "a\r\nb" from 0 gives begin 0, end 1 and
// next 3. At the end of the text all three equal its size, which is what stops the loops over
// lines.
ProfileFile::Line ProfileFile::LineAt(std::size_t begin) const {
    const auto textEnd =
        std::find_if(text_.begin() + static_cast<std::ptrdiff_t>(begin), text_.end(), IsLineEnd);
    const std::size_t end = static_cast<std::size_t>(textEnd - text_.begin());
    std::size_t next = end;
    if (next < text_.size() && text_[next] == '\r') {
        ++next;
    }
    if (next < text_.size() && text_[next] == '\n') {
        ++next;
    }
    return {begin, end, next};
}

// Text that ends in a line end has no extra empty line after it: for "a\n" this is the line "a".
ProfileFile::Line ProfileFile::LastLine() const {
    Line line = LineAt(start_);
    while (line.next < text_.size()) {
        line = LineAt(line.next);
    }
    return line;
}

// The view points into text_ and is invalid once that is changed.
std::string_view ProfileFile::TextOf(const Line& line) const {
    return std::string_view(text_).substr(line.begin, line.end - line.begin);
}

std::string_view ProfileFile::EndingOf(const Line& line) const {
    return std::string_view(text_).substr(line.end, line.next - line.end);
}

// The line end for a line added after this one: its own, so the two can never
// run together into one CR LF, or for a last line without one the file's first.
std::string ProfileFile::NewLineAfter(const Line& line) const {
    std::string_view ending = EndingOf(line);
    if (ending.empty()) {
        ending = EndingOf(LineAt(start_));
    }
    return std::string(ending.empty() ? newFileLineEnd_ : ending);
}

// The first section of that name wins; a later one with the same name is not looked at.
std::optional<ProfileFile::Line> ProfileFile::FindSection(std::string_view section) const {
    for (Line line = LineAt(start_); line.begin < text_.size(); line = LineAt(line.next)) {
        const std::optional<std::string_view> name = SectionName(TextOf(line));
        if (name && SameName(*name, section)) {
            return line;
        }
    }
    return std::nullopt;
}

// Where the line after the section's last line begins.
std::size_t ProfileFile::SectionEnd(const Line& header) const {
    Line line = LineAt(header.next);
    while (line.begin < text_.size() && !SectionName(TextOf(line))) {
        line = LineAt(line.next);
    }
    return line.begin;
}

std::optional<ProfileFile::Line> ProfileFile::FindKey(const Line& header,
                                                      std::string_view key) const {
    // Stops the search at the next header, so a key of the same name in another section is not
    // found.
    const std::size_t end = SectionEnd(header);
    for (Line line = LineAt(header.next); line.begin < end; line = LineAt(line.next)) {
        const std::optional<std::string_view> name = KeyName(TextOf(line));
        if (name && SameName(*name, key)) {
            return line;
        }
    }
    return std::nullopt;
}

// An absent section or key gives nothing, while a key with nothing after its "=" gives an empty
// string, so callers can tell them apart.
std::optional<std::string> ProfileFile::ReadString(std::string_view section,
                                                   std::string_view key) const {
    const std::optional<Line> header = FindSection(section);
    if (!header) {
        return std::nullopt;
    }
    const std::optional<Line> line = FindKey(*header, key);
    if (!line) {
        return std::nullopt;
    }
    return std::string(Value(TextOf(*line)));
}

// Three cases: a missing section is appended with the key, an existing key has its line replaced,
// and a new key is inserted into its section.
void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    std::string text(key);
    text.append("=").append(value);
    const std::optional<Line> header = FindSection(section);
    if (!header) {
        std::string added;
        std::string newline(newFileLineEnd_);
        // Text that is empty or only a byte order mark needs nothing before the header. Otherwise
        // an unfinished last line is ended and a blank line added unless there is one: "[a]\nk=1"
        // becomes "[a]\nk=1\n\n[b]\nx=2\n".
        if (start_ < text_.size()) {
            const Line last = LastLine();
            newline = NewLineAfter(last);
            if (EndingOf(last).empty()) {
                added += newline;
            }
            if (!Trim(TextOf(last)).empty()) {
                added += newline;
            }
        }
        added.append("[").append(section).append("]").append(newline);
        added.append(text).append(newline);
        text_ += added;
        return;
    }
    if (const std::optional<Line> line = FindKey(*header, key)) {
        // Only the part before the line end is replaced, so the line keeps its own ending.
        // Indentation and blanks around the old "=" are not kept.
        text_.replace(line->begin, line->end - line->begin, text);
        return;
    }
    const std::size_t end = SectionEnd(*header);
    // The new key goes after the section's last line that is not blank, so blank lines before the
    // next header stay there. It starts from the header for a section with no such line.
    Line after = *header;
    for (Line line = LineAt(header->next); line.begin < end; line = LineAt(line.next)) {
        if (!Trim(TextOf(line)).empty()) {
            after = line;
        }
    }
    const std::string newline = NewLineAfter(after);
    // Only the last line of the text can lack an ending; without this the new key would be joined
    // onto it.
    std::string added = EndingOf(after).empty() ? newline : "";
    added.append(text).append(newline);
    text_.insert(after.next, added);
}
