/*
 * Builds small movies byte by byte and checks morph shapes as they are read, mixed and drawn.
 * Edges and fill bytes go into a morph tag, which is joined in a movie by placements whose ratio
 * picks the point between start and end. Two tests take such a movie through ReadSwf, one of them
 * rendering it as well; the other two hand a MorphShape straight to MorphShapeAt. Ratios run from
 * 0 to 65535, so 32768 lies just past halfway, which decides how some expected values round.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "movies/BitWriter.h"
#include "movies/SwfRecords.h"
#include "stage/draw/MorphShapeAt.h"
#include "stage/play/MoviePlayback.h"
#include "stage/read/SwfReader.h"
#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/ShapeRecordMakers.h"

namespace stage {
namespace {

using movies::BitWriter;
using swf::TagCode;

constexpr swf::Rect kStage{0, 400, 0, 400};  // 20 x 20 pixels

// A square's edges from (x, y), with fill 1 when withFill, each record in full.
void WriteSquare(BitWriter& out, std::int32_t x, std::int32_t y, std::int32_t size, bool withFill) {
    out.WriteUB(4, withFill ? 1 : 0);  // fill bits
    out.WriteUB(4, 0);                 // line bits
    WriteRectangleEdges(out, {x, x + size, y, y + size}, withFill);
    // Pads to a whole byte, so that the next square starts on a byte boundary and MorphSquare can
    // measure the first one in bytes.
    out.Align();
}

// Takes the top byte first, so the value reads as 0xRRGGBBAA and the bytes come out red, green,
// blue, alpha.
void WriteRgba(BitWriter& out, std::uint32_t rgba) {
    for (int shift : {24, 16, 8, 0}) {
        out.WriteU8(std::uint8_t(rgba >> shift));
    }
}

// DefineMorphShape (version 1) or DefineMorphShape2 (2) of a square that moves and changes
// colour: fillBytes is its one MORPHFILLSTYLE.
Bytes MorphSquare(int version, const Bytes& fillBytes, std::int32_t from = 0,
                  std::int32_t to = 200) {
    BitWriter edges;
    WriteSquare(edges, from, from, 200, true);
    const std::size_t startEdges = edges.Bytes().size();
    // The end edges select no fill: the start's records choose the style for both.
    WriteSquare(edges, to, to, 200, false);
    BitWriter out;
    out.WriteU16(1);
    movies::WriteRect(out, {from, from + 200, from, from + 200});
    movies::WriteRect(out, {to, to + 200, to, to + 200});
    // Version 2 adds the edge bounds of both squares and a flags byte. With no strokes to widen
    // the shape, they equal the bounds above.
    if (version == 2) {
        movies::WriteRect(out, {from, from + 200, from, from + 200});
        movies::WriteRect(out, {to, to + 200, to, to + 200});
        out.WriteU8(0x01);  // scaling strokes
    }
    // Offset from the end of this field to the end edges: the fill count byte, the fill style, the
    // line count byte and the start edges. The 9 bytes of SolidRedToBlue give 11 + startEdges. It
    // has to change with anything written in between.
    out.WriteU32(std::uint32_t(1 + fillBytes.size() + 1 + startEdges));
    out.WriteU8(1);
    out.WriteBytes(fillBytes);
    out.WriteU8(0);  // no line styles
    out.WriteBytes(edges.Bytes());
    return Tag(version == 1 ? TagCode::DefineMorphShape : TagCode::DefineMorphShape2, out.Bytes());
}

Bytes SolidRedToBlue() {
    BitWriter out;
    out.WriteU8(0x00);
    WriteRgba(out, 0xFF0000FF);
    WriteRgba(out, 0x0000FFFF);
    return out.Bytes();
}

// Flag 0x10 announces the ratio, 0x02 a character id and 0x01 a change to what already sits at the
// depth. A move therefore writes no id, and the id argument is ignored.
Bytes PlaceWithRatio(std::uint16_t depth, std::uint16_t id, std::uint16_t ratio, bool move) {
    BitWriter out;
    out.WriteU8(std::uint8_t(move ? 0x11 : 0x12));
    out.WriteU16(depth);
    if (!move) {
        out.WriteU16(id);
    }
    out.WriteU16(ratio);
    return Tag(TagCode::PlaceObject2, out.Bytes());
}

// Drops the alpha byte so that expected colours can be written as 0xRRGGBB.
QRgb PixelAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST(MorphShapes, ReadAsTwoStyleSetsAndTwoEdgeLists) {
    for (int version : {1, 2}) {
        const SwfReadResult read =
            ReadSwf(Movie(kStage, {MorphSquare(version, SolidRedToBlue()),
                                   PlaceWithRatio(1, 1, 0, false), ShowFrame(), End()}));
        ASSERT_TRUE(read.Ok()) << read.error.message;
        ASSERT_EQ(read.movie->morphShapes.count(1), 1u) << version;
        const swf::MorphShape& morph = *read.movie->morphShapes.at(1);
        EXPECT_EQ(morph.endBounds.xMin, 200) << version;
        ASSERT_EQ(morph.startStyles.fills.size(), 1u) << version;
        EXPECT_EQ(morph.startStyles.fills[0].color.r, 255) << version;
        EXPECT_EQ(morph.endStyles.fills[0].color.b, 255) << version;
        // Both lists have to be equally long, since the mix pairs them record by record.
        EXPECT_EQ(morph.startRecords.size(), 5u) << version;
        EXPECT_EQ(morph.endRecords.size(), 5u) << version;
        EXPECT_EQ(read.movie->timeline.frames[0].controls[0].place.ratio, 0) << version;
    }
}

TEST(MorphShapes, DrawnAtThePlacementsRatio) {
    const Bytes file =
        Movie(kStage, {MorphSquare(1, SolidRedToBlue()), PlaceWithRatio(1, 1, 0, false),
                       ShowFrame(), PlaceWithRatio(1, 1, 32768, true), ShowFrame(),
                       PlaceWithRatio(1, 1, 65535, true), ShowFrame(), End()});
    const SwfReadResult read = ReadSwf(file);
    ASSERT_TRUE(read.Ok()) << read.error.message;
    MoviePlayback playback(read.movie);
    QImage image(playback.StageSize(), QImage::Format_ARGB32_Premultiplied);
    // The 10 pixel square covers 0 to 10 at the start, 5 to 15 halfway and 10 to 20 at the end.
    // Halfway, red is 255 * 32767 / 65535 = 127.498 and blue 127.502, so they round apart to 0x7F
    // and 0x80.
    const struct {
        const char* name;
        std::vector<std::tuple<int, int, QRgb>> pixels;
    } frames[] = {
        {"start", {{2, 2, 0xFF0000}, {12, 12, 0xFFFFFF}}},
        {"halfway", {{2, 2, 0xFFFFFF}, {7, 7, 0x7F0080}, {16, 16, 0xFFFFFF}}},
        {"end", {{7, 7, 0xFFFFFF}, {12, 12, 0x0000FF}, {19, 19, 0x0000FF}}},
    };
    for (const auto& frame : frames) {
        playback.Render(image, RenderQuality::Low);
        for (const auto& [x, y, rgb] : frame.pixels) {
            EXPECT_EQ(PixelAt(image, x, y), rgb) << frame.name << " (" << x << ", " << y << ")";
        }
        // Steps only after drawing, because playback begins on the first frame.
        playback.NextFrame();
    }
}

TEST(MorphShapes, EdgesMixRecordByRecord) {
    swf::MorphShape morph;
    morph.startRecords = {Move(0, 0), Line(100, 0), Line(0, 100)};
    morph.endRecords = {Move(100, 0), Curve(50, -100, 50, 100), Line(1, 0)};
    const swf::Shape half = MorphShapeAt(morph, 32768);
    ASSERT_EQ(half.records.size(), 3u);
    EXPECT_EQ(half.records[0].moveX, 50);
    // The start's straight edge runs from (0, 0) to (100, 0), its control halfway at (50, 0);
    // the end's curve from (100, 0) through (150, -100) to (200, 0).
    const swf::ShapeRecord& curve = half.records[1];
    EXPECT_EQ(curve.kind, swf::ShapeRecord::Kind::CurvedEdge);
    // Points are mixed as absolute positions and then turned back into deltas. The controls (50,
    // 0) and (150, -100) mix to (100, -50), which is (50, -50) from the pen at (50, 0); the
    // anchors mix to (150, 0), which is (50, 50) from that control.
    EXPECT_EQ(curve.controlDx, 50);
    EXPECT_EQ(curve.controlDy, -50);
    EXPECT_EQ(curve.anchorDx, 50);
    EXPECT_EQ(curve.anchorDy, 50);
    // From (100, 100) and (201, 0): the mix ends at (151, 50), from the pen at (150, 0).
    const swf::ShapeRecord& line = half.records[2];
    EXPECT_EQ(line.kind, swf::ShapeRecord::Kind::StraightEdge);
    EXPECT_EQ(line.anchorDx, 1);
    EXPECT_EQ(line.anchorDy, 50);
}

TEST(MorphShapes, StylesMixGradientsAndFocalPointsToo) {
    swf::FillStyle start;
    start.type = swf::FillType::FocalGradient;
    start.matrix = swf::Matrix::Scale(1, 1);
    start.gradient.stops = {{0, {255, 0, 0, 255}}, {200, {0, 0, 0, 0}}};
    start.gradient.focalPoint = -0.5;
    // Copying the start keeps the fill type and the number of stops alike, so the stops pair up
    // one to one.
    swf::FillStyle end = start;
    end.matrix = swf::Matrix::Scale(3, 2);
    end.matrix.tx = 100;
    end.gradient.stops = {{100, {0, 0, 255, 255}}, {255, {255, 255, 255, 255}}};
    end.gradient.focalPoint = 0.5;
    swf::LineStyle thin;
    thin.width = 20;
    swf::LineStyle thick;
    thick.width = 60;
    thick.color = {0, 200, 0, 255};
    swf::MorphShape morph;
    morph.startStyles = {{start}, {thin}};
    morph.endStyles = {{end}, {thick}};
    // 16384 / 65535 is a hair over a quarter, hence the tolerances on the fractional values. Whole
    // numbers round to the nearest: red 191.25 to 191, blue 63.75 to 64, and the second stop's
    // ratio 200 + 13.75 to 214.
    const swf::Shape quarter = MorphShapeAt(morph, 16384);
    const swf::FillStyle& fill = quarter.styles.fills.at(0);
    EXPECT_NEAR(fill.matrix.a, 1.5, 1e-3);
    EXPECT_NEAR(fill.matrix.d, 1.25, 1e-3);
    EXPECT_NEAR(fill.matrix.tx, 25, 1e-2);
    EXPECT_NEAR(fill.gradient.focalPoint, -0.25, 1e-3);
    EXPECT_EQ(fill.gradient.stops[0].ratio, 25);
    EXPECT_EQ(fill.gradient.stops[0].color, (swf::Rgba{191, 0, 64, 255}));
    EXPECT_EQ(fill.gradient.stops[1].ratio, 214);
    EXPECT_EQ(quarter.styles.lines.at(0).width, 30);
    EXPECT_EQ(quarter.styles.lines.at(0).color.g, 50);
    // The full ratio has to give back the end fill exactly, with no rounding left over.
    const swf::Shape end65535 = MorphShapeAt(morph, 65535);
    EXPECT_EQ(end65535.styles.fills.at(0), end);
}

}  // namespace
}  // namespace stage
