#include <gtest/gtest.h>

#include <QImage>

#include "movies/Path.h"
#include "movies/Shape.h"
#include "movies/SwfWriter.h"
#include "stage/play/MoviePlayback.h"
#include "stage/read/SwfReader.h"

// How wide a stroke comes out under a stretched placement, by its line style's scaling.
namespace stage {
namespace {

struct StrokeCase {
    const char* name;
    bool scaleX;
    bool scaleY;
    swf::Matrix placement;
    bool inSprite;  // placed inside a sprite at identity, the sprite stretched instead
    double pixels;  // the horizontal line's thickness
};

// A black horizontal line two pixels wide through the middle of a white 100 x 100 stage,
// stretched as the case says, and its thickness measured down the middle column.
double LineThickness(const StrokeCase& c) {
    movies::SwfWriter writer(2000, 2000, 24, {255, 255, 255, 255});
    movies::LineStyle line{40, {0, 0, 0, 255}, swf::Cap::None, c.scaleX, c.scaleY};
    movies::Shape shape;
    shape.Stroke(movies::Path().MoveTo(-200, 0).LineTo(200, 0), line);
    const std::uint16_t id = writer.Define(shape);
    const swf::Matrix at = swf::Matrix::Translate(1000, 1000) * c.placement;
    movies::Scene scene;
    if (c.inSprite) {
        movies::Timeline sprite;
        sprite.AddFrame({{1, {id, swf::Matrix(), {}, 0}}});
        scene[1] = {writer.DefineSprite(sprite), at, {}, 0};
    } else {
        scene[1] = {id, at, {}, 0};
    }
    writer.Root().AddFrame(scene);
    const SwfReadResult read = ReadSwf(writer.Write(movies::SwfWriter::Compression::None));
    EXPECT_TRUE(read.Ok()) << read.error.message;
    MoviePlayback playback(read.movie);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    playback.Render(image, RenderQuality::High);
    double dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        dark += (255 - qGreen(image.pixel(50, y))) / 255.0;
    }
    return dark;
}

TEST(StrokeScaling, WidthFollowsTheLineStylesScaling) {
    const swf::Matrix tall = swf::Matrix::Scale(1, 4);
    const swf::Matrix wide = swf::Matrix::Scale(4, 1);
    const StrokeCase cases[] = {
        {"unstretched", true, true, swf::Matrix(), false, 2},
        {"even scale", true, true, swf::Matrix::Scale(3, 3), false, 6},
        // Grows by the placed unit square's diagonal: the quadratic mean of the two scales
        // when stretched, less where skewed, and evenly all round.
        {"stretched: the quadratic mean of the scales", true, true, tall, false, 5.83},
        {"skewed: the placed diagonal", true, true, swf::Matrix{1, 0, 1, 1, 0, 0}, false, 3.16},
        {"vertical only, stretched tall", false, true, tall, false, 8},
        {"vertical only, stretched wide", false, true, wide, false, 2},
        {"horizontal only, stretched wide", true, false, wide, false, 8},
        {"horizontal only, stretched tall", true, false, tall, false, 2},
        {"never scales", false, false, swf::Matrix::Scale(4, 4), false, 2},
        {"a stretched sprite stretches the stroke", true, true, tall, true, 8},
        {"never scales, in a stretched sprite", false, false, tall, true, 8},
        {"thinner than a pixel: one pixel", true, true, swf::Matrix::Scale(0.25, 0.25), false, 1},
    };
    for (const StrokeCase& c : cases) {
        EXPECT_NEAR(LineThickness(c), c.pixels, 0.3) << c.name;
    }
}

}  // namespace
}  // namespace stage
