#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/HostileMovies.h"
#include "tests/stage/SwfScriptBytes.h"

namespace stage {
namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun Swfrender(const QStringList& args) {
    QProcess process;
    process.start(SWFRENDER_PATH, args);
    process.waitForFinished(60000);
    return ToolRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
}

class SwfrenderTool : public ::testing::Test {
protected:
    void SetUp() override {
        movie_ = dir_.filePath("square.swf");
        const Bytes bytes =
            Movie({0, 4000, 0, 2000}, {SetBackgroundColor(0, 0, 255),
                                       RectangleShape(1, {1000, 3000, 500, 1500}, 0xFF0000FF),
                                       PlaceObject2(1, 1), ShowFrame(), End()});
        QFile file(movie_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        QFile text(dir_.filePath("text.swf"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a movie at all");
    }

    QString Write(const QString& name, const Bytes& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }

    QTemporaryDir dir_;
    QString movie_;
};

TEST_F(SwfrenderTool, RendersAtTheMovieSizeOrTheGivenOne) {
    const QString out = dir_.filePath("out.png");
    ASSERT_EQ(Swfrender({movie_, "-o", out}).exitCode, 0);
    QImage image(out);
    EXPECT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
    ASSERT_EQ(Swfrender({movie_, "--frame", "3", "--quality", "low", "--size", "80x80", "-o", out})
                  .exitCode,
              0);
    image = QImage(out);
    EXPECT_EQ(image.size(), QSize(80, 80));
    EXPECT_EQ(image.pixel(40, 10) & 0xFFFFFF, 0x0000FFu);  // letterbox in the background colour
}

TEST_F(SwfrenderTool, InfoPrintsVersionSizeRateAndFrames) {
    const ToolRun run = Swfrender({movie_, "--info"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "version: 10\nsize: 200x100\nframe rate: 24\nframes: 1\n");
}

TEST_F(SwfrenderTool, InfoListsTheTagsItCouldNotDraw) {
    const QString movie =
        Write("video.swf",
              Movie({0, 2000, 0, 2000},
                    {Tag(swf::TagCode::DefineSound, {1, 0, 0x3E, 0, 0, 0, 0}),
                     Tag(swf::TagCode::DefineVideoStream, {2, 0, 1, 0}), Tag(swf::TagCode(200), {}),
                     Tag(swf::TagCode::DefineVideoStream, {3, 0}), ShowFrame(), End()}));
    const ToolRun run = Swfrender({movie, "--info"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(
        run.out.endsWith("frames: 1\nsounds: 1\nnot drawn: DefineVideoStream (2)\n"
                         "not drawn: tag 200 (1)\n"))
        << run.out.toStdString();
}

TEST_F(SwfrenderTool, FrameRunsTheTimelineActionsAsPlayingDoes) {
    // Frame 1 goes to frame 3 and stops there; without actions frame 5 would be frame 2.
    const QString movie = Write(
        "goto.swf", Movie({0, 2000, 0, 2000},
                          {RectangleShape(1, {0, 2000, 0, 2000}, 0xFF0000FF),
                           RectangleShape(2, {0, 2000, 0, 2000}, 0x00FF00FF),
                           RectangleShape(3, {0, 2000, 0, 2000}, 0x0000FFFF), PlaceObject2(1, 1),
                           DoAction({GotoFrameAction(2)}), ShowFrame(), PlaceObject2(1, 2),
                           ShowFrame(), PlaceObject2(1, 3), ShowFrame(), End()}));
    const QString out = dir_.filePath("goto.png");
    for (const char* frame : {"1", "5"}) {
        ASSERT_EQ(Swfrender({movie, "--frame", frame, "-o", out}).exitCode, 0);
        EXPECT_EQ(QImage(out).pixel(50, 50) & 0xFFFFFF, 0x0000FFu) << frame;
    }
}

TEST_F(SwfrenderTool, BadInputGivesOneLineAndExitCodeOne) {
    const QString out = dir_.filePath("x.png");
    const QStringList cases[] = {
        {},
        {dir_.filePath("missing.swf"), "-o", out},
        {dir_.filePath("text.swf"), "-o", out},
        {movie_},
        {movie_, "-o", out, "--quality", "medium"},
        {movie_, "-o", out, "--size", "0x10"},
        {movie_, "-o", out, "--frame", "0"},
        {movie_, "-o", out, "--frame"},
        {movie_, "--info", "-o", out},
        {movie_, "--colour", "red", "-o", out},
    };
    for (const QStringList& args : cases) {
        const ToolRun run = Swfrender(args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// A 16384 x 16384 stage with nine masks inside each other: past the frame's memory budget the
// tool says so and writes no picture; within it the masked shape is drawn.
TEST_F(SwfrenderTool, AFrameOverItsMemoryBudgetFailsWithoutAPicture) {
    const QString movie = dir_.filePath("masks.swf");
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const Bytes bytes = NestedMasksMovie();
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    const struct {
        QStringList size;
        bool drawn;
    } cases[] = {{{}, false}, {{"--size", "2000x2000"}, false}, {{"--size", "1000x1000"}, true}};
    for (const auto& c : cases) {
        const QString out = dir_.filePath("masks.png");
        QFile::remove(out);
        const ToolRun run = Swfrender(QStringList{movie, "-o", out} + c.size);
        const std::string name = c.size.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, c.drawn ? 0 : 1) << name;
        EXPECT_EQ(QFile::exists(out), c.drawn) << name;
        if (c.drawn) {
            EXPECT_EQ(QImage(out).pixel(500, 500) & 0xFFFFFF, 0x3060C0u);
        } else {
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("256 MiB")) << run.err.toStdString();
        }
    }
}

}  // namespace
}  // namespace stage
