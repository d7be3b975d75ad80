#pragma once

#include <optional>
#include <string>
#include <vector>

#include "swf/Records.h"
#include "swf/Text.h"

namespace stage {

// The text of a field split into paragraphs of runs in one style each.

struct TextStyle {
    std::string face;   // empty: the field's own font
    double size = 240;  // twips
    swf::Rgba color{0, 0, 0, 255};
    bool bold = false;
    bool italic = false;
    double letterSpacing = 0;  // twips added after each character
    bool operator==(const TextStyle&) const = default;
};

// What a <textformat> sets for its paragraphs, in twips; unset values are the field's own.
struct ParagraphFormat {
    std::optional<double> leading;
    std::optional<double> indent;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    bool bullet = false;  // a list item: its text stands right of a bullet
    // The style of the line break that ends the paragraph, which its last line is as high as.
    std::optional<TextStyle> breakStyle;
    bool operator==(const ParagraphFormat&) const = default;
};

struct StyledRun {
    std::u32string text;
    TextStyle style;
    bool operator==(const StyledRun&) const = default;
};

struct TextParagraph {
    swf::TextAlign align = swf::TextAlign::Left;
    ParagraphFormat format;
    std::vector<StyledRun> runs;
    bool operator==(const TextParagraph&) const = default;
};

// Decodes the field's bytes: UTF-8 from SWF 6 on, Latin-1 before.
std::u32string DecodeText(const std::string& bytes, bool utf8);

// Plain text: each line break (CR, LF or CR LF) starts a paragraph.
std::vector<TextParagraph> PlainParagraphs(const std::u32string& text, const TextStyle& base,
                                           swf::TextAlign align);

// The HTML subset text fields use: <p align>, <font face size color letterspacing>, <b>, <i>,
// <br>, <textformat leading indent leftmargin rightmargin blockindent> and the usual
// entities. Other tags are dropped with their markup; their text stays.
std::vector<TextParagraph> HtmlParagraphs(const std::u32string& html, const TextStyle& base,
                                          swf::TextAlign align);

}  // namespace stage
