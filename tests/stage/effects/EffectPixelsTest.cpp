/*
 * Runs the box blur, the blend modes and the filters on images of a few pixels and checks single
 * pixels of the result. Small helpers build the input, and BoxBlur, BlendImage and ApplyFilter
 * then change that buffer or image in place, so tests that need the same start twice work on
 * copies. Image colours are premultiplied: a half transparent red is (128, 0, 0, 128). The reach
 * tests check the margins an object needs around it, which have to agree with how far the blur and
 * the offset really spread.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "stage/effects/BlendModes.h"
#include "stage/effects/BoxBlur.h"
#include "stage/effects/EffectLayer.h"
#include "stage/effects/Filters.h"

namespace stage {
namespace {

// Images of a few pixels, premultiplied, every pixel given.
QImage Pixels(int width, int height, const std::vector<QRgb>& pixels) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The list runs row by row, so (x, y) is entry y * width + x. It must hold at least
            // width * height colours, since the index is not checked. In this format setPixel
            // stores the value as given, so callers pass premultiplied colours.
            image.setPixel(x, y, pixels[std::size_t(y) * width + x]);
        }
    }
    return image;
}

QImage Filled(int width, int height, QRgb color) {
    return Pixels(width, height, std::vector<QRgb>(std::size_t(width) * height, color));
}

// Treats the line as an image one row high with one byte per pixel, so the row stride equals its
// length. The vertical amount is 0, which keeps the blur on one axis. The line is taken by value,
// so the caller's copy stays as it was for the next case.
std::vector<std::uint8_t> Blurred(std::vector<std::uint8_t> line, double amount, int passes) {
    BoxBlur(line.data(), int(line.size()), 1, 1, int(line.size()), amount, 0, passes);
    return line;
}

TEST(BoxBlur, BoxesAreOddAndCentredAndPassesRepeatThem) {
    const std::vector<std::uint8_t> dot = {0, 0, 0, 255, 0, 0, 0};
    struct Case {
        double amount;
        int passes;
        std::vector<std::uint8_t> expected;
    };
    // A box of three turns the 255 into 255 / 3 = 85 at the centre and on either side. A second
    // pass averages that result again: 85 / 3 = 28, 170 / 3 = 57 and 255 / 3 = 85, rounded to the
    // nearest whole number.
    const Case cases[] = {
        {3, 1, {0, 0, 85, 85, 85, 0, 0}},
        {2, 1, {0, 0, 85, 85, 85, 0, 0}},  // an even box is one wider
        {2.6, 1, {0, 0, 85, 85, 85, 0, 0}},
        {3, 2, {0, 28, 57, 85, 57, 28, 0}},
        {1, 3, dot},    // one pixel wide: nothing moves
        {0.4, 1, dot},  // rounds to nothing
        {3, 0, dot},    // no passes, no blur
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Blurred(dot, c.amount, c.passes), c.expected) << c.amount << " x " << c.passes;
    }
    // The reach is the part of the odd box on one side of its centre, times the passes: a box of 3
    // gives 1 * 2 = 2, and 10 widens to 11, which gives 5.
    EXPECT_EQ(BlurReach(3, 2), 2);
    EXPECT_EQ(BlurReach(10, 1), 5);
    EXPECT_EQ(BlurReach(1000, 1), 127);  // Flash's amounts end at 255
    EXPECT_EQ(BlurReach(3, 31), 15);     // and its passes at 15
    // The blur has to stop at the same number of passes as the reach, or the margin would not
    // match what is painted.
    EXPECT_EQ(Blurred(dot, 3, 31), Blurred(dot, 3, 15));
}

TEST(BoxBlur, BlursAcrossAndDownOnEveryChannel) {
    QImage image = Filled(3, 3, 0);
    image.setPixel(1, 1, qRgba(90, 180, 0, 255));
    // Four channels a pixel, with the image's own row stride. The box covers nine pixels and the
    // centre lies in the box of each one, so every pixel gets a ninth of it: 90 / 9 = 10, 180 / 9
    // = 20 and 255 / 9 = 28.
    BoxBlur(image.bits(), 3, 3, 4, int(image.bytesPerLine()), 3, 3, 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(image.pixel(x, y), qRgba(10, 20, 0, 28)) << x << "," << y;
        }
    }
}

struct BlendCase {
    swf::BlendMode mode;
    QRgb source;
    QRgb below;
    QRgb expected;
};

TEST(BlendImage, EachModeMixesAsFlashDoes) {
    // Normal keeps 255 - 128 = 127 parts of the blue below. Overlay picks its formula by the
    // colour below and hard light by the layer's: 64 below 255 gives 2 * 64 * 255 / 255 = 128 in
    // overlay, while hard light gives 255. For blue both come to 255 - 2 * 55 * 127 / 255, which
    // is 201 with the quotient cut to 54. Erase with alpha 64 leaves 191 / 255 of what lies below,
    // so 200 becomes 150.
    const BlendCase cases[] = {
        {swf::BlendMode::Normal, qRgba(128, 0, 0, 128), qRgba(0, 0, 255, 255),
         qRgba(128, 0, 127, 255)},
        {swf::BlendMode::Layer, qRgba(128, 0, 0, 128), qRgba(0, 0, 255, 255),
         qRgba(128, 0, 127, 255)},
        {swf::BlendMode::Multiply, qRgba(255, 0, 0, 255), qRgba(128, 128, 128, 255),
         qRgba(128, 0, 0, 255)},
        {swf::BlendMode::Screen, qRgba(255, 0, 0, 255), qRgba(128, 128, 128, 255),
         qRgba(255, 128, 128, 255)},
        {swf::BlendMode::Lighten, qRgba(200, 50, 100, 255), qRgba(100, 150, 100, 255),
         qRgba(200, 150, 100, 255)},
        {swf::BlendMode::Darken, qRgba(200, 50, 100, 255), qRgba(100, 150, 100, 255),
         qRgba(100, 50, 100, 255)},
        {swf::BlendMode::Difference, qRgba(200, 50, 100, 255), qRgba(100, 150, 100, 255),
         qRgba(100, 100, 0, 255)},
        {swf::BlendMode::Add, qRgba(200, 50, 100, 255), qRgba(100, 150, 100, 255),
         qRgba(255, 200, 200, 255)},
        // Add and subtract take the layer's premultiplied colour as it is.
        {swf::BlendMode::Add, qRgba(50, 0, 0, 128), qRgba(100, 150, 100, 255),
         qRgba(150, 150, 100, 255)},
        {swf::BlendMode::Subtract, qRgba(50, 100, 150, 255), qRgba(100, 150, 100, 255),
         qRgba(50, 50, 0, 255)},
        {swf::BlendMode::Invert, qRgba(1, 2, 3, 255), qRgba(100, 150, 0, 255),
         qRgba(155, 105, 255, 255)},
        {swf::BlendMode::Alpha, qRgba(0, 0, 0, 128), qRgba(200, 100, 0, 255),
         qRgba(100, 50, 0, 128)},
        {swf::BlendMode::Erase, qRgba(7, 7, 7, 255), qRgba(200, 100, 0, 255), qRgba(0, 0, 0, 0)},
        {swf::BlendMode::Erase, qRgba(0, 0, 0, 64), qRgba(200, 100, 0, 255),
         qRgba(150, 75, 0, 191)},
        {swf::BlendMode::Overlay, qRgba(255, 0, 128, 255), qRgba(64, 64, 200, 255),
         qRgba(128, 0, 201, 255)},
        {swf::BlendMode::HardLight, qRgba(255, 0, 128, 255), qRgba(64, 64, 200, 255),
         qRgba(255, 0, 201, 255)},
        // Where nothing lies below, the layer shows as it is.
        {swf::BlendMode::Multiply, qRgba(255, 0, 0, 255), 0, qRgba(255, 0, 0, 255)},
        {swf::BlendMode::Difference, qRgba(100, 0, 0, 100), 0, qRgba(100, 0, 0, 100)},
    };
    // The target is built anew for each case because BlendImage writes its result over the colour
    // below.
    for (const BlendCase& c : cases) {
        QImage target = Filled(1, 1, c.below);
        BlendImage(target, Filled(1, 1, c.source), QPoint(), c.mode);
        EXPECT_EQ(target.pixel(0, 0), c.expected) << "mode " << int(c.mode);
    }
}

TEST(BlendImage, TransparentPixelsOfTheLayerLeaveEveryModeAlone) {
    // The range takes in modes that work on what lies below through the layer's alpha. Alpha mode
    // would clear the target if a layer pixel of alpha 0 were simply multiplied in, yet here too
    // the target must stay untouched.
    for (int mode = 1; mode <= 14; ++mode) {
        QImage target = Filled(1, 1, qRgba(10, 20, 30, 255));
        BlendImage(target, Filled(1, 1, 0), QPoint(), swf::BlendMode(mode));
        EXPECT_EQ(target.pixel(0, 0), qRgba(10, 20, 30, 255)) << "mode " << mode;
    }
}

TEST(BlendImage, TheLayerLandsAtItsOffsetAndIsCutAtTheEdges) {
    QImage target = Filled(3, 2, qRgba(0, 0, 0, 255));
    // At (2, -1) the layer covers columns 2 to 3 and rows -1 to 0, so just its lower left pixel
    // falls inside the 3 x 2 target, at (2, 0). The pixels to the left of it and below it must
    // stay black.
    BlendImage(target, Filled(2, 2, qRgba(255, 255, 255, 255)), QPoint(2, -1), swf::BlendMode::Add);
    EXPECT_EQ(target.pixel(2, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(target.pixel(1, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(target.pixel(2, 1), qRgba(0, 0, 0, 255));
}

// Uses one blur amount for both axes. Strength, passes, inner and knockout keep the defaults of
// swf::Filter, and the tests set them afterwards where they matter.
swf::Filter Shadow(swf::FilterType type, swf::Rgba color, double blur, double distance,
                   double angle) {
    swf::Filter filter;
    filter.type = type;
    filter.color = color;
    filter.blurX = blur;
    filter.blurY = blur;
    filter.distance = distance;
    filter.angle = angle;
    return filter;
}

TEST(Filters, DropShadowMovesTheSilhouetteBehindTheObject) {
    const QRgb white = qRgba(255, 255, 255, 255);
    const QRgb black = qRgba(0, 0, 0, 255);
    // No blur, two pixels along angle 0: the dot at (1, 1) throws its shadow to (3, 1), and the
    // pixel between them stays clear.
    swf::Filter filter = Shadow(swf::FilterType::DropShadow, {0, 0, 0, 255}, 0, 2, 0);
    QImage layer = Filled(5, 3, 0);
    layer.setPixel(1, 1, white);
    QImage shadowed = layer;
    ApplyFilter(shadowed, filter, 1);
    EXPECT_EQ(shadowed.pixel(1, 1), white);
    EXPECT_EQ(shadowed.pixel(3, 1), black);
    EXPECT_EQ(shadowed.pixel(2, 1), 0u);

    // Knockout takes the object itself out of the result and leaves the shadow where it was.
    filter.knockout = true;
    QImage knocked = layer;
    ApplyFilter(knocked, filter, 1);
    EXPECT_EQ(knocked.pixel(1, 1), 0u);
    EXPECT_EQ(knocked.pixel(3, 1), black);

    filter.knockout = false;
    filter.angle = 3.14159265358979 / 2;  // straight down, y growing downwards
    filter.distance = 1;
    QImage scaled = layer;
    // One stage pixel is two device pixels here, so the shadow falls on row 3, below the three
    // rows of the image. Were the scale ignored, it would show at (1, 2).
    ApplyFilter(scaled, filter, 2);  // distances in stage pixels, two device pixels each
    EXPECT_EQ(scaled.pixel(1, 1), white);
    EXPECT_EQ(scaled.pixel(1, 2), 0u);
}

TEST(Filters, GlowSpreadsTheBlurredSilhouetteTimesItsStrength) {
    swf::Filter glow = Shadow(swf::FilterType::Glow, {255, 0, 0, 255}, 3, 0, 0);
    QImage layer = Filled(3, 3, 0);
    layer.setPixel(1, 1, qRgba(255, 255, 255, 255));
    QImage once = layer;
    ApplyFilter(once, glow, 1);
    // The box of 3 covers the single white pixel from everywhere in the image, so the glow is 255
    // / 9 = 28 all round. Strength then multiplies the rounded value: 2 * 28 = 56.
    EXPECT_EQ(once.pixel(0, 0), qRgba(28, 0, 0, 28));
    EXPECT_EQ(once.pixel(2, 1), qRgba(28, 0, 0, 28));
    EXPECT_EQ(once.pixel(1, 1), qRgba(255, 255, 255, 255));
    glow.strength = 2;
    QImage twice = layer;
    ApplyFilter(twice, glow, 1);
    EXPECT_EQ(twice.pixel(0, 0), qRgba(56, 0, 0, 56));
}

TEST(Filters, InnerGlowStaysOnTheObject) {
    swf::Filter glow = Shadow(swf::FilterType::Glow, {0, 0, 255, 255}, 3, 0, 0);
    glow.inner = true;
    QImage layer = Filled(5, 5, 0);
    for (int y = 1; y <= 3; ++y) {
        for (int x = 1; x <= 3; ++x) {
            layer.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
    }
    // An inner glow comes from what the blurred silhouette lacks. Around (2, 2) all nine pixels
    // are covered, so nothing is lacking; around (1, 2) six of nine are, and about a third of the
    // blue comes in.
    ApplyFilter(layer, glow, 1);
    EXPECT_EQ(layer.pixel(0, 0), 0u);                         // nothing outside
    EXPECT_EQ(layer.pixel(2, 2), qRgba(255, 255, 255, 255));  // the middle sees no edge
    const QRgb edge = layer.pixel(1, 2);                      // blue coming in from the edge
    EXPECT_EQ(qAlpha(edge), 255);
    EXPECT_LT(qRed(edge), 255);
    EXPECT_EQ(qBlue(edge), 255);
}

TEST(Filters, BevelLightsTheEdgesFacingTheLightAndShadesTheOthers) {
    swf::Filter bevel = Shadow(swf::FilterType::Bevel, {0, 0, 0, 255}, 0, 1, 0);
    bevel.highlight = {255, 255, 255, 255};
    bevel.inner = true;
    QImage layer = Filled(7, 3, 0);
    for (int x = 2; x <= 4; ++x) {
        layer.setPixel(x, 1, qRgba(128, 128, 128, 255));
    }
    // With the object moved one pixel each way along angle 0, the two copies differ at its ends
    // and agree in the middle, so column 2 is lit, column 4 shaded and column 3 unchanged. Column
    // 5 stays clear because the bevel is an inner one.
    ApplyFilter(layer, bevel, 1);
    EXPECT_EQ(layer.pixel(2, 1), qRgba(255, 255, 255, 255));  // towards the light
    EXPECT_EQ(layer.pixel(4, 1), qRgba(0, 0, 0, 255));        // away from it
    EXPECT_EQ(layer.pixel(3, 1), qRgba(128, 128, 128, 255));
    EXPECT_EQ(layer.pixel(5, 1), 0u);
}

TEST(Filters, ColorMatrixWorksOnStraightColoursAndRounds) {
    swf::Filter filter;
    filter.type = swf::FilterType::ColorMatrix;
    // Four rows of five: the weights of red, green, blue and alpha, then an offset in 0 to 255
    // units. Red and blue change places, green becomes 20 + 5.5 = 25.5, rounded to 26, and alpha
    // 127.5, rounded to 128. The result is premultiplied again.
    filter.matrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 5.5f, 1, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0};
    QImage layer = Filled(1, 1, qRgba(10, 20, 30, 255));
    ApplyFilter(layer, filter, 1);
    EXPECT_EQ(layer.pixel(0, 0), qPremultiply(qRgba(30, 26, 10, 128)));
}

TEST(Filters, ConvolutionWeighsNeighboursAndClampsAtTheEdge) {
    swf::Filter filter;
    filter.type = swf::FilterType::Convolution;
    filter.matrixX = 3;
    filter.matrixY = 1;
    filter.matrix = {0, 0, 1};  // each pixel takes its right neighbour
    const QRgb a = qRgba(10, 0, 0, 255);
    const QRgb b = qRgba(20, 0, 0, 255);
    const QRgb c = qRgba(30, 0, 0, 255);
    QImage layer = Pixels(3, 1, {a, b, c});
    ApplyFilter(layer, filter, 1);
    EXPECT_EQ(layer.pixel(0, 0), b);
    EXPECT_EQ(layer.pixel(1, 0), c);
    EXPECT_EQ(layer.pixel(2, 0), c);

    // Without clamping, the last pixel's missing right neighbour is the default colour. The bias
    // then adds 1 to each colour channel: (0, 0, 200) becomes (1, 1, 201).
    filter.clamp = false;
    filter.defaultColor = {0, 0, 200, 255};
    filter.bias = 1;
    QImage unclamped = Pixels(3, 1, {a, b, c});
    ApplyFilter(unclamped, filter, 1);
    EXPECT_EQ(unclamped.pixel(2, 0), qRgba(1, 1, 201, 255));

    // One column over the limit leaves the image as it was. The matrix still gets a weight for
    // each column, so its width is the one thing out of range.
    filter.matrixX = kMaxConvolutionSide + 1;
    filter.matrix.assign(std::size_t(filter.matrixX), 1);
    QImage tooLarge = Pixels(3, 1, {a, b, c});
    ApplyFilter(tooLarge, filter, 1);
    EXPECT_EQ(tooLarge.pixel(0, 0), a);
}

TEST(Filters, ReachCoversTheBlurAndTheOffsetAtTheStageScale) {
    const swf::Filter shadow = Shadow(swf::FilterType::DropShadow, {0, 0, 0, 255}, 4, 5, 0);
    // Across, blur 4 reaches 2 and the distance adds 5, which makes 7 on both sides although the
    // shadow falls to one. At scale 2 the blur of 8 reaches 4 and the distance is 10, so 14.
    EXPECT_EQ(FilterReach(shadow, 1), QMargins(7, 2, 7, 2));
    EXPECT_EQ(FilterReach(shadow, 2), QMargins(14, 4, 14, 4));
    swf::Filter blur;
    blur.blurX = 10;
    blur.blurY = 0;
    blur.passes = 3;
    EXPECT_EQ(FilterReach(blur, 1), QMargins(15, 0, 15, 0));
    swf::Filter inner = shadow;
    inner.inner = true;
    // An inner effect paints within the object and a colour matrix moves nothing, so neither needs
    // a margin.
    EXPECT_EQ(FilterReach(inner, 1), QMargins());
    swf::Filter matrix;
    matrix.type = swf::FilterType::ColorMatrix;
    EXPECT_EQ(FilterReach(matrix, 1), QMargins());
}

TEST(Filters, AnObjectsFiltersAddUpToAReachOfAtMostALayerCap) {
    swf::Filter blur;
    blur.blurX = 10;
    blur.blurY = 2;
    std::vector<swf::Filter> filters = {blur, blur};
    LayerEffects effects;
    // The effects hold a pointer to the vector, so assigning new contents to filters below changes
    // what LayerReach sees. The vector must outlive the effects.
    effects.filters = &filters;
    EXPECT_EQ(LayerReach(effects, 1), QMargins(10, 2, 10, 2));
    blur.blurX = 255;
    blur.passes = 15;
    filters = {blur, blur};
    // Across, each blur reaches 127 * 15 = 1905, so the sum is cut to the cap. Down, blur 2 is a
    // box of 3 that reaches 1 * 15, and two of them give 30; each axis is capped by itself.
    EXPECT_EQ(LayerReach(effects, 1), QMargins(kMaxLayerReach, 30, kMaxLayerReach, 30));
}

}  // namespace
}  // namespace stage
