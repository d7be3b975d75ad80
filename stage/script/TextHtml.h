#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stage/script/TextFormat.h"

namespace script {

// A field's text with the formats of its units; paragraphs end with "\r".
struct FormattedText {
    std::string text;
    std::vector<FormatSpan> spans;
};

// Reads htmlText as Flash does: <p align>, <li>, <br>, <font face size color letterspacing
// kerning>, <b>, <i>, <u>, <a href target>, <textformat leftmargin rightmargin indent
// blockindent leading tabstops> and the usual entities, from `base` on. Other tags are dropped
// and their text kept. A field of one line breaks no paragraphs.
FormattedText ParseHtmlText(std::string_view html, const TextFormat& base, bool multiline,
                            int version);

// The text as Flash writes htmlText back: per paragraph a <TEXTFORMAT> when it has margins,
// indents, leading or tab stops, a <P ALIGN> (or <LI>) and <FONT> with every font value.
// `fallback` is the format of an empty text.
std::string WriteHtmlText(std::string_view text, const std::vector<FormatSpan>& spans,
                          const TextFormat& fallback, int version);

}  // namespace script
