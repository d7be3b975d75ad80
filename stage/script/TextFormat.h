#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace script {

// A text format as scripts see it: each value is set, or null when a range of text holds
// more than one value. Sizes and margins are in pixels.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<std::string> align;  // "left", "center", "right" or "justify"
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> leading;
    std::optional<double> blockIndent;
    std::optional<bool> bullet;
    std::optional<bool> kerning;
    std::optional<double> letterSpacing;
    std::optional<std::vector<double>> tabStops;

    // Takes every value that `set` sets.
    void Apply(const TextFormat& set);
    // Unsets every value that differs in `other`.
    void KeepCommon(const TextFormat& other);
    bool operator==(const TextFormat&) const = default;
};

// The format of a field made by a script: Times New Roman at 12 pixels, black, left.
TextFormat DefaultTextFormat();

// Formats a field's text holds at most: past these, new formats are refused, so that no
// movie makes a field's formats grow without bound.
inline constexpr std::size_t kMaxFormatSpans = 16384;

// A stretch of a field's text in one format, in string units.
struct FormatSpan {
    std::size_t length = 0;
    TextFormat format;
    bool operator==(const FormatSpan&) const = default;
};

// The spans of a text of `length` units: cut or grown at the end (in the last format, or
// `fallback` when there is none) so that they cover it exactly.
void FitSpans(std::vector<FormatSpan>& spans, std::size_t length, const TextFormat& fallback);

// The values the units [begin, end) share; the format at `begin` when the range is empty.
TextFormat FormatOfRange(const std::vector<FormatSpan>& spans, std::size_t begin, std::size_t end);

// Applies `set` to the units [begin, end); neighbours in equal formats become one span. Left
// as they were when that would make more than kMaxFormatSpans spans.
void ApplyToRange(std::vector<FormatSpan>& spans, std::size_t begin, std::size_t end,
                  const TextFormat& set);

}  // namespace script
