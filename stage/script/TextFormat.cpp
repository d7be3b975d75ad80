/*
 * Keeps a text's formats as spans laid end to end, where a span starts at the sum of the lengths
 * before it. FormatOfRange folds the spans a range touches into one format with KeepCommon, and
 * ApplyToRange cuts spans at the range's ends and runs Apply on the pieces inside. Both
 * list-changing functions pass their result through Merge. FitSpans is what brings a list back in
 * step with a text whose length has changed.
 */
#include "stage/script/TextFormat.h"

#include <algorithm>

namespace script {

namespace {

// Calls `f` with each value of `a` and the same value of `b`.
template <class F>
void EachValue(TextFormat& a, const TextFormat& b, F f) {
    // Every value of TextFormat needs its line here: one left out would be skipped by both Apply
    // and KeepCommon, while operator== would still compare it.
    f(a.font, b.font);
    f(a.size, b.size);
    f(a.color, b.color);
    f(a.bold, b.bold);
    f(a.italic, b.italic);
    f(a.underline, b.underline);
    f(a.url, b.url);
    f(a.target, b.target);
    f(a.align, b.align);
    f(a.leftMargin, b.leftMargin);
    f(a.rightMargin, b.rightMargin);
    f(a.indent, b.indent);
    f(a.leading, b.leading);
    f(a.blockIndent, b.blockIndent);
    f(a.bullet, b.bullet);
    f(a.kerning, b.kerning);
    f(a.letterSpacing, b.letterSpacing);
    f(a.tabStops, b.tabStops);
}

// Drops empty spans and joins equal neighbours. Lengths 2 in A, 0 in B and 3 in A become one span
// of 5 in A, since the empty one is skipped before the last is compared.
void Merge(std::vector<FormatSpan>& spans) {
    std::vector<FormatSpan> merged;
    for (FormatSpan& span : spans) {
        if (span.length == 0) {
            continue;
        }
        if (!merged.empty() && merged.back().format == span.format) {
            merged.back().length += span.length;
        } else {
            merged.push_back(std::move(span));
        }
    }
    spans = std::move(merged);
}

}  // namespace

void TextFormat::Apply(const TextFormat& set) {
    EachValue(*this, set, [](auto& mine, const auto& theirs) {
        if (theirs) {
            mine = theirs;
        }
    });
}

void TextFormat::KeepCommon(const TextFormat& other) {
    EachValue(*this, other, [](auto& mine, const auto& theirs) {
        if (mine != theirs) {
            mine.reset();
        }
    });
}

TextFormat DefaultTextFormat() {
    TextFormat f;
    f.font = "Times New Roman";
    f.size = 12;
    f.color = 0;
    f.bold = f.italic = f.underline = f.bullet = f.kerning = false;
    f.url = f.target = "";
    f.align = "left";
    f.leftMargin = f.rightMargin = f.indent = f.leading = f.blockIndent = f.letterSpacing = 0;
    f.tabStops = std::vector<double>{};
    return f;
}

void FitSpans(std::vector<FormatSpan>& spans, std::size_t length, const TextFormat& fallback) {
    std::size_t covered = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (covered + spans[i].length >= length) {
            // Each earlier span ended short of length, so this can't wrap. Lengths 4 and 5 fitted
            // to 6 become 4 and 2; a length of 0 leaves an empty list after Merge.
            spans[i].length = length - covered;
            spans.resize(i + 1);
            Merge(spans);
            return;
        }
        covered += spans[i].length;
    }
    if (covered < length) {
        if (spans.empty()) {
            spans.push_back({0, fallback});
        }
        spans.back().length += length - covered;
    }
    Merge(spans);
}

TextFormat FormatOfRange(const std::vector<FormatSpan>& spans, std::size_t begin, std::size_t end) {
    std::optional<TextFormat> common;
    std::size_t at = 0;
    for (const FormatSpan& span : spans) {
        const std::size_t spanEnd = at + span.length;
        // An empty range at a boundary belongs to the span that starts there: with lengths 3 and
        // 2, position 3 reads the second span.
        const bool touches =
            begin == end ? begin >= at && begin < spanEnd : spanEnd > begin && at < end;
        if (touches) {
            if (common) {
                common->KeepCommon(span.format);
            } else {
                common = span.format;
            }
        }
        at = spanEnd;
    }
    if (!common && !spans.empty() && begin >= at) {
        common = spans.back().format;  // at the very end: the last character's format
    }
    return common.value_or(TextFormat{});
}

void ApplyToRange(std::vector<FormatSpan>& spans, std::size_t begin, std::size_t end,
                  const TextFormat& set) {
    std::size_t at = 0;
    std::size_t first = 0;
    while (first < spans.size() && at + spans[first].length <= begin) {
        at += spans[first].length;
        ++first;
    }
    // The spans the range touches, cut at its ends, with one neighbour each side to merge.
    std::vector<FormatSpan> middle;
    if (first > 0) {
        middle.push_back(spans[first - 1]);
    }
    std::size_t last = first;
    for (; last < spans.size() && at < end; ++last) {
        const FormatSpan& span = spans[last];
        const std::size_t spanEnd = at + span.length;
        const std::size_t from = std::max(begin, at);
        const std::size_t to = std::min(end, spanEnd);
        // A span of 10 with the range [2, 5) gives pieces of 2, 3 and 5. Where the range meets a
        // span's edge a piece is empty, and Merge removes it.
        middle.push_back({from - at, span.format});
        FormatSpan changed{to - from, span.format};
        changed.format.Apply(set);
        middle.push_back(std::move(changed));
        middle.push_back({spanEnd - to, span.format});
        at = spanEnd;
    }
    if (last == first) {
        return;
    }
    if (last < spans.size()) {
        middle.push_back(spans[last]);
    }
    Merge(middle);
    const std::size_t from = first > 0 ? first - 1 : first;
    const std::size_t to = std::min(last + 1, spans.size());
    // Until here only copies were changed, so a refusal leaves the caller's list whole.
    if (spans.size() - (to - from) + middle.size() > kMaxFormatSpans) {
        return;
    }
    spans.erase(spans.begin() + std::ptrdiff_t(from), spans.begin() + std::ptrdiff_t(to));
    spans.insert(spans.begin() + std::ptrdiff_t(from), std::make_move_iterator(middle.begin()),
                 std::make_move_iterator(middle.end()));
}

}  // namespace script
