/*
 * Compares what the writer holds in memory with what the stage's reader makes of the written file.
 * Shapes are brought to a common form, lists of absolute outlines on the twip grid, because the
 * file stores relative edges and the writer keeps fractional paths. Timelines are compared by
 * playing them and checking the display list against the scene for each frame. The helpers pass a
 * growing location string down, so a failure names the movie, shape or sprite, frame and depth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "movies/Movies.h"
#include "stage/play/Timeline.h"
#include "stage/read/SwfReader.h"
#include "swf/ColorTransform.h"
#include "swf/Movie.h"

// Every movie of the pet, written and then read by the stage's own reader, gives back the
// shapes, styles, placements and frame count the writer was given.
namespace movies {
namespace {

// The file keeps matrices in 16.16 fixed point with whole-twip translations, colour terms in
// 8.8 fixed point with whole add terms, and points in whole twips.
constexpr double kScaleStep = 1.0 / 65536;
constexpr double kColorStep = 1.0 / 256;

void ExpectMatrix(const swf::Matrix& read, const swf::Matrix& meant, const std::string& where) {
    EXPECT_NEAR(read.a, meant.a, kScaleStep / 2) << where;
    EXPECT_NEAR(read.b, meant.b, kScaleStep / 2) << where;
    EXPECT_NEAR(read.c, meant.c, kScaleStep / 2) << where;
    EXPECT_NEAR(read.d, meant.d, kScaleStep / 2) << where;
    EXPECT_EQ(read.tx, std::lround(meant.tx)) << where;
    EXPECT_EQ(read.ty, std::lround(meant.ty)) << where;
}

// The read terms are first turned back into the writer's own type. A multiplier of 0.78 is stored
// as 200 / 256 = 0.78125, which is within half a step.
void ExpectColors(const swf::Cxform& read, const ColorTransform& meant, const std::string& where) {
    const ColorTransform got = ColorTransform::From(read);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got.mul[i], meant.mul[i], kColorStep / 2) << where << " channel " << i;
        EXPECT_EQ(got.add[i], std::lround(meant.add[i])) << where << " channel " << i;
    }
}

// The kind the writer meant decides what is compared: a colour for solid fills, and matrix,
// spread, interpolation and stops for gradients.
void ExpectFill(const swf::FillStyle& read, const FillStyle& meant, const std::string& where) {
    switch (meant.kind) {
        case FillStyle::Kind::Solid:
            EXPECT_EQ(read.type, swf::FillType::Solid) << where;
            EXPECT_EQ(read.color, meant.color) << where;
            return;
        case FillStyle::Kind::Linear:
        case FillStyle::Kind::Radial:
            EXPECT_EQ(read.type, meant.kind == FillStyle::Kind::Linear
                                     ? swf::FillType::LinearGradient
                                     : swf::FillType::RadialGradient)
                << where;
            ExpectMatrix(read.matrix, meant.matrix, where + " gradient matrix");
            EXPECT_EQ(read.gradient.spread, swf::Spread::Pad) << where;
            EXPECT_EQ(read.gradient.interpolation, swf::Interpolation::Rgb) << where;
            EXPECT_EQ(read.gradient.stops, meant.stops) << where;
            return;
    }
}

// Widths are rounded to whole twips. The shape4 flag tells which tag the shape was written with,
// since that decides whether the cap style survives.
void ExpectLine(const swf::LineStyle& read, const LineStyle& meant, bool shape4,
                const std::string& where) {
    EXPECT_EQ(read.width, std::lround(meant.width)) << where;
    EXPECT_EQ(read.color, meant.color) << where;
    EXPECT_FALSE(read.hasFill) << where;
    // DefineShape3 has no field for caps, so such lines are expected to come back round whatever
    // the style asked for.
    const swf::Cap cap = shape4 ? meant.cap : swf::Cap::Round;
    EXPECT_EQ(read.startCap, cap) << where;
    EXPECT_EQ(read.endCap, cap) << where;
    EXPECT_EQ(read.join, swf::Join::Round) << where;
    EXPECT_EQ(read.scaleX, meant.scaleX) << where;
    EXPECT_EQ(read.scaleY, meant.scaleY) << where;
}

// A subpath as absolute points in twips: the start, then each edge's control point (curves)
// and end point.
struct Edge {
    bool curved = false;
    // For straight edges cx and cy stay 0 on both sides of the comparison, so the defaulted
    // equality can compare all fields.
    std::int64_t cx = 0, cy = 0, x = 0, y = 0;
    bool operator==(const Edge&) const = default;
};
struct Outline {
    std::int64_t x = 0, y = 0;
    std::vector<Edge> edges;
    bool operator==(const Outline&) const = default;
};

// Rounds halves away from zero: 0.5 becomes 1 and -0.5 becomes -1. Both sides must round alike, or
// outlines would differ by a twip.
std::int64_t Twips(double value) {
    return std::lround(value);
}

// What the writer means a layer's path to be on the twip grid: edges that come to nothing are
// left out, and a filled subpath is closed back to its start.
std::vector<Outline> MeantOutlines(const Shape::Layer& layer) {
    std::vector<Outline> outlines;
    for (const Subpath& subpath : layer.path.Subpaths()) {
        Outline outline{Twips(subpath.start.x), Twips(subpath.start.y), {}};
        // The pen follows the rounded points, so whether an edge vanishes is judged on the grid
        // and not on the fractional path.
        std::int64_t x = outline.x, y = outline.y;
        for (const Segment& segment : subpath.segments) {
            const Edge edge{segment.curved, segment.curved ? Twips(segment.control.x) : 0,
                            segment.curved ? Twips(segment.control.y) : 0, Twips(segment.to.x),
                            Twips(segment.to.y)};
            const bool still =
                edge.x == x && edge.y == y && (!edge.curved || (edge.cx == x && edge.cy == y));
            // A line from (0, 0) to (0.3, 0) rounds to no movement and is dropped. A curve that
            // returns to the pen is kept if its control point lies elsewhere.
            if (!still) {
                outline.edges.push_back(edge);
                x = edge.x;
                y = edge.y;
            }
        }
        // The glass highlight in the tablet movie, which ends at (-92, 330), gets an edge back to
        // (-110, 30). A path that is only stroked, such as the pill's score line, stays open.
        if (layer.fill && (x != outline.x || y != outline.y)) {
            outline.edges.push_back(Edge{false, 0, 0, outline.x, outline.y});
        }
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

// The shape's records split at each new style array, each part's subpaths as outlines. Every
// move starts a subpath; the style change that starts one picks the layer's styles.
struct ReadLayer {
    std::vector<Outline> outlines;
    // Points into the shape's own records, so the shape must outlive this struct.
    std::vector<const swf::ShapeRecord*> starts;
};

// Replays the records with a running pen to turn relative edges into absolute points. The list
// begins with one layer, for the styles the shape starts with, so even a shape without records
// yields one.
std::vector<ReadLayer> ReadLayers(const swf::Shape& shape) {
    std::vector<ReadLayer> layers(1);
    std::int64_t x = 0, y = 0;
    for (const swf::ShapeRecord& record : shape.records) {
        switch (record.kind) {
            case swf::ShapeRecord::Kind::StyleChange:
                // Must come before the move: one record can carry both, and its subpath belongs to
                // the new layer.
                if (record.hasNewStyles) {
                    layers.emplace_back();
                }
                if (record.hasMove) {
                    // Moves are absolute, unlike edges, so the pen is set and not advanced.
                    x = record.moveX;
                    y = record.moveY;
                    layers.back().outlines.push_back(Outline{x, y, {}});
                    layers.back().starts.push_back(&record);
                }
                break;
            case swf::ShapeRecord::Kind::StraightEdge:
                x += record.anchorDx;
                y += record.anchorDy;
                if (!layers.back().outlines.empty()) {
                    layers.back().outlines.back().edges.push_back(Edge{false, 0, 0, x, y});
                }
                break;
            case swf::ShapeRecord::Kind::CurvedEdge: {
                // The anchor is relative to the control point, not to the pen. From (0, -180), a
                // control delta of (-240, 10) and an anchor delta of (0, 170) give the control
                // point (-240, -170) and the end (-240, 0).
                const std::int64_t cx = x + record.controlDx, cy = y + record.controlDy;
                x = cx + record.anchorDx;
                y = cy + record.anchorDy;
                if (!layers.back().outlines.empty()) {
                    layers.back().outlines.back().edges.push_back(Edge{true, cx, cy, x, y});
                }
                break;
            }
        }
    }
    return layers;
}

// A fatal assertion in here leaves only this helper; the test goes on with the next shape.
void ExpectShape(const swf::Shape& read, const Shape& meant, const std::string& where) {
    const bool shape4 = meant.TagCode() == swf::TagCode::DefineShape4;
    EXPECT_EQ(read.nonZeroWinding, meant.IsNonZeroWinding()) << where;
    const std::vector<Shape::Layer>& layers = meant.Layers();
    const std::vector<ReadLayer> readLayers = ReadLayers(read);
    // A shape without layers still reads back as one empty part, hence the minimum of 1.
    ASSERT_EQ(readLayers.size(), std::max<std::size_t>(layers.size(), 1)) << where;
    // The first layer's styles are in the shape itself and later ones in extraStyles, shifted by
    // one. This check keeps the index i - 1 below within range.
    ASSERT_EQ(read.extraStyles.size(), readLayers.size() - 1) << where;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string at = where + " layer " + std::to_string(i);
        const Shape::Layer& layer = layers[i];
        const swf::Styles& styles = i == 0 ? read.styles : read.extraStyles[i - 1];
        // Fatal, because fills[0] and lines[0] are read next.
        ASSERT_EQ(styles.fills.size(), layer.fill ? 1u : 0u) << at;
        ASSERT_EQ(styles.lines.size(), layer.line ? 1u : 0u) << at;
        if (layer.fill) {
            ExpectFill(styles.fills[0], *layer.fill, at);
        }
        if (layer.line) {
            ExpectLine(styles.lines[0], *layer.line, shape4, at);
        }
        EXPECT_EQ(readLayers[i].outlines, MeantOutlines(layer)) << at;
        // The fill lies on one side of every subpath, the outline on all of them.
        for (const swf::ShapeRecord* start : readLayers[i].starts) {
            // With one fill per layer the indices are 0 or 1, so a sum of 1 means the fill is on
            // exactly one side. Which side is left open.
            EXPECT_EQ(start->fill0 + start->fill1, layer.fill ? 1u : 0u) << at;
            EXPECT_EQ(start->line, layer.line ? 1u : 0u) << at;
        }
    }
}

// The display list of one frame against the scene the writer was given.
void ExpectScene(const stage::TimelineInstance& read, const Scene& meant,
                 const std::string& where) {
    std::vector<std::uint16_t> readDepths, meantDepths;
    for (const auto& [depth, object] : read.Objects()) {
        readDepths.push_back(depth);
    }
    for (const auto& [depth, placement] : meant) {
        meantDepths.push_back(depth);
    }
    // Checked before the lookups below, which would throw on a missing depth. It also catches
    // objects left over from an earlier frame.
    ASSERT_EQ(readDepths, meantDepths) << where;
    for (const auto& [depth, placement] : meant) {
        const std::string at = where + " depth " + std::to_string(depth);
        const stage::DisplayObject& object = read.Objects().at(depth);
        EXPECT_EQ(object.characterId, placement.character) << at;
        EXPECT_EQ(object.clipDepth, placement.clipDepth) << at;
        ExpectMatrix(object.matrix, placement.matrix, at);
        ExpectColors(object.cxform, placement.color, at);
    }
}

// The scenes must not be empty, as the first one is used again after the loop.
void ExpectTimeline(const swf::Movie& movie, const swf::Timeline& timeline,
                    const std::vector<Scene>& scenes, const std::string& where) {
    ASSERT_EQ(timeline.frames.size(), scenes.size()) << where;
    stage::DisplayBudget budget;
    stage::TimelineInstance played(movie, timeline, budget, 0);
    for (std::size_t frame = 0; frame < scenes.size(); ++frame) {
        // A new instance already shows the first frame, so the comparison comes before the
        // advance. The last advance wraps round to the start.
        ExpectScene(played, scenes[frame], where + " frame " + std::to_string(frame + 1));
        played.Advance();
    }
    // The loop comes round to its first frame again.
    ExpectScene(played, scenes.front(), where + " frame 1 again");
}

TEST(RoundTripTest, EachMovieReadsBackAsItWasWritten) {
    for (const MovieRecipe& recipe : kMovies) {
        const std::string name(recipe.name);
        // The writer is kept after writing, because its shapes, sprites and scenes are the
        // reference for the comparison.
        SwfWriter writer = recipe.make();
        const stage::SwfReadResult read =
            stage::ReadSwf(writer.Write(SwfWriter::Compression::Zlib));
        ASSERT_TRUE(read.Ok()) << name << ": " << read.error.message;
        const swf::Movie& movie = *read.movie;

        EXPECT_EQ(movie.frameCount, writer.Root().FrameCount()) << name;
        // Equal counts, together with finding each written id below, mean that the file has no
        // additional shapes.
        ASSERT_EQ(movie.shapes.size(), writer.Shapes().size()) << name;
        for (const auto& [id, shape] : writer.Shapes()) {
            ASSERT_EQ(movie.shapes.count(id), 1u) << name << " shape " << id;
            ExpectShape(*movie.shapes.at(id), shape, name + " shape " + std::to_string(id));
        }
        ASSERT_EQ(movie.sprites.size(), writer.Sprites().size()) << name;
        for (const auto& [id, scenes] : writer.Sprites()) {
            ASSERT_EQ(movie.sprites.count(id), 1u) << name << " sprite " << id;
            ExpectTimeline(movie, movie.sprites.at(id)->timeline, scenes,
                           name + " sprite " + std::to_string(id));
        }
        ExpectTimeline(movie, movie.timeline, writer.Root().Scenes(), name);
    }
}

}  // namespace
}  // namespace movies
