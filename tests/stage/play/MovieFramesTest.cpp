#include <gtest/gtest.h>

#include <QImage>
#include <atomic>

#include "stage/draw/FrameBudget.h"
#include "stage/draw/FrameLayer.h"
#include "stage/play/MovieFrames.h"
#include "stage/play/MoviePlayback.h"
#include "stage/read/SwfReader.h"
#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/HostileMovies.h"
#include "tests/stage/SwfScriptBytes.h"
#include "tests/stage/SwfSoundBytes.h"

namespace stage {
namespace {

constexpr swf::Rect kStage{0, 2000, 0, 2000};
constexpr QSize kPixels{100, 100};
constexpr std::size_t kPlenty = std::size_t{64} << 20;

std::shared_ptr<const swf::Movie> Read(const Bytes& bytes) {
    const SwfReadResult read = ReadSwf(bytes);
    EXPECT_TRUE(read.Ok()) << read.error.message;
    return read.movie;
}

// A square that moves over three frames and a sprite that changes colour every frame: the
// whole movie comes back to where it started after six frames.
Bytes SixFrameLoop() {
    return Movie(kStage, {RectangleShape(1, {0, 500, 0, 500}, 0xFF0000FF),
                          RectangleShape(2, {0, 300, 0, 300}, 0x00FF00FF),
                          RectangleShape(3, {0, 300, 0, 300}, 0x0000FFFF),
                          DefineSprite(5, {PlaceObject2(1, 2), ShowFrame(), RemoveObject2(1),
                                           PlaceObject2(1, 3), ShowFrame(), End()}),
                          PlaceObject2(1, 1), PlaceObject2(2, 5, 1200, 1200), ShowFrame(),
                          RemoveObject2(1), PlaceObject2(1, 1, 500, 0), ShowFrame(),
                          RemoveObject2(1), PlaceObject2(1, 1, 1000, 0), ShowFrame(), End()});
}

QImage FreshFrame(const std::shared_ptr<const swf::Movie>& movie, int frame) {
    MoviePlayback playback(movie);
    for (int i = 0; i < frame; ++i) {
        playback.NextFrame();
    }
    QImage picture(kPixels, QImage::Format_ARGB32_Premultiplied);
    playback.Render(picture, RenderQuality::High);
    return picture;
}

FrameBudget::Outcome Draw(MovieFrames& frames) {
    FrameBudget budget(kPlenty);
    return frames.Draw(budget);
}

TEST(MovieFrames, ALoopIsFoundAndItsPicturesAreTheOnesDrawnAfresh) {
    const auto movie = Read(SixFrameLoop());
    MovieFrames frames(movie, kPixels, 1, kPlenty);
    int frame = 0;
    ASSERT_EQ(Draw(frames), FrameBudget::Outcome::Drawn);
    while (!frames.Advance()) {
        ASSERT_EQ(Draw(frames), FrameBudget::Outcome::Drawn);
        ++frame;
        ASSERT_LT(frame, 20);
        EXPECT_EQ(frames.Picture(), FreshFrame(movie, frame)) << "frame " << frame + 1;
    }
    ++frame;
    EXPECT_EQ(frame, 6);
    const std::vector<FramePatch> loop = frames.Loop();
    ASSERT_EQ(loop.size(), 6u);
    for (std::size_t i = 0; i < loop.size() * 2; ++i) {
        EXPECT_EQ(Compose(frames.Key(), loop[i % loop.size()]), FreshFrame(movie, frame + int(i)))
            << "played " << i;
    }
}

// A sprite's sound comes with the frame that starts it, once, and with that frame of the loop.
TEST(MovieFrames, ASpritesSoundsComeWithTheirFrameAndItsLoop) {
    const auto movie =
        Read(Movie(kStage, {DefineSprite(5, {ShowFrame(), StartSound(9), ShowFrame(), End()}),
                            PlaceObject2(1, 5), ShowFrame(), End()}));
    MovieFrames frames(movie, kPixels, 1, kPlenty);
    ASSERT_EQ(Draw(frames), FrameBudget::Outcome::Drawn);
    EXPECT_TRUE(frames.TakeSpriteSounds().empty());
    ASSERT_FALSE(frames.Advance());
    ASSERT_EQ(Draw(frames), FrameBudget::Outcome::Drawn);
    const std::vector<const swf::SoundStart*> started = frames.TakeSpriteSounds();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->soundId, 9);
    EXPECT_TRUE(frames.TakeSpriteSounds().empty());
    ASSERT_TRUE(frames.Advance());
    const auto loop = frames.LoopSpriteSounds();
    ASSERT_EQ(loop.size(), 2u);
    EXPECT_TRUE(loop[0].empty());
    EXPECT_EQ(loop[1], started);
}

// A movie that stops itself on frame 2 stays there: its loop is that one picture.
TEST(MovieFrames, AMovieThatStopsLoopsOnItsLastPicture) {
    const auto movie = Read(Movie(
        kStage, {RectangleShape(1, {0, 500, 0, 500}, 0xFF0000FF), PlaceObject2(1, 1), ShowFrame(),
                 RemoveObject2(1), PlaceObject2(1, 1, 500, 0), DoAction({StopAction()}),
                 ShowFrame(), RemoveObject2(1), PlaceObject2(1, 1, 1000, 0), ShowFrame(), End()}));
    MovieFrames frames(movie, kPixels, 1, kPlenty);
    ASSERT_EQ(Draw(frames), FrameBudget::Outcome::Drawn);
    ASSERT_FALSE(frames.Advance());
    ASSERT_EQ(Draw(frames), FrameBudget::Outcome::Drawn);
    ASSERT_TRUE(frames.Advance());
    const std::vector<FramePatch> loop = frames.Loop();
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(Compose(frames.Key(), loop.front()), FreshFrame(movie, 1));
}

TEST(MovieFrames, AMovieTooBigToKeepIsDrawnFrameByFrame) {
    const auto movie = Read(SixFrameLoop());
    MovieFrames frames(movie, kPixels, 1, 30 * 1024);  // fewer bytes than one picture
    ASSERT_EQ(Draw(frames), FrameBudget::Outcome::Drawn);
    for (int frame = 1; frame < 14; ++frame) {
        EXPECT_FALSE(frames.Advance()) << "frame " << frame + 1;
        ASSERT_EQ(Draw(frames), FrameBudget::Outcome::Drawn);
        EXPECT_EQ(frames.Picture(), FreshFrame(movie, frame)) << "frame " << frame + 1;
    }
}

// A patch holds the smallest rectangle that differs from the key, and nothing for the key
// itself.
TEST(FramePatch, CoversExactlyWhatDiffers) {
    QImage key(20, 10, QImage::Format_ARGB32_Premultiplied);
    key.fill(0xFF102030);
    QImage changed = key;
    changed.setPixel(3, 2, 0xFFFFFFFF);
    changed.setPixel(17, 6, 0xFF000000);
    const FramePatch patch = PatchAgainst(key, changed);
    EXPECT_EQ(QRect(patch.at, patch.image.size()), QRect(QPoint(3, 2), QPoint(17, 6)));
    EXPECT_EQ(Compose(key, patch), changed);
    EXPECT_TRUE(PatchAgainst(key, key).image.isNull());
    EXPECT_EQ(Compose(key, PatchAgainst(key, key)), key);
}

// A frame the budget refuses leaves the picture as it was.
TEST(MovieFrames, AFrameOverItsBudgetShowsNothingNew) {
    std::atomic<bool> stopped{true};
    const struct {
        const char* name;
        Bytes movie;
        std::size_t bytes;
        double seconds;
        const std::atomic<bool>* stop;
        FrameBudget::Outcome expected;
    } cases[] = {
        {"masks within memory", NestedMasksMovie(), 1 << 20, 0, nullptr,
         FrameBudget::Outcome::Drawn},
        {"masks over memory", NestedMasksMovie(), 300 * 1024, 0, nullptr,
         FrameBudget::Outcome::OverMemory},
        {"picture over memory", SixFrameLoop(), 1000, 0, nullptr, FrameBudget::Outcome::OverMemory},
        {"placements over time", ManyPlacementsMovie(), kPlenty, 0.05, nullptr,
         FrameBudget::Outcome::OverTime},
        {"stopped", ManyPlacementsMovie(), kPlenty, 0, &stopped, FrameBudget::Outcome::Stopped},
    };
    for (const auto& c : cases) {
        MovieFrames frames(Read(c.movie), kPixels, 1, kPlenty);
        FrameBudget budget(c.bytes, c.seconds, c.stop);
        EXPECT_EQ(frames.Draw(budget), c.expected) << c.name;
        EXPECT_LE(budget.PeakBytes(), c.bytes) << c.name;
        EXPECT_EQ(frames.Picture().isNull(), c.expected != FrameBudget::Outcome::Drawn) << c.name;
    }
}

// Masks side by side across the stage, each over a strip of its own: every mask draws into two
// layers that are given back before the next mask's are made.
Bytes SideBySideMasks(int masks) {
    std::vector<Bytes> tags = {RectangleShape(1, {0, 100, 0, 2000}, 0xFFFFFFFF),
                               RectangleShape(2, {0, 100, 0, 2000}, 0x3060C0FF)};
    for (int i = 0; i < masks; ++i) {
        const auto depth = std::uint16_t(2 * i + 1);
        tags.push_back(PlaceObject2(depth, 1, 100 * i, 0, depth + 1));
        tags.push_back(PlaceObject2(depth + 1, 2, 100 * i));
    }
    tags.push_back(ShowFrame());
    tags.push_back(End());
    return Movie(kStage, tags);
}

// What a layer frees counts again for the layers after it: a budget of a few images draws a
// frame whose layers side by side add up to many more.
TEST(MovieFrames, LayersSideBySideFitABudgetBelowTheirSum) {
    constexpr int kMasks = 16;
    const std::size_t image = ImageBytes(kPixels);
    MovieFrames frames(Read(SideBySideMasks(kMasks)), kPixels, 1, kPlenty);
    FrameBudget budget(8 * image);  // the picture and the still background, then two per mask
    EXPECT_EQ(frames.Draw(budget), FrameBudget::Outcome::Drawn);
    EXPECT_LT(budget.PeakBytes(), 2 * kMasks * image);
}

}  // namespace
}  // namespace stage
