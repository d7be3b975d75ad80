/*
 * Builds movies that ask a player for unusually much work: thousands of stacked see-through
 * shapes, a crowded frame to go back to, a million moves within one frame, and nested masks over a
 * very large stage. Each builder defines its shapes first, then adds the placements that name
 * them, and has Movie and Compressed wrap the tags. The place of a tag among the ShowFrame tags
 * decides which frame it changes.
 */
#include "tests/stage/HostileMovies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "movies/BitWriter.h"
#include "movies/Path.h"
#include "movies/Shape.h"
#include "movies/SwfRecords.h"
#include "swf/Units.h"

namespace stage {
namespace {

constexpr swf::Rect kPetStage{0, 2000, 0, 2000};
// Must stay well below 65535: the loops count in uint16_t with <= and would wrap round at that
// limit and never end.
constexpr std::uint16_t kMostObjects = 10000;
// The longest straight edge a shape record holds, in twips.
constexpr double kLongestEdge = 65000;

// A closed polygon with one solid fill; long sides go in steps an edge record holds.
Bytes PolygonShape(std::uint16_t id, const std::vector<movies::Point>& corners,
                   std::uint32_t rgba) {
    std::vector<movies::Point> points;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const movies::Point from = corners[i];
        const movies::Point to = corners[(i + 1) % corners.size()];
        // The longer of the two distances decides: a side of 327680 twips gives int(5.04) + 1 = 6
        // steps of about 54613. Each step adds only its start, as a side's end is the next side's
        // first point.
        const int steps =
            int(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / kLongestEdge) + 1;
        for (int step = 0; step < steps; ++step) {
            points.push_back(
                {from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
        }
    }
    const swf::Rgba color{std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16),
                          std::uint8_t(rgba >> 8), std::uint8_t(rgba)};
    movies::Shape shape;
    shape.Fill(movies::Path().Polygon(points), movies::FillStyle::Solid(color));
    return Tag(shape.TagCode(), shape.TagBody(id));
}

Bytes RectanglePolygon(std::uint16_t id, const swf::Rect& r, std::uint32_t rgba) {
    const double left = r.xMin, top = r.yMin, right = r.xMax, bottom = r.yMax;
    return PolygonShape(id, {{left, top}, {right, top}, {right, bottom}, {left, bottom}}, rgba);
}

// A PlaceObject2 that moves the object at depth to (tx, ty).
Bytes MoveObject(std::uint16_t depth, std::int32_t tx, std::int32_t ty) {
    movies::BitWriter out;
    // Move (0x01) and matrix (0x04) without a character flag, so the object already at depth keeps
    // its character.
    out.WriteU8(0x01 | 0x04);
    out.WriteU16(depth);
    movies::WriteMatrix(out, swf::Matrix::Translate(tx, ty));
    return Tag(swf::TagCode::PlaceObject2, out.Bytes());
}

}  // namespace

Bytes ManyPlacementsMovie() {
    // A comb of 400 teeth from the top edge to the bottom one.
    std::vector<movies::Point> comb;
    // The points run (0, 0), (2, 2000), (5, 0), (7, 2000) and so on, 801 with the last corner.
    for (int tooth = 0; tooth < 400; ++tooth) {
        comb.push_back({tooth * 5.0, 0});
        comb.push_back({tooth * 5.0 + 2, 2000});
    }
    comb.push_back({2000, 0});
    std::vector<Bytes> tags = {PolygonShape(1, comb, 0x80402080),
                               RectanglePolygon(2, kPetStage, 0x00000040)};
    // 9999 half-transparent combs on top of one another, none fully hiding those below.
    for (std::uint16_t depth = 2; depth <= kMostObjects; ++depth) {
        tags.push_back(PlaceObject2(depth, 1));
    }
    tags.push_back(PlaceObject2(1, 2));
    tags.push_back(ShowFrame());
    // The second frame shifts only the rectangle at depth 1, beneath all the combs, by 40 twips.
    tags.push_back(RemoveObject2(1));
    tags.push_back(PlaceObject2(1, 2, 40, 0));
    tags.push_back(ShowFrame());
    tags.push_back(End());
    return Compressed(Movie(kPetStage, tags));
}

Bytes RewindingMovie() {
    std::vector<Bytes> tags = {RectanglePolygon(1, {0, 40, 0, 40}, 0x20A020FF)};
    // Ten rounds make 100000 placements; from the second round on each depth is already taken.
    for (int round = 0; round < 10; ++round) {
        for (std::uint16_t depth = 1; depth <= kMostObjects; ++depth) {
            tags.push_back(PlaceObject2(depth, 1));
        }
    }
    tags.push_back(ShowFrame());
    // Takes away the 5000 odd depths, so going back to the first frame means restoring them.
    for (std::uint16_t depth = 1; depth <= kMostObjects; depth += 2) {
        tags.push_back(RemoveObject2(depth));
    }
    tags.push_back(ShowFrame());
    tags.push_back(End());
    return Compressed(Movie(kPetStage, tags));
}

Bytes ManyMovesMovie() {
    constexpr int moves = 1000000;
    std::vector<Bytes> tags = {RectanglePolygon(1, {0, 40, 0, 40}, 0x2060A0FF)};
    // The 4 covers the shape, two ShowFrame tags and End.
    tags.reserve(kMostObjects + moves + 4);
    for (std::uint16_t depth = 1; depth <= kMostObjects; ++depth) {
        tags.push_back(PlaceObject2(depth, 1, (depth % 50) * 40, 0));
    }
    // All moves come before the first ShowFrame, so its picture has only the last: 999999 % 8 is
    // 7, which gives x 140.
    for (int move = 0; move < moves; ++move) {
        tags.push_back(MoveObject(1, (move % 8) * 20, 0));
    }
    tags.push_back(ShowFrame());
    tags.push_back(ShowFrame());
    tags.push_back(End());
    return Compressed(Movie(kPetStage, tags));
}

Bytes NestedMasksMovie() {
    constexpr std::int32_t side = 16384 * swf::kTwipsPerPixel;
    constexpr swf::Rect huge{0, side, 0, side};
    std::vector<Bytes> tags = {RectanglePolygon(1, huge, 0xFFFFFFFF),
                               RectanglePolygon(2, huge, 0x3060C0FF)};
    constexpr std::uint16_t masks = 9;
    for (std::uint16_t depth = 1; depth <= masks; ++depth) {
        // Each mask clips the depths above its own up to 10, so mask 9 lies inside masks 1 to 8
        // and the shape at depth 10 inside all nine.
        tags.push_back(PlaceObject2(depth, 1, 0, 0, masks + 1));
    }
    tags.push_back(PlaceObject2(masks + 1, 2));
    tags.push_back(ShowFrame());
    tags.push_back(End());
    return Compressed(Movie(huge, tags));
}

std::vector<HostileMovie> HostileMovies() {
    return {{"placements", ManyPlacementsMovie()},
            {"rewinds", RewindingMovie()},
            {"moves", ManyMovesMovie()},
            {"masks", NestedMasksMovie()}};
}

}  // namespace stage
