/*
 * Checks how field text, as HTML or plain, becomes paragraphs of styled runs, and how the bytes of
 * a movie's strings are decoded. Expected values are built from a base style plus the one change a
 * tag makes, then compared whole with the parser's result, so a stray run or a wrong format fails
 * as well as wrong text. Sizes and distances are in twips, twenty to a pixel, while the markup
 * gives pixels.
 */
#include <gtest/gtest.h>

#include "stage/text/HtmlText.h"

namespace stage {
namespace {

using Align = swf::TextAlign;
using Runs = std::vector<StyledRun>;

TextStyle Base() {
    TextStyle style;
    style.size = 240;
    return style;
}

// Copies the base style and applies one change, so an expectation names only what differs from the
// text around it.
TextStyle Styled(auto change) {
    TextStyle style = Base();
    change(style);
    return style;
}

TextParagraph P(Align align, Runs runs, ParagraphFormat format = {}) {
    return TextParagraph{align, format, std::move(runs)};
}

TEST(HtmlText, TheSubsetFieldsUseBecomesParagraphsOfStyledRuns) {
    const TextStyle base = Base();
    const TextStyle bold = Styled([](TextStyle& s) { s.bold = true; });
    const TextStyle boldItalic = Styled([](TextStyle& s) { s.bold = s.italic = true; });
    const TextStyle red = Styled([](TextStyle& s) { s.color = swf::Rgba{255, 0, 0, 255}; });
    const TextStyle big = Styled([](TextStyle& s) {
        s.size = 400;
        s.face = "Arial";
    });
    // A relative size adds to the size in force: 240 + 2 * 20 = 280.
    const TextStyle bigger = Styled([](TextStyle& s) { s.size = 280; });
    const TextStyle spaced = Styled([](TextStyle& s) { s.letterSpacing = 30; });
    ParagraphFormat leading;
    leading.leading = 40;
    ParagraphFormat block;
    block.indent = 100;
    // The left margin and the block indent add up: (1 + 2) * 20 = 60.
    block.leftMargin = 60;
    struct Case {
        const char* name;
        std::u32string html;
        std::vector<TextParagraph> expected;
    };
    // An unknown entity stays as written, while an unfinished tag is dropped with what follows it.
    // Empty input still gives one paragraph, without runs. A format ends with its textformat tag,
    // so the paragraph after it is back to the default.
    const Case cases[] = {
        {"plain", U"ab", {P(Align::Left, {{U"ab", base}})}},
        {"paragraphs with alignment",
         U"<p align=\"right\">a</p><P ALIGN='center'>b</P>",
         {P(Align::Right, {{U"a", base}}), P(Align::Center, {{U"b", base}})}},
        {"a break keeps the alignment",
         U"<p align=\"right\">a<br/>b</p>",
         {P(Align::Right, {{U"a", base}}), P(Align::Right, {{U"b", base}})}},
        {"nested styles",
         U"a<b>b<i>c</i></b>d",
         {P(Align::Left, {{U"a", base}, {U"b", bold}, {U"c", boldItalic}, {U"d", base}})}},
        {"font attributes",
         U"<font face=\"Arial\" size=\"20\">a</font><font color=\"#FF0000\">b</font>",
         {P(Align::Left, {{U"a", big}, {U"b", red}})}},
        {"relative size", U"<font size=\"+2\">a</font>", {P(Align::Left, {{U"a", bigger}})}},
        {"letter spacing in pixels",
         U"<font letterSpacing=\"1.5\">a</font>",
         {P(Align::Left, {{U"a", spaced}})}},
        {"a bad colour keeps the colour in force",
         U"<font color=\"red\">a</font>",
         {P(Align::Left, {{U"a", base}})}},
        {"entities",
         U"&lt;&amp;&gt;&#65;&#x42;&nbsp;&bogus;",
         {P(Align::Left, {{U"<&>AB\u00A0&bogus;", base}})}},
        {"textformat as authoring tools write it",
         U"<TEXTFORMAT LEADING=\"2\"><P ALIGN=\"LEFT\">a</P></TEXTFORMAT><P>b</P>",
         {P(Align::Left, {{U"a", base}}, leading), P(Align::Left, {{U"b", base}})}},
        {"indent and block indent",
         U"<textformat indent=\"5\" leftmargin=\"1\" blockindent=\"2\">a</textformat>",
         {P(Align::Left, {{U"a", base}}, block)}},
        {"unknown tags are dropped, their text kept",
         U"<li><u>a</u></li>",
         {P(Align::Left, {{U"a", base}})}},
        {"a close without an open is ignored",
         U"</b>a</font></textformat>",
         {P(Align::Left, {{U"a", base}})}},
        {"a tag never closed ends the text", U"a<font", {P(Align::Left, {{U"a", base}})}},
        {"empty", U"", {P(Align::Left, {})}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlParagraphs(c.html, base, Align::Left), c.expected) << c.name;
    }
}

TEST(HtmlText, PlainTextBreaksAtEachKindOfLineEnd) {
    const TextStyle base = Base();
    const std::vector<TextParagraph> expected = {
        P(Align::Center, {{U"a", base}}), P(Align::Center, {{U"b", base}}), P(Align::Center, {}),
        P(Align::Center, {{U"c", base}})};
    // A carriage return with its line feed is one break; counting them apart would give five
    // paragraphs.
    EXPECT_EQ(PlainParagraphs(U"a\r\nb\r\nc", base, Align::Center).size(), 3u);
    // Two line feeds in a row are two breaks, which leaves an empty paragraph between b and c.
    EXPECT_EQ(PlainParagraphs(U"a\rb\n\nc", base, Align::Center), expected);
}

TEST(HtmlText, OldMoviesAreLatin1) {
    // Each byte becomes one character, so C3 A9 gives two.
    EXPECT_EQ(DecodeText("\xE9t\xC3\xA9", false), U"\u00E9t\u00C3\u00A9");
    // As UTF-8, C3 A9 is one character. E9 before a t is not valid there, so substr skips its
    // result and only the rest is compared.
    EXPECT_EQ(DecodeText("\xE9t\xC3\xA9", true).substr(1), U"t\u00E9");
}

}  // namespace
}  // namespace stage
