/*
 * Builds small SWF movies byte by byte, reads them and checks both the parsed placement or button
 * and the pixels it draws. The writers put filters, placement flags and button records into tags;
 * ReadMovie sets them between a red square, character 1, and the end of a single frame. Draw then
 * renders that movie and ExpectPixels compares chosen points within a small tolerance. Tags follow
 * file order, so a character has to be defined before it is placed. The tests of broken records
 * call ReadSwf directly, because ReadMovie expects success.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "movies/BitWriter.h"
#include "movies/SwfRecords.h"
#include "stage/play/MoviePlayback.h"
#include "stage/read/SwfReader.h"
#include "tests/stage/HandMadeSwf.h"

namespace stage {
namespace {

using movies::BitWriter;

// 40 x 20 pixels, white, with a red square from (10, 5) to (20, 15) at depth 1.
constexpr swf::Rect kStage{0, 800, 0, 400};
// The file's colours are written as RGBA and Qt's as ARGB, so the same word means different
// things: 0xFF0000FF is opaque red here but opaque blue as a QRgb in the expected pixels.
constexpr std::uint32_t kRed = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRedPixel = 0xFFFF0000;

// Signed 16.16 fixed point, low byte first: 4 becomes 0x00040000, in the file 0, 0, 4, 0. The cast
// keeps the bits of a negative value.
void Fixed16(BitWriter& out, double value) {
    out.WriteU32(std::uint32_t(movies::ToFixed16(value)));
}

// Convolution and colour matrix values are stored as raw IEEE floats, not in fixed point, so the
// bits go out unchanged.
void Float(BitWriter& out, float value) {
    out.WriteU32(std::bit_cast<std::uint32_t>(value));
}

// Writes red first and alpha last. WriteU32 would store the low byte first and so turn the order
// round.
void Rgba(BitWriter& out, std::uint32_t rgba) {
    out.WriteBytes({std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8),
                    std::uint8_t(rgba)});
}

// The parts the silhouette filters share after their colours: blur, offset, strength, flags.
void Silhouette(BitWriter& out, double blur, double angle, double distance, std::uint8_t flags,
                bool hasOffset = true) {
    Fixed16(out, blur);
    Fixed16(out, blur);
    // A plain glow has neither angle nor distance in its record, while the other silhouette
    // filters, gradient glow included, do. Writing them for a glow would make the reader take the
    // angle for the strength.
    if (hasOffset) {
        Fixed16(out, angle);
        Fixed16(out, distance);
    }
    // Strength is 8.8 fixed point. In the flags the low bits count the passes, 0x20 keeps the
    // object in the picture and 0x80 makes the effect an inner one, so 0x21 is one pass with the
    // object and 0xA1 the same, inner.
    out.WriteU16(0x0100);  // strength 1.0
    out.WriteU8(flags);
}

// PlaceObject3 of character 1 at depth 1 with a character and a (zero) matrix; `effects`
// follows the common fields, as flags2 announces.
Bytes PlaceObject3(std::uint8_t flags2, const Bytes& effects, std::uint16_t character = 1,
                   const swf::ColorTransform* colors = nullptr) {
    BitWriter out;
    // 0x02 announces a character, 0x04 a matrix and 0x08 a colour transform. The fields must then
    // follow in just this order: depth, character, matrix, colours.
    out.WriteU8(colors != nullptr ? 0x0E : 0x06);
    out.WriteU8(flags2);
    out.WriteU16(1);
    out.WriteU16(character);
    movies::WriteMatrix(out, swf::Matrix{});
    if (colors != nullptr) {
        movies::WriteColorTransformWithAlpha(out, *colors);
    }
    // The effects are copied as they are, and nothing here compares them with flags2. That lets a
    // case announce a field and leave its byte out.
    out.WriteBytes(effects);
    return Tag(swf::TagCode::PlaceObject3, out.Bytes());
}

// Writes a count of one, so the callback has to write a single filter, starting with its type
// byte.
Bytes FilterList(const std::function<void(BitWriter&)>& write) {
    BitWriter out;
    out.WriteU8(1);
    write(out);
    return out.Bytes();
}

struct Pixel {
    int x;
    int y;
    QRgb color;
};

// One placement seen from two sides: readsAs checks the parsed record, draws the rendered stage. A
// field that is parsed but never used would pass the first and fail the second.
struct EffectCase {
    const char* name;
    std::uint8_t flags2;
    Bytes effects;
    std::function<void(const swf::PlaceEffects&)> readsAs;
    std::vector<Pixel> draws;
};

std::shared_ptr<const swf::Movie> ReadMovie(const std::vector<Bytes>& tags) {
    // The bounds are in twips, 20 to a pixel, in the order left, right, top, bottom. The square
    // comes first because the tags that follow refer to it as character 1.
    std::vector<Bytes> all = {RectangleShape(1, {200, 400, 100, 300}, kRed)};
    all.insert(all.end(), tags.begin(), tags.end());
    all.push_back(ShowFrame());
    all.push_back(End());
    const SwfReadResult read = ReadSwf(Movie(kStage, all));
    // A failed read is reported here but does not stop the test, so callers check the movie for
    // null before they use it.
    EXPECT_TRUE(read.Ok()) << read.error.message;
    return read.movie;
}

QImage Draw(const std::shared_ptr<const swf::Movie>& movie) {
    MoviePlayback playback(movie);
    // The stage is 800 x 400 twips, so one image pixel is one stage pixel and filter amounts apply
    // unscaled. The image is not filled beforehand: the white around the square has to come from
    // Render.
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    playback.Render(image, RenderQuality::High);
    return image;
}

// Allows two steps a channel for rounding in the filters and the blending. Alpha is not compared.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

std::string Hex(QRgb color) {
    return QString::number(color, 16).toStdString();
}

void ExpectPixels(const QImage& image, const std::vector<Pixel>& pixels, const std::string& name) {
    for (const Pixel& p : pixels) {
        EXPECT_PRED2(Near, image.pixel(p.x, p.y), p.color)
            << name << " at " << p.x << "," << p.y << ": " << Hex(image.pixel(p.x, p.y));
    }
}

// The reference points into the effects, so it holds only as long as they do.
const swf::Filter& Only(const swf::PlaceEffects& effects) {
    EXPECT_TRUE(effects.hasFilters);
    EXPECT_EQ(effects.filters.size(), 1u);
    return effects.filters.front();
}

TEST(EffectRecords, EachFilterAndPlacementFlagReadsAndDraws) {
    const std::vector<EffectCase> cases = {
        {"blur",
         0x01,
         FilterList([](BitWriter& out) {
             // Blur 4 is a box of 5, reaching 2 pixels. At x = 8 it covers columns 6 to 10, one of
             // them red, so a fifth of red over white gives 255 * 4 / 5 = 204, or 0xCC, in green
             // and blue. At x = 7 it ends at column 9 and stays white.
             out.WriteU8(1);
             Fixed16(out, 4);
             Fixed16(out, 4);
             out.WriteU8(1 << 3);  // one pass
         }),
         [](const swf::PlaceEffects& e) {
             const swf::Filter& f = Only(e);
             EXPECT_EQ(f.type, swf::FilterType::Blur);
             EXPECT_EQ(f.blurX, 4);
             EXPECT_EQ(f.passes, 1);
         },
         {{15, 10, kRedPixel}, {8, 10, 0xFFFFCCCC}, {7, 10, kWhite}}},
        {"drop shadow",
         0x01,
         FilterList([](BitWriter& out) {
             out.WriteU8(0);
             Rgba(out, 0x000000FF);
             // The shadow spans columns 13 to 22, three further right than the square, so it shows
             // from column 20 on and nothing appears at x = 9.
             Silhouette(out, 0, 0, 3, 0x21);
         }),
         [](const swf::PlaceEffects& e) {
             const swf::Filter& f = Only(e);
             EXPECT_EQ(f.type, swf::FilterType::DropShadow);
             EXPECT_EQ(f.distance, 3);
             EXPECT_TRUE(f.compositeSource);
             EXPECT_FALSE(f.inner || f.knockout);
         },
         {{15, 10, kRedPixel}, {21, 10, 0xFF000000}, {9, 10, kWhite}}},
        {"glow",
         0x01,
         FilterList([](BitWriter& out) {
             out.WriteU8(2);
             Rgba(out, 0x00FF00FF);
             // The same fifth as in the blur case, but of green: at x = 8 red and blue fall to
             // 0xCC while green stays full.
             Silhouette(out, 4, 0, 0, 0x21, false);
         }),
         [](const swf::PlaceEffects& e) {
             const swf::Filter& f = Only(e);
             EXPECT_EQ(f.type, swf::FilterType::Glow);
             EXPECT_EQ(f.color.g, 255);
             EXPECT_EQ(f.strength, 1);
         },
         {{15, 10, kRedPixel}, {8, 10, 0xFFCCFFCC}}},
        {"bevel",
         0x01,
         FilterList([](BitWriter& out) {
             out.WriteU8(3);
             Rgba(out, 0xFFFFFFFF);  // highlight first, as Flash writes it
             Rgba(out, 0x000000FF);
             // With the light at angle 0 the first column of the square is lit and the last one
             // shaded. The white expected at x = 10 is therefore the highlight, not the stage.
             Silhouette(out, 0, 0, 1, 0xA1);  // inner, with the object
         }),
         [](const swf::PlaceEffects& e) {
             const swf::Filter& f = Only(e);
             EXPECT_EQ(f.type, swf::FilterType::Bevel);
             EXPECT_EQ(f.highlight.r, 255);
             EXPECT_EQ(f.color.r, 0);
             EXPECT_TRUE(f.inner);
             EXPECT_EQ(f.passes, 1);
         },
         {{10, 10, kWhite}, {19, 10, 0xFF000000}, {15, 10, kRedPixel}}},
        {"gradient glow",
         0x01,
         FilterList([](BitWriter& out) {
             out.WriteU8(4);
             // The number of colours comes first, then all the colours, then all their ratios. A
             // fifth of the glow falls between clear and full blue, an alpha of about 51, which
             // over white gives 0xCCCCFF.
             out.WriteU8(2);
             Rgba(out, 0x0000FF00);
             Rgba(out, 0x0000FFFF);
             out.WriteBytes({0, 255});
             Silhouette(out, 4, 0, 0, 0x21);
         }),
         [](const swf::PlaceEffects& e) {
             const swf::Filter& f = Only(e);
             EXPECT_EQ(f.type, swf::FilterType::GradientGlow);
             ASSERT_EQ(f.gradient.size(), 2u);
             EXPECT_EQ(f.gradient[1].ratio, 255);
             EXPECT_EQ(f.gradient[1].color.a, 255);
         },
         {{15, 10, kRedPixel}, {8, 10, 0xFFCCCCFF}}},
        {"convolution",
         0x01,
         FilterList([](BitWriter& out) {
             out.WriteU8(5);
             // A matrix of one column and one row, then divisor 1, bias 0 and the single weight.
             // Red becomes 255 * 0.5, about 0x80. Alpha has to be kept, or the halved square would
             // let the white stage through.
             out.WriteU8(1);
             out.WriteU8(1);
             Float(out, 1);
             Float(out, 0);
             Float(out, 0.5f);
             Rgba(out, 0);
             out.WriteU8(0x03);  // clamp, keep alpha
         }),
         [](const swf::PlaceEffects& e) {
             const swf::Filter& f = Only(e);
             EXPECT_EQ(f.type, swf::FilterType::Convolution);
             EXPECT_EQ(f.matrix, std::vector<float>{0.5f});
             EXPECT_TRUE(f.clamp && f.preserveAlpha);
         },
         {{15, 10, 0xFF800000}, {5, 10, kWhite}}},
        {"colour matrix",
         0x01,
         FilterList([](BitWriter& out) {
             out.WriteU8(6);
             // Red takes the blue input and blue the red one, so the red square turns blue, which
             // is 0xFF0000FF as a QRgb.
             for (float v : {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}) {
                 Float(out, v);
             }
         }),
         [](const swf::PlaceEffects& e) {
             const swf::Filter& f = Only(e);
             EXPECT_EQ(f.type, swf::FilterType::ColorMatrix);
             ASSERT_EQ(f.matrix.size(), 20u);
             EXPECT_EQ(f.matrix[2], 1);
         },
         {{15, 10, 0xFF0000FF}}},
        {"gradient bevel",
         0x01,
         FilterList([](BitWriter& out) {
             out.WriteU8(7);
             out.WriteU8(3);
             Rgba(out, 0xFFFFFFFF);
             Rgba(out, 0xFFFFFF00);
             Rgba(out, 0x000000FF);
             // Ratio 0 is the lit end, 255 the shaded end and 128 the flat part between them. The
             // colour at 128 has alpha 0, so the middle of the square stays red.
             out.WriteBytes({0, 128, 255});
             Silhouette(out, 0, 0, 1, 0xA1);
         }),
         [](const swf::PlaceEffects& e) {
             const swf::Filter& f = Only(e);
             EXPECT_EQ(f.type, swf::FilterType::GradientBevel);
             EXPECT_EQ(f.gradient.size(), 3u);
             EXPECT_EQ(f.passes, 1);
         },
         {{10, 10, kWhite}, {19, 10, 0xFF000000}, {15, 10, kRedPixel}}},
        {"two filters in a row",
         0x01,
         [] {
             BitWriter out;
             // The count is written by hand because FilterList allows for one filter only. The
             // square must come out blue from the matrix and have a black shadow, which shows that
             // both filters ran.
             out.WriteU8(2);
             out.WriteU8(6);
             for (float v : {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}) {
                 Float(out, v);
             }
             out.WriteU8(0);
             Rgba(out, 0x000000FF);
             Silhouette(out, 0, 0, 3, 0x21);
             return out.Bytes();
         }(),
         [](const swf::PlaceEffects& e) { EXPECT_EQ(e.filters.size(), 2u); },
         {{15, 10, 0xFF0000FF}, {21, 10, 0xFF000000}}},
        {"blend mode invert",
         0x02,
         {10},
         [](const swf::PlaceEffects& e) {
             // Invert ignores the square's own red and turns the white stage below it black.
             // Subtract, in the next case, takes red from white and leaves cyan.
             EXPECT_TRUE(e.hasBlendMode);
             EXPECT_EQ(e.blendMode, swf::BlendMode::Invert);
         },
         {{15, 10, 0xFF000000}, {5, 10, kWhite}}},
        {"blend mode subtract",
         0x02,
         {9},
         [](const swf::PlaceEffects& e) { EXPECT_EQ(e.blendMode, swf::BlendMode::Subtract); },
         {{15, 10, 0xFF00FFFF}}},
        {"erase on the stage itself draws nothing",
         0x02,
         {12},
         [](const swf::PlaceEffects& e) { EXPECT_EQ(e.blendMode, swf::BlendMode::Erase); },
         {{15, 10, kWhite}}},
        {"an unknown blend mode is normal",
         0x02,
         {200},
         [](const swf::PlaceEffects& e) { EXPECT_EQ(e.blendMode, swf::BlendMode::Normal); },
         {{15, 10, kRedPixel}}},
        {"cached as a bitmap with an opaque background",
         0x44,
         {1, 0x00, 0xFF, 0x00, 0xFF},
         [](const swf::PlaceEffects& e) {
             // 0x44 joins the cache flag 0x04 and the background flag 0x40; the cache byte comes
             // before the colour. The square fills its own bounds, so no green is seen.
             EXPECT_TRUE(e.hasCacheAsBitmap && e.cacheAsBitmap);
             EXPECT_TRUE(e.hasBackground);
             EXPECT_EQ(e.background.g, 255);
         },
         {{15, 10, kRedPixel}, {5, 10, kWhite}}},
        {"cache flag without its byte",
         0x04,
         {},
         [](const swf::PlaceEffects& e) { EXPECT_TRUE(e.cacheAsBitmap); },
         {{15, 10, kRedPixel}}},
        {"invisible",
         0x20,
         {0},
         [](const swf::PlaceEffects& e) {
             EXPECT_TRUE(e.hasVisible);
             EXPECT_FALSE(e.visible);
         },
         {{15, 10, kWhite}}},
    };
    for (const EffectCase& c : cases) {
        const auto movie = ReadMovie({PlaceObject3(c.flags2, c.effects)});
        ASSERT_NE(movie, nullptr) << c.name;
        // The shape definition adds no control, so the placement is the first one in the frame.
        const swf::Control& control = movie->timeline.frames.at(0).controls.at(0);
        ASSERT_NE(control.place.effects, nullptr) << c.name;
        // The checks inside readsAs do not name their case, so the trace adds it to their
        // messages.
        SCOPED_TRACE(c.name);
        c.readsAs(*control.place.effects);
        ExpectPixels(Draw(movie), c.draws, c.name);
    }
}

TEST(EffectRecords, AnOpaqueBackgroundFillsTheBoundsOfWhatTheObjectDraws) {
    // Two squares 10 pixels apart in a sprite: the background fills the gap between them.
    const Bytes sprite =
        DefineSprite(3, {PlaceObject2(1, 1), PlaceObject2(2, 1, 300, 0), ShowFrame(), End()});
    // The second square is moved 300 twips, 15 pixels, and spans columns 25 to 35. The bounds of
    // both run from column 10 to 35 and row 5 to 15, so x = 22 is green while (22, 3) and (36, 10)
    // stay white. With 0x40 alone there is no cache byte and the colour starts at once.
    for (const std::uint8_t flags2 : {0x40, 0x44}) {
        const Bytes effects = flags2 == 0x44 ? Bytes{1, 0, 255, 0, 255} : Bytes{0, 255, 0, 255};
        const auto movie = ReadMovie({sprite, PlaceObject3(flags2, effects, 3)});
        ASSERT_NE(movie, nullptr);
        ExpectPixels(Draw(movie),
                     {{15, 10, kRedPixel},
                      {22, 10, 0xFF00FF00},
                      {30, 10, kRedPixel},
                      {22, 3, kWhite},
                      {36, 10, kWhite}},
                     flags2 == 0x44 ? "cached" : "not cached");
    }
}

TEST(EffectRecords, ALayersColourTransformTintsOnlyWhatItDraws) {
    const Bytes sprite =
        DefineSprite(3, {PlaceObject2(1, 1), PlaceObject2(2, 1, 300, 0), ShowFrame(), End()});
    swf::ColorTransform tint;
    tint.add[1] = 255;
    // The added alpha is what makes the gap tell: applied to the whole layer, it would turn the
    // empty pixels there into half opaque green. Over the squares red plus green gives yellow.
    // Blend mode 2 is Layer, which has the sprite drawn as one picture.
    tint.add[3] = 128;
    const auto movie = ReadMovie({sprite, PlaceObject3(0x02, {2}, 3, &tint)});
    ASSERT_NE(movie, nullptr);
    ExpectPixels(Draw(movie), {{15, 10, 0xFFFFFF00}, {22, 10, kWhite}}, "layer with a tint");
}

TEST(EffectRecords, BrokenFilterListsFailTheMovie) {
    // Filter types end at 7, so 8 is unknown. The second list stops within the first blur amount,
    // and the third holds one complete blur where the count says two.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"unknown filter", {1, 8}},
        {"cut short", {1, 1, 0, 0}},
        {"fewer filters than counted", {2, 1, 0, 0, 4, 0, 0, 0, 4, 0, 0x08}},
    };
    for (const auto& [name, bytes] : cases) {
        const SwfReadResult read =
            ReadSwf(Movie(kStage, {RectangleShape(1, {200, 400, 100, 300}, kRed),
                                   PlaceObject3(0x01, bytes), ShowFrame(), End()}));
        EXPECT_FALSE(read.Ok()) << name;
        // 70 is the code of PlaceObject3: the error has to name the tag it arose in.
        EXPECT_NE(read.error.message.find("tag 70"), std::string::npos) << read.error.message;
    }
}

// A button record: states, character 1 at the given depth, a zero matrix.
void ButtonRecord(BitWriter& out, std::uint8_t flags, std::uint16_t depth) {
    // The low bits name the states the record shows in: 0x01 up, 0x02 over, 0x04 down, 0x08 hit. A
    // flags byte of 0 would end the list instead.
    out.WriteU8(flags);
    out.WriteU16(1);
    out.WriteU16(depth);
    movies::WriteMatrix(out, swf::Matrix{});
}

Bytes DefineButton(std::uint8_t stateFlags) {
    BitWriter out;
    // Character 5 is the number the colour transform tag and the placement in
    // ButtonsShowTheirUpState refer to.
    out.WriteU16(5);
    ButtonRecord(out, stateFlags, 1);
    out.WriteU8(0);  // end of records
    out.WriteU8(0);  // no actions
    return Tag(swf::TagCode::DefineButton, out.Bytes());
}

// DefineButton2 with one up-state record that carries a colour transform and a blend mode.
Bytes DefineButton2(const swf::ColorTransform& colors, std::uint8_t blendMode) {
    BitWriter out;
    out.WriteU16(5);
    // A flags byte and then the offset to the actions, where 0 means there are none.
    out.WriteU8(0);
    out.WriteU16(0);
    // 0x21 is the up state, 0x01, plus 0x20 for a blend mode. In this version the colour transform
    // always follows the matrix, and the blend byte comes after it.
    ButtonRecord(out, 0x21, 2);
    movies::WriteColorTransformWithAlpha(out, colors);
    out.WriteU8(blendMode);
    out.WriteU8(0);
    return Tag(swf::TagCode::DefineButton2, out.Bytes());
}

Bytes DefineButtonCxform(std::uint16_t id) {
    BitWriter out;
    out.WriteU16(id);
    // Add terms present, multiply terms absent, then the width of the terms: ten bits, enough for
    // a signed 255. The three terms are red, green and blue, so the red square turns yellow.
    out.WriteUB(1, 1);  // add terms
    out.WriteUB(1, 0);
    out.WriteUB(4, 10);
    out.WriteSB(10, 0);
    out.WriteSB(10, 255);
    out.WriteSB(10, 0);
    return Tag(swf::TagCode::DefineButtonCxform, out.Bytes());
}

TEST(ButtonRecords, ButtonsShowTheirUpState) {
    swf::ColorTransform half;
    half.mul[0] = 0.5;
    struct ButtonCase {
        const char* name;
        std::vector<Bytes> tags;
        std::size_t upRecords;
        QRgb middle;
    };
    // The transform tag changes a button that is already defined: before the button it has no
    // effect and the square stays red, after it the square is yellow. Halving red gives 0x80, and
    // inverting the white stage gives black.
    const std::vector<ButtonCase> cases = {
        {"up state", {DefineButton(0x01)}, 1, kRedPixel},
        {"over, down and hit only", {DefineButton(0x0E)}, 0, kWhite},
        {"with a colour transform", {DefineButtonCxform(5), DefineButton(0x0F)}, 1, kRedPixel},
        {"colour transform after it", {DefineButton(0x0F), DefineButtonCxform(5)}, 1, 0xFFFFFF00},
        {"version 2 with colours and a blend mode", {DefineButton2(half, 1)}, 1, 0xFF800000},
        {"version 2 inverting", {DefineButton2(swf::ColorTransform{}, 10)}, 1, 0xFF000000},
    };
    for (const ButtonCase& c : cases) {
        std::vector<Bytes> tags = c.tags;
        // The placement goes last, after the button and any transform for it.
        tags.push_back(PlaceObject2(1, 5));
        const auto movie = ReadMovie(tags);
        ASSERT_NE(movie, nullptr) << c.name;
        ASSERT_EQ(movie->buttons.count(5), 1u) << c.name;
        const swf::Timeline& up = movie->buttons.at(5)->upState;
        // A button without an up record still has one up frame, just with no controls in it, and
        // so draws nothing.
        ASSERT_EQ(up.frames.size(), 1u);
        EXPECT_EQ(up.frames[0].controls.size(), c.upRecords) << c.name;
        ExpectPixels(Draw(movie), {{15, 10, c.middle}, {5, 10, kWhite}}, c.name);
    }
}

TEST(ButtonRecords, ACutShortButtonFailsTheMovie) {
    BitWriter out;
    out.WriteU16(5);
    out.WriteU8(0x01);
    // The record breaks off after its character number, before the depth and the matrix.
    out.WriteU16(1);
    const SwfReadResult read =
        ReadSwf(Movie(kStage, {Tag(swf::TagCode::DefineButton, out.Bytes()), End()}));
    EXPECT_FALSE(read.Ok());
}

}  // namespace
}  // namespace stage
