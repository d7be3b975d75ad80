#include <gtest/gtest.h>

#include "stage/read/SwfReader.h"
#include "stage/text/TextLayout.h"
#include "tests/stage/SwfTextBytes.h"

namespace stage {
namespace {

// Boxes at 20 pixels: A is 20 pixels wide, a space 5; lines are 20 pixels high and 5 apart.
const std::vector<TestGlyph> kGlyphs = {
    {'A', 1024, 1024, 1024}, {'B', 512, 512, 512}, {' ', 0, 0, 256}};

TEST(EditText, MeasuresWhatItLaysOut) {
    struct Case {
        const char* name;
        std::u32string text;
        swf::TextAlign align = swf::TextAlign::Left;
        bool bullet = false;
        double width;  // pixels
        double height;
        double breakSize = 0;  // twips: the line break ending each paragraph, 0 for none
    };
    // 60 pixels wide: 56 for the text inside the gutters, so "A A A" wraps after "A A ".
    const Case cases[] = {
        {"one line counts its leading", U"A A", swf::TextAlign::Left, false, 45, 25},
        {"the leading below the last line does not count", U"A\rA", swf::TextAlign::Left, false, 20,
         45},
        {"an empty line is as high as the field's font", U"A\r\rA", swf::TextAlign::Left, false, 20,
         70},
        {"left-aligned lines count the space they wrapped at", U"A A A", swf::TextAlign::Left,
         false, 50, 45},
        {"other lines end at their last mark", U"A A A", swf::TextAlign::Right, false, 45, 45},
        {"a paragraph's own trailing spaces count", U"A ", swf::TextAlign::Center, false, 25, 25},
        {"a list item stands three sizes in", U"A A A", swf::TextAlign::Left, true, 50, 45},
        {"no text takes no room", U"", swf::TextAlign::Left, false, 0, 0},
        {"a line is as high as the larger break that ends it", U"A", swf::TextAlign::Left, false,
         20, 45, 800},
    };
    TestEditText tag;
    tag.bounds = {0, 1200, 0, 4000};
    tag.fontId = 1;
    tag.multiline = tag.wordWrap = true;
    tag.leading = 100;
    const SwfReadResult read = ReadSwf(Movie(
        {0, 2000, 0, 2000}, {DefineFont2(2, 1, "Boxes", kGlyphs), DefineEditText(5, tag), End()}));
    ASSERT_TRUE(read.Ok()) << read.error.message;
    swf::EditText field = *read.movie->editTexts.at(5);
    const TextFaces faces(*read.movie);
    for (const Case& c : cases) {
        // A list item's field is wider by its 60-pixel indent: it wraps where the others do.
        field.bounds.xMax = c.bullet ? 2400 : 1200;
        TextStyle style;
        style.size = 400;
        std::vector<TextParagraph> paragraphs = PlainParagraphs(c.text, style, c.align);
        for (TextParagraph& p : paragraphs) {
            p.format.bullet = c.bullet;
            if (c.breakSize > 0) {
                p.format.breakStyle = style;
                p.format.breakStyle->size = c.breakSize;
            }
        }
        const TextExtent extent = MeasureEditText(field, paragraphs, faces);
        EXPECT_DOUBLE_EQ(extent.width, c.width * 20) << c.name;
        EXPECT_DOUBLE_EQ(extent.height, c.height * 20) << c.name;
    }
}

}  // namespace
}  // namespace stage
