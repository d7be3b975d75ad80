/*
 * Checks the writer at three levels: whole movies, single tags, and the shapes and paths they are
 * built from. Whole files go through the stage's own reader for the header and timeline, and
 * through WrittenFileTags for the raw tag order. Shape records are compared byte by byte or
 * decoded with the stage's bit reader, while paths are checked by geometry alone. The tests share
 * no state, since each builds its own movie, shape or path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "movies/Path.h"
#include "movies/SwfWriter.h"
#include "movies/TagWriter.h"
#include "movies/tests/WrittenTags.h"
#include "stage/read/BitReader.h"
#include "stage/read/Structures.h"
#include "stage/read/SwfReader.h"

namespace movies {
namespace {

// One square shown in three frames, 100 further right in each. The values are repeated in the
// header test, so a change of size, rate, colour or frame count here must be made there too.
SwfWriter SmallMovie() {
    SwfWriter movie(2000, 1500, 12.5, {10, 20, 30, 255});
    Shape square;
    square.Fill(Path().Rectangle(0, 0, 400, 400), FillStyle::Solid({200, 0, 0, 255}));
    const uint16_t id = movie.Define(square);
    for (int frame = 0; frame < 3; ++frame) {
        Scene scene;
        scene[1] = {id, Matrix::Translate(100.0 * frame, 0), {}, 0};
        movie.Root().AddFrame(scene);
    }
    return movie;
}

// Bytes 4 to 7 hold the length, least significant first. The top byte is cast to unsigned before
// its shift because a value of 128 or more would otherwise reach the sign bit of an int.
uint32_t StatedLength(const std::vector<uint8_t>& file) {
    return file.at(4) | file.at(5) << 8 | file.at(6) << 16 | uint32_t(file.at(7)) << 24;
}

TEST(SwfWriterTest, HeaderRoundTripsUncompressedAndZlib) {
    const std::vector<uint8_t> plain = SmallMovie().Write(SwfWriter::Compression::None);
    EXPECT_EQ(StatedLength(plain), plain.size());
    for (const auto compression : {SwfWriter::Compression::None, SwfWriter::Compression::Zlib}) {
        const std::vector<uint8_t> bytes = SmallMovie().Write(compression);
        const bool zlib = compression == SwfWriter::Compression::Zlib;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), zlib ? "CWS" : "FWS");
        // Both state the length of the file uncompressed.
        EXPECT_EQ(StatedLength(bytes), plain.size());
        const stage::SwfReadResult read = stage::ReadSwf(bytes);
        ASSERT_TRUE(read.Ok()) << read.error.message;
        const swf::Movie& file = *read.movie;
        EXPECT_EQ(file.compressed, zlib);
        EXPECT_EQ(file.version, SwfWriter::kVersion);
        EXPECT_EQ(file.stage, (swf::Rect{0, 2000, 0, 1500}));
        // Exact equality is fine here: the header stores the rate in 8.8 fixed point, and 12.5 *
        // 256 = 3200 has no rounding.
        EXPECT_EQ(file.frameRate, 12.5);
        EXPECT_EQ(file.frameCount, 3);
        EXPECT_EQ(file.background, (swf::Rgba{10, 20, 30, 255}));
        EXPECT_EQ(file.timeline.frames.size(), 3u);
    }

    const std::vector<WrittenTag> tags = WrittenFileTags(plain);
    ASSERT_GE(tags.size(), 4u);
    EXPECT_EQ(tags[0].code, swf::TagCode::FileAttributes);
    EXPECT_EQ(tags[1].code, swf::TagCode::SetBackgroundColor);
    // The tag carries only red, green and blue, so the alpha of 255 given to the movie does not
    // show up in its body.
    EXPECT_EQ(tags[1].body, (std::vector<uint8_t>{10, 20, 30}));
    EXPECT_EQ(tags[2].code, swf::TagCode::DefineShape3);
    EXPECT_EQ(tags.back().code, swf::TagCode::End);
    int shown = 0;
    for (const WrittenTag& tag : tags) {
        shown += tag.code == swf::TagCode::ShowFrame;
    }
    EXPECT_EQ(shown, 3);
}

// A short header packs the length into the low six bits of its two bytes, and the value 63 there
// means that a 32-bit length follows. So 62 is the longest body with a two-byte header and 63 the
// first that needs six bytes.
TEST(SwfWriterTest, LongTagBodiesUseTheLongHeader) {
    BitWriter out;
    WriteTag(out, swf::TagCode::DefineShape3, std::vector<uint8_t>(62, 0));
    WriteTag(out, swf::TagCode::DefineShape3, std::vector<uint8_t>(63, 0));
    constexpr int kCode = int(swf::TagCode::DefineShape3);
    const std::vector<uint8_t>& bytes = out.Bytes();
    ASSERT_EQ(bytes.size(), 2u + 62 + 6 + 63);
    // The first tag takes 2 + 62 bytes, so the second starts at byte 64 and its long length at
    // byte 66.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, kCode << 6 | 62);
    EXPECT_EQ(bytes[64] | bytes[65] << 8, kCode << 6 | 0x3f);
    EXPECT_EQ(bytes[66], 63);
}

TEST(ShapeTest, SquareEncodesAsDefineShape3Records) {
    Shape square;
    square.Fill(Path().Rectangle(0, 0, 400, 400), FillStyle::Solid({200, 0, 0, 255}));
    EXPECT_EQ(square.TagCode(), swf::TagCode::DefineShape3);
    // The bounds show the packing: 400 needs nine bits and a sign, so the five-bit width says 10,
    // and 5 + 4 * 10 = 45 bits are padded to six bytes.
    const std::vector<uint8_t> expected = {
        0x01, 0x00,                          // character id
        0x50, 0x00, 0xc8, 0x00, 0x0c, 0x80,  // bounds 0..400 x 0..400, 10-bit fields
        0x01, 0x00, 0xc8, 0x00, 0x00, 0xff,  // one solid RGBA fill
        0x00,                                // no line styles
        0x11,                                // one bit each for fill and line indexes
        // Move to (0, 0) with fill 1 on the right of a clockwise path, four
        // straight 10-bit edges (right, down, left, up), end of shape.
        0x3c, 0x0b, 0x81, 0x90, 0xe1, 0x64, 0x38, 0x27, 0x0e, 0x19, 0xc0, 0x00};
    EXPECT_EQ(square.TagBody(1), expected);
}

TEST(ShapeTest, FlatCapsAndTheWindingRuleNeedDefineShape4) {
    Shape lines;
    lines.Stroke(Path().MoveTo(0, 0).LineTo(100, 0), {20, {0, 0, 0, 255}, LineStyle::Cap::None});
    Shape winding;
    winding.Fill(Path().Circle(0, 0, 50), FillStyle::Solid({0, 0, 0, 255})).NonZeroWinding();
    for (const Shape* shape : {&lines, &winding}) {
        EXPECT_EQ(shape->TagCode(), swf::TagCode::DefineShape4);
    }
    // After the id, the shape bounds include half the line width; the edge
    // bounds do not.
    const std::vector<uint8_t> body = lines.TagBody(1);
    stage::SwfBitReader bits(body.data() + 2, body.size() - 2);
    // The line runs from x 0 to 100 and is 20 wide, so half of that, 10, is added on each side.
    // The two-byte id is skipped before reading.
    EXPECT_EQ(stage::ReadRect(bits), (swf::Rect{-10, 110, -10, 10}));
    EXPECT_EQ(stage::ReadRect(bits), (swf::Rect{0, 100, 0, 0}));
    EXPECT_FALSE(bits.Failed());
}

// Building such a shape must succeed; the refusal comes when TagBody encodes it. An edge's delta
// has at most 17 signed bits, up to 65535, so 70000 does not fit.
TEST(ShapeTest, RefusesWhatTheRecordsCannotHold) {
    Shape tooLong;
    tooLong.Stroke(Path().MoveTo(0, 0).LineTo(70000, 0), {20, {0, 0, 0, 255}});
    EXPECT_THROW(tooLong.TagBody(1), std::length_error);
    Shape tooManyStops;
    tooManyStops.Fill(Path().Circle(0, 0, 100),
                      FillStyle::Radial({0, 0}, 100, 100, std::vector<GradientStop>(9)));
    EXPECT_THROW(tooManyStops.TagBody(1), std::invalid_argument);
}

TEST(PathTest, EllipseIsEightQuadraticArcsOnTheCurve) {
    Path path;
    path.Ellipse(1000, 800, 300, 200);
    ASSERT_EQ(path.Subpaths().size(), 1u);
    const Subpath& ellipse = path.Subpaths()[0];
    ASSERT_EQ(ellipse.segments.size(), 8u);
    // A segment holds its control point and end only, so it starts where the one before it ended.
    // The loop must take references, since that earlier segment is found by stepping back from the
    // address.
    for (const Segment& segment : ellipse.segments) {
        EXPECT_TRUE(segment.curved);
        // Every anchor, and the middle of every arc, lies on the ellipse.
        const Point from = &segment == &ellipse.segments[0] ? ellipse.start : (&segment - 1)->to;
        // The curve at half way weighs start, control and end by 1/4, 1/2 and 1/4. Quadratic arcs
        // only approximate an ellipse, hence the tolerance of 0.02 below.
        const Point middle{0.25 * from.x + 0.5 * segment.control.x + 0.25 * segment.to.x,
                           0.25 * from.y + 0.5 * segment.control.y + 0.25 * segment.to.y};
        for (const Point p : {segment.to, middle}) {
            const double u = (p.x - 1000) / 300, v = (p.y - 800) / 200;
            EXPECT_NEAR(u * u + v * v, 1.0, 0.02);
        }
    }
    EXPECT_NEAR(ellipse.segments.back().to.x, ellipse.start.x, 1e-9);
    EXPECT_NEAR(ellipse.segments.back().to.y, ellipse.start.y, 1e-9);
}

}  // namespace
}  // namespace movies
