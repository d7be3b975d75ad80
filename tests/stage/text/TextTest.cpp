/*
 * Reads small movies with ReadSwf, draws them with MoviePlayback on a 100 by 100 image and looks
 * at the pixels. Most cases use a font of plain boxes, so the edges of each glyph can be worked
 * out by hand from run positions, gutters, margins and advances, and a few probes inside and
 * outside the boxes show where the text landed. Text drawn with a real device face has no such
 * simple edges, so there dark pixels are counted inside and outside a box around the expected
 * stem. The last test asks the device faces directly, without a movie.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "stage/play/MoviePlayback.h"
#include "stage/read/SwfReader.h"
#include "stage/text/DeviceFace.h"
#include "swf/Text.h"
#include "tests/stage/SwfScriptBytes.h"
#include "tests/stage/SwfTextBytes.h"

namespace stage {
namespace {

const swf::Rect kStage{0, 2000, 0, 2000};  // 100 x 100 pixels
// Boxes: A fills the em square, B a quarter of it; the space has no outline.
const std::vector<TestGlyph> kGlyphs = {
    {'A', 1024, 1024, 1024}, {'B', 512, 512, 512}, {' ', 0, 0, 256}};

// Colours here are RRGGBB; those given to runs and fields carry alpha as a fourth, lowest byte.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

struct Pixel {
    int x;
    int y;
    std::uint32_t rgb;
};

// Allows each channel to be off by 2, which absorbs rounding in blending; alpha is not compared.
bool Near(QRgb actual, std::uint32_t expected) {
    const int diffs[] = {qRed(actual) - int(expected >> 16 & 0xFF),
                         qGreen(actual) - int(expected >> 8 & 0xFF),
                         qBlue(actual) - int(expected & 0xFF)};
    return std::all_of(std::begin(diffs), std::end(diffs), [](int d) { return std::abs(d) <= 2; });
}

// Renders a new playback without stepping it, so the picture is the state it starts in. QImage
// leaves its pixels uninitialised, so the white the tests expect must come from Render.
QImage Draw(const std::shared_ptr<const swf::Movie>& movie) {
    MoviePlayback playback(movie);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    playback.Render(image, RenderQuality::Low);
    return image;
}

// A run of "A" then "B" at (10, 30) pixels, 20 pixels high, B 30 pixels after A.
TestTextRun AbRun(std::uint32_t rgba) {
    // The 400-twip height scales the 1024-unit em to 20 pixels: A covers x 10 to 30 and y 10 to
    // 30, B x 40 to 50 and y 20 to 30.
    return TestTextRun{1, rgba, 200, 600, 400, {{0, 600}, {1, 600}}};
}

// The white probe at (35, 25) shows that the run's own advance of 30 pixels counts: with the
// font's advance of 20, B would start at 30 and cover it.
const std::vector<Pixel> kAbPixels = {
    {20, 20, kRed}, {45, 25, kRed}, {45, 15, kWhite}, {35, 25, kWhite}, {5, 20, kWhite}};

TEST(StaticText, RecordTypesReadAndDraw) {
    struct Case {
        const char* name;
        // Only the definitions; the loop adds the tags that place and show the text.
        std::vector<Bytes> tags;
        std::function<void(const swf::Movie&)> check;
        std::vector<Pixel> pixels;
    };
    // In the matrix case the text moves by 400 and -200 twips, 20 pixels right and 10 up, so A
    // covers x 30 to 50 and y 0 to 20, and the places it left must be white.
    const Case cases[] = {
        {"DefineFont2 and DefineText",
         {DefineFont2(2, 1, "Boxes", kGlyphs), DefineText(1, 5, kStage, {AbRun(0xFF0000FF)})},
         [](const swf::Movie& movie) {
             const swf::Font& font = *movie.fonts.at(1);
             EXPECT_EQ(font.name, "Boxes");
             EXPECT_EQ(font.emSquare, 1024);
             EXPECT_EQ(font.glyphs.size(), 3u);
             // Codes stand in glyph order. Text records refer to glyphs by index, so this list is
             // what links an index to a character.
             EXPECT_EQ(font.codes, (std::vector<std::uint16_t>{'A', 'B', ' '}));
             EXPECT_EQ(font.advances, (std::vector<std::int16_t>{1024, 512, 256}));
             EXPECT_EQ(font.ascent, 1024);
             const swf::Text& text = *movie.texts.at(5);
             // ASSERT returns from this lambda only; the pixel checks below still run after a
             // failure here.
             ASSERT_EQ(text.records.size(), 1u);
             EXPECT_EQ(text.records[0].height, 400);
             EXPECT_EQ(text.records[0].x, 200);
             EXPECT_EQ(text.records[0].glyphs.size(), 2u);
             EXPECT_EQ(text.records[0].glyphs[1].index, 1u);
             EXPECT_EQ(text.records[0].color.r, 255);
         },
         kAbPixels},
        {"DefineFont3: glyphs twenty times finer",
         {DefineFont2(3, 1, "Boxes", kGlyphs), DefineText(1, 5, kStage, {AbRun(0xFF0000FF)})},
         [](const swf::Movie& movie) { EXPECT_EQ(movie.fonts.at(1)->emSquare, 20480); },
         kAbPixels},
        {"DefineFont2 without layout",
         {DefineFont2(2, 1, "Boxes", kGlyphs, false),
          DefineText(1, 5, kStage, {AbRun(0xFF0000FF)})},
         [](const swf::Movie& movie) { EXPECT_FALSE(movie.fonts.at(1)->hasLayout); },
         kAbPixels},
        {"DefineFont and DefineFontInfo, DefineText2 with alpha",
         {DefineFont1(1, kGlyphs), DefineFontInfo(1, "Boxes", kGlyphs),
          DefineText(2, 5, kStage, {AbRun(0x0000FF80)})},
         [](const swf::Movie& movie) {
             const swf::Font& font = *movie.fonts.at(1);
             EXPECT_EQ(font.name, "Boxes");
             // DefineFont carries outlines alone; the name and codes come from DefineFontInfo.
             EXPECT_EQ(font.codes, (std::vector<std::uint16_t>{'A', 'B', ' '}));
             // Alpha 0x80 is about half: blue over white leaves 255 - 128 = 127 in red and green,
             // hence the expected 7F7FFF.
             EXPECT_EQ(movie.texts.at(5)->records[0].color.a, 0x80);
         },
         {{20, 20, 0x7F7FFF}, {45, 25, 0x7F7FFF}, {45, 15, kWhite}}},
        {"the text matrix places the runs",
         {DefineFont2(2, 1, "Boxes", kGlyphs),
          DefineText(1, 5, kStage, {AbRun(0xFF0000FF)}, swf::Matrix{1, 0, 0, 1, 400, -200})},
         [](const swf::Movie& movie) { EXPECT_EQ(movie.texts.at(5)->matrix.tx, 400); },
         {{40, 10, kRed}, {65, 15, kRed}, {20, 20, kWhite}, {40, 25, kWhite}}},
        {"a run in a font not defined draws nothing",
         {DefineText(1, 5, kStage, {AbRun(0xFF0000FF)})},
         [](const swf::Movie& movie) { EXPECT_TRUE(movie.fonts.empty()); },
         {{20, 20, kWhite}}},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> tags = c.tags;
        // Each case gives its text the id 5, the one placed here.
        tags.push_back(PlaceObject2(1, 5));
        tags.push_back(ShowFrame());
        tags.push_back(End());
        const SwfReadResult read = ReadSwf(Movie(kStage, tags));
        // Stops the whole test, since the movie is dereferenced next.
        ASSERT_TRUE(read.Ok()) << c.name << ": " << read.error.message;
        c.check(*read.movie);
        const QImage image = Draw(read.movie);
        for (const Pixel& p : c.pixels) {
            EXPECT_TRUE(Near(image.pixel(p.x, p.y), p.rgb))
                << c.name << " at " << p.x << "," << p.y << ": " << std::hex
                << image.pixel(p.x, p.y);
        }
    }
}

// A green field over the whole stage, using font 1. Cases change only what they are about.
TestEditText Field(const std::string& text) {
    TestEditText field;
    field.bounds = kStage;
    field.text = text;
    field.fontId = 1;
    field.rgba = 0x00FF00FF;
    return field;
}

TEST(EditText, FieldsLayOutTheirInitialText) {
    struct Case {
        const char* name;
        TestEditText field;
        std::vector<Pixel> pixels;
    };
    // 20-pixel A boxes, 10-pixel B boxes and 5-pixel spaces, from a 2-pixel gutter.
    auto with = [](TestEditText field, auto change) {
        // The field came in by value, so each case changes its own copy.
        change(field);
        return field;
    };
    // 30 pixels wide, 26 between the gutters. "A A" needs 45, so it either wraps or is cut. The
    // cut is at the bounds and not at the gutter, which is why pixel 28 is still green.
    const swf::Rect narrow{0, 600, 0, 2000};
    // With the left gutter, A covers x 2 to 22 and B 22 to 32. Aligned right, the 30 pixels of
    // text end at 98, so A starts at 68; centred, they start at 2 + (96 - 30) / 2 = 35.
    const Case cases[] = {
        {"left",
         Field("AB"),
         {{12, 12, kGreen}, {27, 17, kGreen}, {27, 8, kWhite}, {40, 12, kWhite}}},
        {"right",
         with(Field("AB"), [](TestEditText& f) { f.align = 1; }),
         {{78, 12, kGreen}, {93, 17, kGreen}, {12, 12, kWhite}}},
        {"centre",
         with(Field("AB"), [](TestEditText& f) { f.align = 2; }),
         {{45, 12, kGreen}, {60, 17, kGreen}, {30, 12, kWhite}}},
        {"justify spreads all lines but a paragraph's last",
         with(Field("A A A"),
              [](TestEditText& f) {
                  f.align = 3;
                  // The line holds 56 pixels and "A A" takes 45. The other 11 widen the space and
                  // move the second A from 27 to 38, so 55 turns green and 30 white. The last line
                  // stays at the left.
                  f.bounds.xMax = 1200;
                  f.multiline = f.wordWrap = true;
              }),
         {{12, 12, kGreen}, {55, 12, kGreen}, {30, 12, kWhite}, {12, 32, kGreen}}},
        {"html paragraph and font",
         with(Field("<p align=\"center\"><font color=\"#0000FF\">A</font>B</p>"),
              [](TestEditText& f) { f.html = true; }),
         {{45, 12, kBlue}, {60, 17, kGreen}, {30, 12, kWhite}}},
        {"html break and size",
         with(Field("A<br><font size=\"10\">A</font>"),
              [](TestEditText& f) { f.html = f.multiline = true; }),
         {{12, 12, kGreen}, {7, 27, kGreen}, {17, 27, kWhite}}},
        // Characters the font lacks take no room; the space in the markup-like text does.
        {"html entities are text, not markup",
         with(Field("&lt;font color=\"#0000FF\"&gt;&#65;"), [](TestEditText& f) { f.html = true; }),
         {{20, 12, kGreen}, {4, 12, kWhite}}},
        {"word wrap",
         with(Field("A A"),
              [&](TestEditText& f) {
                  f.bounds = narrow;
                  f.multiline = f.wordWrap = true;
              }),
         {{12, 12, kGreen}, {12, 32, kGreen}, {27, 12, kWhite}}},
        {"one line, cut at the bounds",
         with(Field("A A"), [&](TestEditText& f) { f.bounds = narrow; }),
         {{12, 12, kGreen}, {12, 32, kWhite}, {28, 12, kGreen}, {35, 12, kWhite}}},
        {"margins and the first line's indent",
         with(Field("A A"),
              [](TestEditText& f) {
                  // The first line starts at 2 + 10 + 5 = 17: gutter, left margin, indent. The
                  // next starts at 12, without the indent. Between the margins 41 pixels remain,
                  // too few for the 45 of "A A", so it wraps.
                  f.bounds.xMax = 1200;
                  f.leftMargin = 200;
                  f.rightMargin = 100;
                  f.indent = 100;
                  f.multiline = f.wordWrap = true;
              }),
         {{26, 12, kGreen}, {14, 12, kWhite}, {21, 32, kGreen}, {10, 32, kWhite}}},
        {"line breaks and leading",
         with(Field("A\rA"),
              [](TestEditText& f) {
                  f.multiline = true;
                  // 100 twips put 5 pixels between the lines: the second starts at y = 27, so 25
                  // is white and 30 green.
                  f.leading = 100;
              }),
         {{12, 30, kGreen}, {12, 25, kWhite}}},
        {"a field of one line still breaks plain text at its line ends",
         Field("A\rA"),
         {{12, 12, kGreen}, {12, 32, kGreen}, {32, 12, kWhite}}},
        {"a field of one line shows its html paragraphs as one",
         with(Field("<p>A</p><p>A</p>"), [](TestEditText& f) { f.html = true; }),
         {{12, 12, kGreen}, {32, 12, kGreen}, {12, 32, kWhite}}},
        {"html textformat leading",
         with(Field("<textformat leading=\"5\">A<br>A</textformat>"),
              [](TestEditText& f) { f.html = f.multiline = true; }),
         {{12, 30, kGreen}, {12, 25, kWhite}}},
        {"border",
         with(Field(""),
              [](TestEditText& f) {
                  // The box runs from pixel 10 to 50, and its right and bottom lines are drawn on
                  // pixel 50 itself. The border is black although the text colour is green, and
                  // the corner at (50, 50) stays white.
                  f.bounds = {200, 1000, 200, 1000};
                  f.border = true;
              }),
         {{10, 10, 0}, {50, 30, 0}, {30, 50, 0}, {30, 30, kWhite}, {50, 50, kWhite}}},
    };
    for (const Case& c : cases) {
        const SwfReadResult read =
            ReadSwf(Movie(kStage, {DefineFont2(2, 1, "Boxes", kGlyphs), DefineEditText(5, c.field),
                                   PlaceObject2(1, 5), ShowFrame(), End()}));
        ASSERT_TRUE(read.Ok()) << c.name << ": " << read.error.message;
        const swf::EditText& field = *read.movie->editTexts.at(5);
        // The parsed tag is checked before drawing, so a reading error can be told from a layout
        // error.
        EXPECT_EQ(field.initialText, c.field.text) << c.name;
        // Compares the enum with the raw number in the tag, so the values of swf::TextAlign must
        // keep to the file's numbering.
        EXPECT_EQ(int(field.align), c.field.align) << c.name;
        EXPECT_EQ(field.html, c.field.html) << c.name;
        const QImage image = Draw(read.movie);
        for (const Pixel& p : c.pixels) {
            EXPECT_TRUE(Near(image.pixel(p.x, p.y), p.rgb))
                << c.name << " at " << p.x << "," << p.y << ": " << std::hex
                << image.pixel(p.x, p.y);
        }
    }
}

// t[name] = value
Bytes SetFieldMember(const std::string& name, const Bytes& value) {
    // The stack order matters: the object is resolved first, then come the member's name and its
    // value, and the last action takes the three.
    Bytes out;
    for (const Bytes& part :
         {PushString("t"), ActionCode(0x1C), PushString(name), value, ActionCode(0x4F)}) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TEST(EditText, AFieldAScriptMadeShowsTheTextAndFormatsItWasGiven) {
    // _root.createTextField("t", 1, 0, 0, 60, 30), then an embedded 20-pixel A in red.
    const Bytes script = DoAction(
        {PushInteger(30), PushInteger(60), PushInteger(0), PushInteger(0), PushInteger(1),
         PushString("t"), PushInteger(6), PushString("_root"), ActionCode(0x1C),
         PushString("createTextField"), ActionCode(0x52), ActionCode(0x17),
         SetFieldMember("embedFonts", PushInteger(1)), SetFieldMember("html", PushInteger(1)),
         SetFieldMember("htmlText",
                        PushString("<font face=\"Boxes\" size=\"20\" color=\"#FF0000\">A</font>")),
         SetFieldMember("border", PushInteger(1))});
    // The script stands before ShowFrame so that it belongs to the first frame, the one drawn. The
    // new field has no font id; its markup finds the embedded font by the name Boxes.
    const SwfReadResult read =
        ReadSwf(Movie(kStage, {DefineFont2(2, 1, "Boxes", kGlyphs), script, ShowFrame(), End()}));
    ASSERT_TRUE(read.Ok()) << read.error.message;
    const QImage image = Draw(read.movie);
    // The field is 60 by 30 pixels at the origin, so its border shows at x = 0 and y = 30, and x =
    // 70 lies outside it.
    for (const Pixel& p : std::vector<Pixel>{
             {12, 12, kRed}, {30, 12, kWhite}, {0, 10, 0}, {30, 30, 0}, {70, 10, kWhite}}) {
        EXPECT_TRUE(Near(image.pixel(p.x, p.y), p.rgb))
            << p.x << "," << p.y << ": " << std::hex << image.pixel(p.x, p.y);
    }
}

TEST(EditText, DeviceTextIsDrawnWithLiberationSans) {
    // A field naming a font without outlines; a 50-pixel capital I.
    TestEditText field = Field("I");
    // Together with a font that has no glyphs, this leaves the device face as the source of the
    // letter.
    field.useOutlines = false;
    field.height = 1000;
    field.rgba = 0x000000FF;
    const SwfReadResult read =
        ReadSwf(Movie(kStage, {DefineFont2(2, 1, "_sans", {}, false), DefineEditText(5, field),
                               PlaceObject2(1, 5), ShowFrame(), End()}));
    ASSERT_TRUE(read.Ok()) << read.error.message;
    const QImage image = Draw(read.movie);
    // Liberation Sans draws its I as one stem about 4.7 pixels wide at this size, from the
    // cap height down to the baseline.
    int darkInStem = 0;
    int darkElsewhere = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Edges are smoothed, so a pixel counts as dark only below mid grey.
            const bool dark = qGray(image.pixel(x, y)) < 128;
            const bool inStem = x >= 6 && x <= 12 && y >= 13 && y <= 48;
            (inStem ? darkInStem : darkElsewhere) += dark ? 1 : 0;
        }
    }
    // At least four full columns over 33 rows. The box is 7 columns by 36 rows, which leaves room
    // for the stem's exact place.
    EXPECT_GT(darkInStem, 4 * 33);
    EXPECT_EQ(darkElsewhere, 0);
}

// Counts dark pixels inside and outside a box.
std::pair<int, int> DarkPixels(const QImage& image, const QRect& box) {
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                (box.contains(x, y) ? inside : outside) += 1;
            }
        }
    }
    // Inside comes first; the caller unpacks the pair in this order.
    return {inside, outside};
}

TEST(StaticText, AFontWithoutOutlinesDrawsItsCharactersWithADeviceFace) {
    // Authoring tools write "device font" static text this way: empty glyphs with codes.
    const std::vector<TestGlyph> named = {{'X', 0, 0, 0}, {'I', 0, 0, 0}};
    // The run names glyph 1, whose code is I. Taking index 0 instead would draw an X, with arms
    // reaching outside the box.
    const SwfReadResult read = ReadSwf(
        Movie(kStage, {DefineFont2(2, 1, "Arial", named, false),
                       DefineText(1, 5, kStage, {{1, 0x000000FF, 200, 1500, 1000, {{1, 600}}}}),
                       PlaceObject2(1, 5), ShowFrame(), End()}));
    ASSERT_TRUE(read.Ok()) << read.error.message;
    // A 50-pixel I from x = 10 on a baseline at y = 75: one stem, about 14.7 to 19.4.
    const auto [inside, outside] = DarkPixels(Draw(read.movie), QRect(13, 38, 9, 38));
    EXPECT_GT(inside, 4 * 33);
    EXPECT_EQ(outside, 0);
}

TEST(DeviceText, FontNamesPickTheLiberationFaceWithTheirMetrics) {
    struct Case {
        const char* name;
        DeviceFamily family;
    };
    // "Microsoft Sans Serif" contains the word Serif and must still be Sans, so a search for
    // "serif" alone cannot decide.
    const Case cases[] = {
        {"Arial", DeviceFamily::Sans},
        {"_sans", DeviceFamily::Sans},
        {"", DeviceFamily::Sans},
        {"Microsoft Sans Serif", DeviceFamily::Sans},
        {"Times New Roman", DeviceFamily::Serif},
        {"_serif", DeviceFamily::Serif},
        {"Courier New", DeviceFamily::Mono},
        {"_typewriter", DeviceFamily::Mono},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceFamilyFor(c.name), c.family) << c.name;
    }
    const DeviceFace mono(DeviceFamily::Mono, false, false);
    const DeviceFace sans(DeviceFamily::Sans, false, false);
    // Both faces must be loaded before their glyphs are looked up and dereferenced below.
    ASSERT_TRUE(mono.Loaded() && sans.Loaded());
    auto advance = [](const DeviceFace& face, char32_t c) {
        return face.Advance(*face.GlyphFor(c));
    };
    // Equal widths for a narrow and a wide letter mark the fixed-pitch face; in the sans face the
    // same two letters must differ.
    EXPECT_EQ(advance(mono, 'i'), advance(mono, 'W'));
    EXPECT_LT(advance(sans, 'i'), advance(sans, 'W'));
}

}  // namespace
}  // namespace stage
