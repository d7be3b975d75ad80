#pragma once

#include <optional>
#include <string>
#include <string_view>

// An INI text in memory, read and changed as the platform's profile functions
// do: "[section]" header lines, "key=value" lines, names compared without
// regard to ASCII case, the first matching section and key win, a value loses
// its surrounding spaces and tabs and one pair of enclosing quotes and is cut
// to 2047 characters. A line ends at a CR, an LF or a CR LF, so files from
// any editor read alike. Writing changes only the one line it must; every
// other byte stays as it was, and a new line takes the line end of the line
// above it (a last line without one gets the file's first line end; a file
// that has none gets newFileLineEnd). A UTF-8 byte-order mark at the start,
// as some editors write it, belongs to no line and stays in front.
//
// The text is kept as one string and searched afresh on each call, so the
// object holds little more than the file itself.
class ProfileFile {
public:
    explicit ProfileFile(std::string text, std::string_view newFileLineEnd = "\n");

    // The value, or nothing when the section or key is missing.
    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;

    // Replaces the key's line, adds the key after the last non-blank line of
    // its section, or adds the section (after a blank line) at the end.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    const std::string& Text() const { return text_; }

    static constexpr std::size_t kMaxValueLength = 2047;

private:
    // A line of text_: [begin, end) is its text and [end, next) its line end,
    // empty only for a last line without one.
    struct Line {
        std::size_t begin;
        std::size_t end;
        std::size_t next;
    };

    Line LineAt(std::size_t begin) const;
    Line LastLine() const;
    std::string_view TextOf(const Line& line) const;
    std::string_view EndingOf(const Line& line) const;
    std::string NewLineAfter(const Line& line) const;
    std::optional<Line> FindSection(std::string_view section) const;
    std::size_t SectionEnd(const Line& header) const;
    std::optional<Line> FindKey(const Line& header, std::string_view key) const;

    std::string text_;
    std::string_view newFileLineEnd_;
    std::size_t start_ = 0;  // where the first line begins, after a byte-order mark
};
