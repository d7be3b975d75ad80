/*
 * Tests the character formats of text fields without a script machine: first the list of spans,
 * then the reading and writing of HTML. Spans are lengths that follow one another over the text;
 * FitSpans matches them to its length, ApplyToRange changes a stretch and FormatOfRange sums one
 * up. Ranges count characters from 0 and leave out their end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/script/TextHtml.h"

namespace script {
namespace {

TextFormat Sized(double size) {
    TextFormat f = DefaultTextFormat();
    f.size = size;
    return f;
}

TEST(TextFormats, RangesSplitMergeAndShareTheirValues) {
    std::vector<FormatSpan> spans;
    // An empty list gets one span of six characters in the given format.
    FitSpans(spans, 6, Sized(12));
    TextFormat big;
    // Only size and bold are set; values left unset, such as the font, do not touch the text they
    // are applied to.
    big.size = 20;
    big.bold = true;
    ApplyToRange(spans, 2, 4, big);
    // Lengths 2, 2 and 2: the range 2 to 4 cuts the single span twice.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[1].length, 2u);
    EXPECT_EQ(spans[1].format.size, 20);
    // A range over both formats keeps what they share and leaves the rest unset.
    const TextFormat mixed = FormatOfRange(spans, 1, 3);
    // Characters 1 and 2 have sizes 12 and 20, and differ in bold as well.
    EXPECT_FALSE(mixed.size.has_value());
    EXPECT_FALSE(mixed.bold.has_value());
    EXPECT_EQ(mixed.font, "Times New Roman");
    // An empty range is the format of the character at its start; past the end, the last.
    EXPECT_EQ(FormatOfRange(spans, 2, 2).size, 20);
    EXPECT_EQ(FormatOfRange(spans, 6, 6).size, 12);
    // Undone, the neighbours are one span again; the text grown, the last format grows.
    TextFormat back;
    back.size = 12;
    back.bold = false;
    ApplyToRange(spans, 0, 6, back);
    // Size 30 goes unused because a span already exists: it grows from 6 to 8 and keeps size 12.
    FitSpans(spans, 8, Sized(30));
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].length, 8u);
    EXPECT_EQ(spans[0].format.size, 12);
}

TEST(TextFormats, AFieldHoldsABoundedNumberOfFormats) {
    // Making each second character bold would need as many spans as there are characters, more
    // than twice the limit.
    const std::size_t length = 2 * kMaxFormatSpans + 10;
    std::vector<FormatSpan> spans;
    FitSpans(spans, length, Sized(12));
    TextFormat bold;
    bold.bold = true;
    for (std::size_t i = 0; i < length; i += 2) {
        ApplyToRange(spans, i, i + 1, bold);
    }
    EXPECT_LE(spans.size(), kMaxFormatSpans);
    std::string html;
    for (std::size_t i = 0; i < kMaxFormatSpans; ++i) {
        // Each round adds two characters of different format. The text must come through whole;
        // only the spans are limited.
        html += "<b>a</b>b";
    }
    const FormattedText read = ParseHtmlText(html, DefaultTextFormat(), true, 8);
    EXPECT_EQ(read.text.size(), 2 * kMaxFormatSpans);
    EXPECT_LE(read.spans.size(), kMaxFormatSpans);
}

TEST(TextFormats, HtmlIsReadFromTheNewFormatAndWrittenAsFlashWritesIt) {
    struct Case {
        const char* name;
        std::string html;
        bool multiline;
        std::string text;
        std::string written;
    };
    // The outermost FONT spells out the default values, so the expected strings share it.
    const std::string font =
        "<FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" "
        "KERNING=\"0\">";
    // A size of "+8" adds to the 12 around it and gives 20, and the inner FONT names only what
    // differs from the outer one. Paragraphs are parted by "\r" in the text. The list item keeps
    // its "\r" at the end, yet no empty paragraph is written after it.
    const Case cases[] = {
        {"plain text", "a&lt;b", true, "a<b", "<P ALIGN=\"LEFT\">" + font + "a&lt;b</FONT></P>"},
        {"paragraphs and breaks", "<p align=\"right\">a</p><p>b<br>c</p>", true, "a\rb\rc",
         "<P ALIGN=\"RIGHT\">" + font + "a</FONT></P><P ALIGN=\"LEFT\">" + font +
             "b</FONT></P><P ALIGN=\"LEFT\">" + font + "c</FONT></P>"},
        {"a field of one line breaks no paragraph", "<p>a</p><p>b<br>c</p>", false, "abc",
         "<P ALIGN=\"LEFT\">" + font + "abc</FONT></P>"},
        {"fonts nest with the values that differ",
         "a<font size=\"+8\" color=\"#ff0000\"><b>b</b></font>", true, "ab",
         "<P ALIGN=\"LEFT\">" + font +
             "a<FONT SIZE=\"20\" COLOR=\"#FF0000\"><B>b</B></FONT></FONT></P>"},
        {"paragraph values go in a TEXTFORMAT",
         "<textformat leading=\"2\" indent=\"3\">a</textformat>", true, "a",
         "<TEXTFORMAT INDENT=\"3\" LEADING=\"2\"><P ALIGN=\"LEFT\">" + font +
             "a</FONT></P></TEXTFORMAT>"},
        {"a list item ends its paragraph", "<li>a</li>", true, "a\r",
         "<LI>" + font + "a</FONT></LI>"},
        {"an empty text is an empty paragraph", "", true, "",
         "<P ALIGN=\"LEFT\">" + font + "</FONT></P>"},
    };
    for (const Case& c : cases) {
        const FormattedText read = ParseHtmlText(c.html, DefaultTextFormat(), c.multiline, 8);
        EXPECT_EQ(read.text, c.text) << c.name;
        // Writes from the text and spans just read, so a mistake in reading shows up here too.
        EXPECT_EQ(WriteHtmlText(read.text, read.spans, DefaultTextFormat(), 8), c.written)
            << c.name;
    }
}

}  // namespace
}  // namespace script
