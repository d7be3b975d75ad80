#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An INI text in memory, read and changed as the platform's profile functions
// do: "[section]" header lines, "key=value" lines, names compared without
// regard to ASCII case, the first matching section and key win, a value loses
// its surrounding blanks (spaces, tabs, carriage returns) and one pair of enclosing quotes and is
// cut to 2047 characters. Writing changes only the one line it must; every other line keeps its
// bytes and its line end, and new lines use the file's own line end
// (newFileLineEnd for a file that has none yet). A UTF-8 byte-order mark at the start,
// as some editors write it, belongs to no line and is written back in front.
class ProfileFile {
public:
    explicit ProfileFile(std::string_view text, std::string_view newFileLineEnd = "\n");

    // The value, or nothing when the section or key is missing.
    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;

    // Replaces the key's line, adds the key at the end of its section, or adds
    // the section (after a blank line) at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;

    static constexpr std::size_t kMaxValueLength = 2047;

private:
    struct Line {
        std::string text;
        std::string ending;  // "\r\n", "\n", or empty for a last line without one
    };

    std::size_t FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;
    void EndLine(std::size_t index);

    std::vector<Line> lines_;
    std::string newline_;
    std::string byteOrderMark_;  // the mark, or empty
};
