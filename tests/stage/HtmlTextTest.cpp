/*
 * Checks how field text turns into paragraphs of styled runs, from HTML and from plain text, and
 * how raw bytes become characters. Expected styles are small changes to one shared base style,
 * which is also passed in as the default, so a run without markup must come back with exactly that
 * base. Results are compared whole, so run boundaries and alignment count as much as the text.
 */
#include <gtest/gtest.h>

#include "stage/HtmlText.h"

namespace stage {
namespace {

using Align = swf::TextAlign;

const TextStyle kBase{"", 240, swf::Rgba{0, 0, 0, 255}, false, false};

// Changes a copy, so the shared base stays as it is for the other cases.
TextStyle Styled(auto change) {
    TextStyle style = kBase;
    change(style);
    return style;
}

TEST(HtmlText, TheSubsetFieldsUseBecomesParagraphsOfStyledRuns) {
    const TextStyle bold = Styled([](TextStyle& s) { s.bold = true; });
    const TextStyle boldItalic = Styled([](TextStyle& s) { s.bold = s.italic = true; });
    const TextStyle red = Styled([](TextStyle& s) { s.color = swf::Rgba{255, 0, 0, 255}; });
    // Sizes are stored at twenty to the HTML unit, so size 20 becomes 400.
    const TextStyle big = Styled([](TextStyle& s) {
        s.size = 400;
        s.face = "Arial";
    });
    // A signed size adds to the one in force: 240 + 2 * 20 = 280.
    const TextStyle bigger = Styled([](TextStyle& s) { s.size = 280; });
    struct Case {
        const char* name;
        std::u32string html;
        std::vector<TextParagraph> expected;
    };
    const Case cases[] = {
        {"plain", U"ab", {{Align::Left, {{U"ab", kBase}}}}},
        {"paragraphs with alignment",
         U"<p align=\"right\">a</p><P ALIGN='center'>b</P>",
         {{Align::Right, {{U"a", kBase}}}, {Align::Center, {{U"b", kBase}}}}},
        {"a break keeps the alignment",
         U"<p align=\"right\">a<br/>b</p>",
         {{Align::Right, {{U"a", kBase}}}, {Align::Right, {{U"b", kBase}}}}},
        {"nested styles",
         U"a<b>b<i>c</i></b>d",
         {{Align::Left, {{U"a", kBase}, {U"b", bold}, {U"c", boldItalic}, {U"d", kBase}}}}},
        {"font attributes",
         U"<font face=\"Arial\" size=\"20\">a</font><font color=\"#FF0000\">b</font>",
         {{Align::Left, {{U"a", big}, {U"b", red}}}}},
        {"relative size", U"<font size=\"+2\">a</font>", {{Align::Left, {{U"a", bigger}}}}},
        {"a bad colour keeps the colour in force",
         U"<font color=\"red\">a</font>",
         {{Align::Left, {{U"a", kBase}}}}},
        {"entities",
         U"&lt;&amp;&gt;&#65;&#x42;&nbsp;&bogus;",
         {{Align::Left, {{U"<&>AB\u00A0&bogus;", kBase}}}}},
        {"unknown tags are dropped, their text kept",
         U"<textformat leading=\"2\"><u>a</u></textformat>",
         {{Align::Left, {{U"a", kBase}}}}},
        {"a close without an open is ignored", U"</b>a</font>", {{Align::Left, {{U"a", kBase}}}}},
        {"a tag never closed ends the text", U"a<font", {{Align::Left, {{U"a", kBase}}}}},
        {"empty", U"", {{Align::Left, {}}}},
    };
    // The name tells which row failed, as EXPECT_EQ lets the loop go on.
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlParagraphs(c.html, kBase, Align::Left), c.expected) << c.name;
    }
}

TEST(HtmlText, PlainTextBreaksAtEachKindOfLineEnd) {
    // CR ends "a", the first LF ends "b", and the second ends an empty paragraph that has no runs
    // but keeps its alignment.
    const std::vector<TextParagraph> expected = {{Align::Center, {{U"a", kBase}}},
                                                 {Align::Center, {{U"b", kBase}}},
                                                 {Align::Center, {}},
                                                 {Align::Center, {{U"c", kBase}}}};
    // CR LF must count as one break; taken apart, the pair would give five paragraphs instead of
    // three.
    EXPECT_EQ(PlainParagraphs(U"a\r\nb\r\nc", kBase, Align::Center).size(), 3u);
    EXPECT_EQ(PlainParagraphs(U"a\rb\n\nc", kBase, Align::Center), expected);
}

TEST(HtmlText, OldMoviesAreLatin1) {
    // Without UTF-8 each byte is one character, so C3 A9 stays two. With it they join into one;
    // the lone E9 is malformed there, and substr(1) skips the single character it yields.
    EXPECT_EQ(DecodeText("\xE9t\xC3\xA9", false), U"\u00E9t\u00C3\u00A9");
    EXPECT_EQ(DecodeText("\xE9t\xC3\xA9", true).substr(1), U"t\u00E9");
}

}  // namespace
}  // namespace stage
