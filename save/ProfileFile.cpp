#include "save/ProfileFile.h"

#include <algorithm>

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A carriage return counts as a blank, so a line reads the same whether or
// not a line feed follows it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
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

std::string_view Value(std::string_view line) {
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value.substr(0, ProfileFile::kMaxValueLength);
}

}  // namespace

ProfileFile::ProfileFile(std::string_view text, std::string_view newFileLineEnd)
    : newline_(newFileLineEnd) {
    if (text.starts_with(kByteOrderMark)) {
        byteOrderMark_ = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
    }
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos) {
            lines_.push_back({std::string(text), ""});
            break;
        }
        const bool crlf = newline > 0 && text[newline - 1] == '\r';
        const std::size_t length = crlf ? newline - 1 : newline;
        lines_.push_back({std::string(text.substr(0, length)), crlf ? "\r\n" : "\n"});
        text.remove_prefix(newline + 1);
    }
    if (!lines_.empty() && !lines_.front().ending.empty()) {
        newline_ = lines_.front().ending;
    }
}

std::size_t ProfileFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::optional<std::string_view> name = SectionName(lines_[i].text);
        if (name && SameName(*name, section)) {
            return i;
        }
    }
    return kNone;
}

std::size_t ProfileFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !SectionName(lines_[i].text)) {
        ++i;
    }
    return i;
}

std::size_t ProfileFile::FindKey(std::size_t header, std::string_view key) const {
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const std::optional<std::string_view> name = KeyName(lines_[i].text);
        if (name && SameName(*name, key)) {
            return i;
        }
    }
    return kNone;
}

void ProfileFile::EndLine(std::size_t index) {
    if (lines_[index].ending.empty()) {
        lines_[index].ending = newline_;
    }
}

std::optional<std::string> ProfileFile::ReadString(std::string_view section,
                                                   std::string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == kNone) {
        return std::nullopt;
    }
    const std::size_t line = FindKey(header, key);
    if (line == kNone) {
        return std::nullopt;
    }
    return std::string(Value(lines_[line].text));
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    std::string text(key);
    text.append("=").append(value);
    const std::size_t header = FindSection(section);
    if (header == kNone) {
        if (!lines_.empty()) {
            EndLine(lines_.size() - 1);
            if (!Trim(lines_.back().text).empty()) {
                lines_.push_back({"", newline_});
            }
        }
        std::string headerText = "[";
        headerText.append(section).append("]");
        lines_.push_back({std::move(headerText), newline_});
        lines_.push_back({std::move(text), newline_});
        return;
    }
    const std::size_t line = FindKey(header, key);
    if (line != kNone) {
        lines_[line].text = std::move(text);
        return;
    }
    std::size_t after = SectionEnd(header) - 1;
    while (after > header && Trim(lines_[after].text).empty()) {
        --after;
    }
    EndLine(after);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1),
                  {std::move(text), newline_});
}

std::string ProfileFile::Text() const {
    std::string text = byteOrderMark_;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.ending;
    }
    return text;
}
