#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "stage/TShockwaveFlash.h"
#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/HostileMovies.h"
#include "tests/stage/SwfScriptBytes.h"

namespace stage {
namespace {

constexpr swf::Rect kStage{0, 2000, 0, 2000};

// Frame 1 shows a red stage, frame 2 a blue one, at 50 frames per second.
Bytes TwoColourMovie() {
    return Movie(
        kStage,
        {RectangleShape(1, kStage, 0xFF0000FF), RectangleShape(2, kStage, 0x0000FFFF),
         PlaceObject2(1, 1), ShowFrame(), RemoveObject2(1), PlaceObject2(1, 2), ShowFrame(), End()},
        50);
}

// The stage draws on a thread of its own: waits, letting events through, until the check holds.
bool Eventually(const std::function<bool()>& check, int milliseconds = 2000) {
    QDeadlineTimer deadline(milliseconds);
    while (!check()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

class Player : public ::testing::Test {
protected:
    QString Write(const QString& name, const Bytes& bytes) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return file.fileName();
    }

    QRgb Centre() { return stage_.grab().toImage().pixel(50, 50) & 0xFFFFFF; }

    QRgb Empty() {
        TShockwaveFlash empty;
        empty.resize(100, 100);
        return empty.grab().toImage().pixel(50, 50) & 0xFFFFFF;
    }

    QTemporaryDir dir_;
    TShockwaveFlash stage_;
};

TEST_F(Player, PlaysTheMovieLoopingAndStartsANewOneAtFrameOne) {
    stage_.resize(100, 100);
    stage_.show();
    QDir(dir_.path()).mkdir("Пухлёныш");
    stage_.SetMovie(Write("Пухлёныш/two.swf", TwoColourMovie()));
    EXPECT_TRUE(Eventually([&] { return Centre() == 0xFF0000u; }));
    EXPECT_TRUE(Eventually([&] { return Centre() == 0x0000FFu; }));
    EXPECT_TRUE(Eventually([&] { return Centre() == 0xFF0000u; }));
    EXPECT_TRUE(Eventually([&] { return Centre() == 0x0000FFu; }));
    stage_.SetMovie(Write("again.swf", TwoColourMovie()));
    EXPECT_TRUE(Eventually([&] { return Centre() == 0xFF0000u; }));
}

TEST_F(Player, HoldsItsFrameWhileHidden) {
    stage_.resize(100, 100);
    stage_.show();
    stage_.SetMovie(Write("two.swf", TwoColourMovie()));
    EXPECT_TRUE(Eventually([&] { return Centre() == 0x0000FFu; }));
    stage_.hide();
    const QRgb held = Centre();
    QTest::qWait(200);
    EXPECT_EQ(Centre(), held);
    stage_.show();
    EXPECT_TRUE(Eventually([&] { return Centre() != held; }));
}

TEST_F(Player, AMovieThatStopsItselfKeepsShowingItsFrame) {
    // Red, then blue with stop(), then a green frame that playing on would reach.
    const Bytes movie =
        Movie(kStage,
              {RectangleShape(1, kStage, 0xFF0000FF), RectangleShape(2, kStage, 0x0000FFFF),
               RectangleShape(3, kStage, 0x00FF00FF), PlaceObject2(1, 1), ShowFrame(),
               RemoveObject2(1), PlaceObject2(1, 2), DoAction({StopAction()}), ShowFrame(),
               RemoveObject2(1), PlaceObject2(1, 3), ShowFrame(), End()},
              50);
    stage_.resize(100, 100);
    stage_.show();
    stage_.SetMovie(Write("stops.swf", movie));
    EXPECT_TRUE(Eventually([&] { return Centre() == 0x0000FFu; }));
    QTest::qWait(200);  // ten frames' time
    EXPECT_EQ(Centre(), 0x0000FFu);
}

TEST_F(Player, MissingOrBrokenFilesLeaveTheStageEmpty) {
    stage_.resize(100, 100);
    stage_.show();
    // Cut inside its header: a file cut among its tags plays what came before the cut.
    Bytes broken = TwoColourMovie();
    broken.resize(12);
    for (const QString& path : {dir_.filePath("missing.swf"), Write("text.swf", {'h', 'i'}),
                                Write("broken.swf", broken), dir_.path()}) {
        stage_.SetMovie(Write("good.swf", TwoColourMovie()));
        EXPECT_TRUE(Eventually([&] { return Centre() == 0xFF0000u; }));
        stage_.SetMovie(path);
        EXPECT_TRUE(Eventually([&] { return Centre() == Empty(); }));
    }
}

// A frame that takes the drawing thread more than its time leaves the stage empty; the widget
// goes on answering meanwhile, as the waits here show.
TEST_F(Player, AMovieTooCostlyToDrawLeavesTheStageEmpty) {
    stage_.resize(100, 100);
    stage_.show();
    stage_.SetMovie(Write("good.swf", TwoColourMovie()));
    EXPECT_TRUE(Eventually([&] { return Centre() == 0xFF0000u || Centre() == 0x0000FFu; }));
    stage_.SetMovie(Write("placements.swf", ManyPlacementsMovie()));
    EXPECT_TRUE(Eventually([&] { return Centre() == Empty(); }, 20000));
}

// A blue stage with a red top-left quarter fills the widget's box at any
// screen scale; CTest runs this once more with QT_SCALE_FACTOR=2.
TEST_F(Player, FillsItsBoxAtAnyScale) {
    const Bytes quarter =
        Movie(kStage, {RectangleShape(1, kStage, 0x0000FFFF),
                       RectangleShape(2, swf::Rect{0, 1000, 0, 1000}, 0xFF0000FF),
                       PlaceObject2(1, 1), PlaceObject2(2, 2), ShowFrame(), End()});
    stage_.resize(100, 100);
    stage_.show();
    stage_.SetMovie(Write("quarter.swf", quarter));
    EXPECT_TRUE(Eventually([&] {
        const QImage shown = stage_.grab().toImage();
        return (shown.pixel(QPoint(75, 75) * shown.devicePixelRatio()) & 0xFFFFFF) == 0x0000FFu;
    }));
    const QImage picture = stage_.grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    ASSERT_EQ(picture.size(), QSize(100, 100) * ratio);
    EXPECT_EQ(picture.pixel(QPoint(25, 25) * ratio) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(picture.pixel(QPoint(75, 25) * ratio) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(picture.pixel(QPoint(75, 75) * ratio) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
}  // namespace stage

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // test discovery runs without a display
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
