#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "movies/Path.h"
#include "movies/SwfWriter.h"
#include "movies/TagCodes.h"
#include "movies/tests/SwfTestReader.h"

namespace {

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

TEST(SwfWriterTest, HeaderRoundTripsUncompressedAndZlib) {
    for (const auto compression : {SwfWriter::Compression::None, SwfWriter::Compression::Zlib}) {
        const std::vector<uint8_t> bytes = SmallMovie().Write(compression);
        const SwfFile file = ReadSwf(bytes);
        const bool zlib = compression == SwfWriter::Compression::Zlib;
        EXPECT_EQ(file.signature, zlib ? "CWS" : "FWS");
        EXPECT_EQ(file.version, SwfWriter::kVersion);
        EXPECT_EQ(file.fileLength, file.decodedLength);
        if (!zlib) {
            EXPECT_EQ(file.fileLength, bytes.size());
        }
        EXPECT_EQ(file.xMin, 0);
        EXPECT_EQ(file.xMax, 2000);
        EXPECT_EQ(file.yMin, 0);
        EXPECT_EQ(file.yMax, 1500);
        EXPECT_EQ(file.frameRate88, 0x0c80);
        EXPECT_EQ(file.frameCount, 3);

        ASSERT_GE(file.tags.size(), 4u);
        EXPECT_EQ(file.tags[0].code, kTagFileAttributes);
        EXPECT_EQ(file.tags[1].code, kTagSetBackgroundColor);
        EXPECT_EQ(file.tags[1].body, (std::vector<uint8_t>{10, 20, 30}));
        EXPECT_EQ(file.tags[2].code, kTagDefineShape3);
        EXPECT_EQ(file.tags.back().code, kTagEnd);
        int shown = 0;
        for (const SwfTag& tag : file.tags) {
            shown += tag.code == kTagShowFrame;
        }
        EXPECT_EQ(shown, 3);
    }
}

TEST(SwfWriterTest, LongTagBodiesUseTheLongHeader) {
    BitWriter out;
    WriteTag(out, kTagDefineShape3, std::vector<uint8_t>(62, 0));
    WriteTag(out, kTagDefineShape3, std::vector<uint8_t>(63, 0));
    const std::vector<uint8_t>& bytes = out.Bytes();
    ASSERT_EQ(bytes.size(), 2u + 62 + 6 + 63);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, kTagDefineShape3 << 6 | 62);
    EXPECT_EQ(bytes[64] | bytes[65] << 8, kTagDefineShape3 << 6 | 0x3f);
    EXPECT_EQ(bytes[66], 63);
}

TEST(ShapeTest, SquareEncodesAsDefineShape3Records) {
    Shape square;
    square.Fill(Path().Rectangle(0, 0, 400, 400), FillStyle::Solid({200, 0, 0, 255}));
    EXPECT_EQ(square.TagCode(), kTagDefineShape3);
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
        EXPECT_EQ(shape->TagCode(), kTagDefineShape4);
    }
    // After the id, the shape bounds include half the line width; the edge
    // bounds do not.
    const std::vector<uint8_t> body = lines.TagBody(1);
    TestBitReader bits(body, 2);
    const int shapeBits = static_cast<int>(bits.UB(5));
    const int32_t shapeBounds[] = {bits.SB(shapeBits), bits.SB(shapeBits), bits.SB(shapeBits),
                                   bits.SB(shapeBits)};
    EXPECT_THAT(shapeBounds, testing::ElementsAre(-10, 110, -10, 10));
    bits.Align();
    const int edgeBits = static_cast<int>(bits.UB(5));
    const int32_t edgeBounds[] = {bits.SB(edgeBits), bits.SB(edgeBits), bits.SB(edgeBits),
                                  bits.SB(edgeBits)};
    EXPECT_THAT(edgeBounds, testing::ElementsAre(0, 100, 0, 0));
}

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
    for (const Segment& segment : ellipse.segments) {
        EXPECT_TRUE(segment.curved);
        // Every anchor, and the middle of every arc, lies on the ellipse.
        const Point from = &segment == &ellipse.segments[0] ? ellipse.start : (&segment - 1)->to;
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
