/*
 * Checks how a timeline builds its display list and how a frame becomes pixels. The timeline tests
 * construct a root, which enters frame 1 at once, step it with Advance and compare the objects it
 * holds with the live count in the DisplayBudget that the whole tree shares. The renderer test
 * instead goes through MoviePlayback and reads single pixels of a finished picture.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "stage/play/MoviePlayback.h"
#include "stage/play/Timeline.h"
#include "stage/read/SwfReader.h"
#include "swf/Limits.h"
#include "tests/stage/HandMadeSwf.h"

namespace stage {
namespace {

constexpr swf::Rect kStage{0, 2000, 0, 2000};  // 100 x 100 pixels

std::shared_ptr<const swf::Movie> Read(const Bytes& bytes) {
    const SwfReadResult read = ReadSwf(bytes);
    EXPECT_TRUE(read.Ok()) << read.error.message;
    return read.movie;
}

// Depths come out in the order Objects() is walked; the tests compare with ascending lists, so
// that order matters.
std::vector<std::uint16_t> Depths(const TimelineInstance& timeline) {
    std::vector<std::uint16_t> depths;
    for (const auto& [depth, object] : timeline.Objects()) {
        depths.push_back(depth);
    }
    return depths;
}

TEST(Timeline, FramesPlaceAndRemoveThenLoopToTheFirstFrame) {
    const auto movie = Read(Movie(
        kStage, {RectangleShape(1, {0, 100, 0, 100}, 0xFF0000FF), PlaceObject2(1, 1), ShowFrame(),
                 PlaceObject2(2, 1, 40, 0), ShowFrame(), RemoveObject2(1), ShowFrame(), End()}));
    DisplayBudget budget;
    TimelineInstance root(*movie, movie->timeline, budget, 0);
    // Frame 1 is there before the first Advance. The fourth entry is frame 1 again: depth 2, which
    // only frame 2 places, has to go and depth 1 has to come back.
    const std::vector<std::vector<std::uint16_t>> expected = {{1}, {1, 2}, {2}, {1}, {1, 2}};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        EXPECT_EQ(Depths(root), expected[frame]) << "frame " << frame + 1;
        EXPECT_EQ(budget.liveObjects, expected[frame].size());
        root.Advance();
    }
}

TEST(Timeline, SpritesInsideThemselvesStopAtTheNestingLimit) {
    const auto movie =
        Read(Movie(kStage, {DefineSprite(5, {PlaceObject2(1, 5), ShowFrame(), ShowFrame()}),
                            PlaceObject2(1, 5), ShowFrame(), End()}));
    DisplayBudget budget;
    TimelineInstance root(*movie, movie->timeline, budget, 0);
    int nesting = 0;
    // Follows the first object of each timeline downwards and counts the timelines, root included,
    // until one has no sprite beneath it.
    for (const TimelineInstance* t = &root; t != nullptr; ++nesting) {
        const auto& objects = t->Objects();
        t = objects.empty() ? nullptr : objects.begin()->second.sprite.get();
    }
    EXPECT_EQ(nesting, swf::kMaxSpriteNesting + 1);
    root.Advance();
    // One object per timeline: the deepest one still holds a placed sprite character, but with no
    // timeline under it. Advancing must not let the tree grow further.
    EXPECT_EQ(budget.liveObjects, std::size_t(swf::kMaxSpriteNesting + 1));
}

TEST(Timeline, TheDisplayListOfAWholeTreeIsCapped) {
    std::vector<Bytes> inner;
    std::vector<Bytes> outer;
    // 200 sprites of 200 shapes, with the 200 sprites and the outer one counted, ask for 40,201
    // objects; the count has to stop at the cap.
    for (std::uint16_t depth = 1; depth <= 200; ++depth) {
        inner.push_back(PlaceObject2(depth, 1));
        outer.push_back(PlaceObject2(depth, 2));
    }
    inner.push_back(ShowFrame());
    outer.push_back(ShowFrame());
    std::vector<Bytes> tags = {RectangleShape(1, {0, 10, 0, 10}, 0xFF0000FF),
                               DefineSprite(2, inner),
                               DefineSprite(3, outer),
                               PlaceObject2(1, 3),
                               ShowFrame(),
                               End()};
    const auto movie = Read(Movie(kStage, tags));
    DisplayBudget budget;
    {
        // The inner scope ends the root while the budget lives on, so the count can be seen to
        // return to zero.
        TimelineInstance root(*movie, movie->timeline, budget, 0);
        EXPECT_EQ(budget.liveObjects, swf::kMaxDisplayObjects);
    }
    EXPECT_EQ(budget.liveObjects, 0u);
}

// Back at frame 1, an object stays only where frame 1 places the same character again: a sprite
// there keeps playing, a different character or an object frame 1 never placed goes.
TEST(Timeline, RewindingKeepsOnlyWhatFrameOnePlacesAgain) {
    const auto movie =
        Read(Movie(kStage, {RectangleShape(1, {0, 10, 0, 10}, 0xFF0000FF),
                            RectangleShape(2, {0, 10, 0, 10}, 0x00FF00FF),
                            DefineSprite(5, {ShowFrame(), ShowFrame(), ShowFrame()}),
                            PlaceObject2(1, 5), PlaceObject2(2, 1), ShowFrame(), RemoveObject2(2),
                            PlaceObject2(2, 2), PlaceObject2(3, 1), ShowFrame(), End()}));
    DisplayBudget budget;
    TimelineInstance root(*movie, movie->timeline, budget, 0);
    // Kept only to compare identity: the same address after the rewind means the sprite was not
    // built anew.
    const TimelineInstance* sprite = root.Objects().at(1).sprite.get();
    root.Advance();
    EXPECT_EQ(Depths(root), (std::vector<std::uint16_t>{1, 2, 3}));
    root.Advance();
    EXPECT_EQ(Depths(root), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(root.Objects().at(1).sprite.get(), sprite);
    // Frame 2 put character 2 at this depth, so frame 1's own character has to replace it.
    EXPECT_EQ(root.Objects().at(2).characterId, 1);
    EXPECT_EQ(budget.liveObjects, 2u);
}

QRgb PixelAt(const Bytes& file, QSize size, QPoint at, RenderQuality quality) {
    MoviePlayback playback(Read(file));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    playback.Render(image, quality);
    return image.pixel(at) & 0xFFFFFF;
}

TEST(StageRenderer, DrawsShapesScaledToFitWithMasksAndBackground) {
    const Bytes square = Movie(kStage, {SetBackgroundColor(0, 0, 255),
                                        RectangleShape(1, {500, 1500, 500, 1500}, 0xFF0000FF),
                                        PlaceObject2(1, 1), ShowFrame(), End()});
    // Depth 1 masks depth 2 (a red square over the whole stage) to its left half.
    const Bytes masked =
        Movie(kStage, {RectangleShape(1, {0, 1000, 0, 2000}, 0x00FF00FF),
                       RectangleShape(2, {0, 2000, 0, 2000}, 0xFF0000FF),
                       PlaceObject2(1, 1, 0, 0, 2), PlaceObject2(2, 2), ShowFrame(), End()});
    // A stage 101.3 x 25.3 pixels wide, its corner at (-13, -13) twips, with a square whose
    // sides fall on whole pixels once the corner is the picture's: at the stage's rounded size
    // it is drawn one pixel per twenty twips, not squeezed to fit.
    const Bytes fractional =
        Movie({-13, 2013, -13, 493},
              {SetBackgroundColor(0, 0, 255), RectangleShape(1, {1787, 1987, 0, 200}, 0xFF0000FF),
               PlaceObject2(1, 1), ShowFrame(), End()});
    // In the 200 x 100 image the stage takes x = 50 to 150 and the square 75 to 125; the margins
    // carry the background colour. In the 50 x 200 image the scale is one half and the square
    // covers y = 87.5 to 112.5. On the fractional stage the square runs from (1787 + 13) / 20 = 90
    // to (1987 + 13) / 20 = 100, so columns 90 to 99 are red.
    const struct {
        const char* name;
        const Bytes& file;
        QSize size;
        QPoint at;
        QRgb expected;
    } cases[] = {
        {"inside", square, {100, 100}, {50, 50}, 0xFF0000},
        {"outside", square, {100, 100}, {10, 10}, 0x0000FF},
        {"wide image, centred", square, {200, 100}, {100, 50}, 0xFF0000},
        {"wide image, letterbox", square, {200, 100}, {10, 50}, 0x0000FF},
        {"tall image, square", square, {50, 200}, {25, 100}, 0xFF0000},
        {"tall image, beside it", square, {50, 200}, {45, 100}, 0x0000FF},
        {"masked in", masked, {100, 100}, {25, 50}, 0xFF0000},
        {"masked out", masked, {100, 100}, {75, 50}, 0xFFFFFF},
        {"own size, left of the square", fractional, {101, 25}, {89, 5}, 0x0000FF},
        {"own size, the square's last column", fractional, {101, 25}, {99, 5}, 0xFF0000},
        {"own size, right of the square", fractional, {101, 25}, {100, 5}, 0x0000FF},
    };
    for (const auto& c : cases) {
        // Both qualities must give the same exact colour, so the points avoid blended edges.
        for (RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
            EXPECT_EQ(PixelAt(c.file, c.size, c.at, quality), c.expected) << c.name;
        }
    }
}

}  // namespace
}  // namespace stage
