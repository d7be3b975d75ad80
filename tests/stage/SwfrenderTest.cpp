/*
 * Runs the swfrender program as a separate process on small movies written to a temporary
 * directory, and judges it from outside: by exit code, printed text, and the PNG and WAV files it
 * leaves. The fixture supplies a plain square movie and a file that is no movie; other tests
 * assemble their own from tag builders. Sound tests read the WAV back as left-channel samples and
 * compare peaks in windows cut at frame borders, so tone and silence must fall at the right times.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/HostileMovies.h"
#include "tests/stage/SwfScriptBytes.h"
#include "tests/stage/SwfSoundBytes.h"
#include "tests/stage/SwfTextBytes.h"

namespace stage {
namespace {

// What one run left behind; the exit code starts at -1, which no test expects.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to a minute for the program to end and only then collects both streams, so the text is
// complete. Text mode turns line ends into '\n', which lets tests compare output and count lines
// alike on each platform.
ToolRun Swfrender(const QStringList& args) {
    QProcess process;
    process.start(SWFRENDER_PATH, args, QIODevice::ReadOnly | QIODevice::Text);
    process.waitForFinished(60000);
    return ToolRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
}

// 2000 twips a side make a stage of 100 x 100 pixels.
constexpr swf::Rect kSoundStage{0, 2000, 0, 2000};
// Rate code 2 stands for 22050 Hz, half the rate of the WAV files, so one sample of these sounds
// lasts two samples of output.
constexpr swf::SoundEncoding kPcm22Mono{swf::SoundFormat::PcmLittle, 2, true, false};

// The samples of a 16-bit stereo WAV file as swfrender writes it: header checked, left side.
std::vector<int> LeftOfWav(const QString& path) {
    // A file that cannot be opened gives an empty list, which the callers catch by checking the
    // sample count.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    // Header numbers are little-endian; going through quint8 first keeps bytes of 0x80 and above
    // from being sign-extended into the higher ones.
    auto u32 = [&](int at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
               quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    EXPECT_TRUE(bytes.startsWith("RIFF"));
    EXPECT_EQ(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u32(24), 44100u);                      // rate
    // The field is two bytes wide, so the mask drops its neighbour read along with it. Two
    // channels of two bytes make 4.
    EXPECT_EQ(u32(32) & 0xFFFF, 4u);                 // bytes a frame
    EXPECT_EQ(u32(34) & 0xFFFF, 16u);                // bits a sample
    EXPECT_EQ(u32(40), quint32(bytes.size() - 44));  // data length
    std::vector<int> left;
    // Samples start after the 44-byte header, and each step of 4 skips the right channel. The cast
    // to qint16 restores the sign: bytes FF FF give -1, not 65535.
    for (qsizetype at = 44; at + 3 < bytes.size(); at += 4) {
        left.push_back(qint16(quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1])) << 8));
    }
    return left;
}

// The largest absolute sample in the half-open range from `from` to `to`, cut at the end of the
// data. An empty range gives 0, the same as silence, so the tests check the length as well.
int Peak(const std::vector<int>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

// Every test gets its own directory, removed together with the fixture, so files of one test
// cannot be seen by another.
class SwfrenderTool : public ::testing::Test {
protected:
    // The movie is 200 x 100 pixels, blue, with a red square from (50, 25) to (150, 75). Both
    // files close when their QFile objects go out of scope, before a test starts the program.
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

    // The file is closed on return, so the program reads all of the bytes. EXPECT is used because
    // ASSERT cannot leave a function that returns a value.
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
    // Frame 3 of a one-frame movie is still a valid request. The 2:1 stage fits into 80 x 80 as 80
    // x 40, leaving bands of 20 pixels above and below; (40, 10) lies in the upper one.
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

// Repeated tags are gathered into one line with their count, and a code without a known name is
// printed by number. The sound is counted on its own line instead of among the tags not drawn.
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
        "goto.swf",
        Movie({0, 2000, 0, 2000},
              {RectangleShape(1, {0, 2000, 0, 2000}, 0xFF0000FF),
               RectangleShape(2, {0, 2000, 0, 2000}, 0x00FF00FF),
               RectangleShape(3, {0, 2000, 0, 2000}, 0x0000FFFF), PlaceObject2(1, 1),
               DoAction({GotoFrameAction(2)}), ShowFrame(), RemoveObject2(1), PlaceObject2(1, 2),
               ShowFrame(), RemoveObject2(1), PlaceObject2(1, 3), ShowFrame(), End()}));
    const QString out = dir_.filePath("goto.png");
    // GotoFrameAction counts from zero, so 2 means frame 3, the blue one. Frame 1 must already
    // show it, since its actions run before the picture is taken.
    for (const char* frame : {"1", "5"}) {
        ASSERT_EQ(Swfrender({movie, "--frame", frame, "-o", out}).exitCode, 0);
        EXPECT_EQ(QImage(out).pixel(50, 50) & 0xFFFFFF, 0x0000FFu) << frame;
    }
}

TEST_F(SwfrenderTool, ATextFieldStandsAtItsBoxAndCopiesStartFromTheirTag) {
    TestEditText field;
    field.bounds = {120, 620, 140, 540};  // 6 px right of its origin, 25 px wide
    const auto name = [](const std::string& n) { return PushString(n); };
    // Pushes the clip's name, looks the variable up, reads the property from it and traces the
    // value, which prints one line.
    const auto get = [&](const std::string& clip, const std::string& property) {
        Bytes out = name(clip);
        for (const Bytes& part :
             {ActionCode(0x1C), name(property), ActionCode(0x4E), ActionCode(0x26)}) {
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    };
    // PlaceObject2 of character 5 at depth 1, named "f".
    const Bytes place = Tag(swf::TagCode::PlaceObject2, {0x22, 1, 0, 5, 0, 'f', 0});
    // The script traces the field's _x, sets its _width to 40, copies it as "g", then traces the
    // field's width and the copy's _x and _width. The copy reports 25, the width from the tag, not
    // the 40 set on its source.
    const QString movie = Write(
        "field.swf", Movie({0, 2000, 0, 2000},
                           {DefineEditText(5, field), place,
                            DoAction({get("f", "_x"), name("f"), ActionCode(0x1C), name("_width"),
                                      PushInteger(40), ActionCode(0x4F), name("f"), name("g"),
                                      PushInteger(16384 + 5), ActionCode(0x24), get("f", "_width"),
                                      get("g", "_x"), get("g", "_width")}),
                            ShowFrame(), End()},
                           24, 8));
    const ToolRun run = Swfrender({movie, "--trace", "--frame", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "6\n40\n6\n25\n");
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
    // Each case must fail with exactly one line on the error stream and nothing on standard
    // output, so a script reading the output never gets half a result.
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
    // The file object lives on through the loop, so it has to be closed here for buffered bytes to
    // reach the disk before the program reads them.
    file.close();
    // An empty size list leaves the movie's own 16384 x 16384 in force.
    const struct {
        QStringList size;
        bool drawn;
    } cases[] = {{{}, false}, {{"--size", "2000x2000"}, false}, {{"--size", "1000x1000"}, true}};
    for (const auto& c : cases) {
        const QString out = dir_.filePath("masks.png");
        // The cases share one path; without the removal a picture from an earlier case could pass
        // for one written by this run.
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

TEST_F(SwfrenderTool, SoundWritesTheMixOfFramesOneToN) {
    // At 10 frames a second: a quarter-second tone started on frame 1, another on frame 4.
    const Bytes tone = Tone(441, 22050, 5512);
    const QString movie = Write(
        "event.swf",
        Movie(kSoundStage,
              {DefineSound(1, kPcm22Mono, 5512, tone), StartSound(1), ShowFrame(), ShowFrame(),
               ShowFrame(), StartSound(1), ShowFrame(), ShowFrame(), ShowFrame(), End()},
              10));
    const QString wav = dir_.filePath("event.wav");
    const ToolRun run = Swfrender({movie, "--frame", "6", "--sound", wav});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<int> left = LeftOfWav(wav);
    // One frame at 10 a second is 4410 samples. The tone's 5512 samples become about 11024, so it
    // ends within frame 3, and the second start falls at 3 * 4410 = 13230. The windows stay a
    // little clear of the tone's end, where resampling may blur the border.
    ASSERT_EQ(left.size(), 6 * 4410u);
    EXPECT_GT(Peak(left, 0, 11000), 9000);
    EXPECT_EQ(Peak(left, 11100, 13230), 0);  // the first has ended, the second not begun
    EXPECT_GT(Peak(left, 13230, 17000), 9000);
}

TEST_F(SwfrenderTool, SoundsOfSpritesAndOfNamedClassesAreHeard) {
    // At 10 frames a second, a twentieth-second tone: StartSound2 by the name SymbolClass gives
    // it on frame 1, then a sprite's second frame on frames 2 and 5 as the sprite loops.
    const Bytes tone = Tone(441, 22050, 1102);
    // The sprite has three frames and starts with the movie's frame 1, so its second frame falls
    // on movie frames 2 and 5.
    const Bytes sprite =
        DefineSprite(2, {ShowFrame(), StartSound(1), ShowFrame(), ShowFrame(), End()});
    const QString movie = Write(
        "sprite.swf", Movie(kSoundStage,
                            {DefineSound(1, kPcm22Mono, 1102, tone),
                             Tag(swf::TagCode::SymbolClass, {1, 0, 1, 0, 'B', 'o', 'o', 'm', 0}),
                             sprite, StartSound2("Boom"), PlaceObject2(1, 2), ShowFrame(),
                             ShowFrame(), ShowFrame(), ShowFrame(), ShowFrame(), End()},
                            10));
    const QString wav = dir_.filePath("sprite.wav");
    ASSERT_EQ(Swfrender({movie, "--frame", "5", "--sound", wav}).exitCode, 0);
    const std::vector<int> left = LeftOfWav(wav);
    ASSERT_EQ(left.size(), 5 * 4410u);
    EXPECT_GT(Peak(left, 0, 2200), 9000);
    EXPECT_EQ(Peak(left, 2300, 4410), 0);
    EXPECT_GT(Peak(left, 4410, 6600), 9000);
    // Frames 3 and 4 stay silent once the tone, about 2204 output samples long, has run out.
    EXPECT_EQ(Peak(left, 6700, 4 * 4410), 0);
    EXPECT_GT(Peak(left, 4 * 4410, 4 * 4410 + 2200), 9000);
}

TEST_F(SwfrenderTool, SoundStreamBlocksPlayWithTheirFrames) {
    swf::StreamHead head;
    head.encoding = kPcm22Mono;
    // 22050 / 10 samples fill exactly one movie frame; at two bytes each, a block holds 4410
    // bytes.
    head.samplesPerBlock = 2205;
    // Silence, a block of tone, silence: the tone is heard in the second frame's tenth.
    const Bytes silent(2 * 2205, 0);
    const QString movie =
        Write("stream.swf", Movie(kSoundStage,
                                  {SoundStreamHead(head), SoundStreamBlock(silent), ShowFrame(),
                                   SoundStreamBlock(Tone(441, 22050, 2205)), ShowFrame(),
                                   SoundStreamBlock(silent), ShowFrame(), End()},
                                  10));
    const QString wav = dir_.filePath("stream.wav");
    ASSERT_EQ(Swfrender({movie, "--frame", "3", "--sound", wav}).exitCode, 0);
    const std::vector<int> left = LeftOfWav(wav);
    ASSERT_EQ(left.size(), 3 * 4410u);
    EXPECT_EQ(Peak(left, 0, 4410), 0);
    EXPECT_GT(Peak(left, 4410, 8820), 9000);
    // The window opens two samples late and allows values under 10, leaving room for a trace of
    // the tone at the border.
    EXPECT_LT(Peak(left, 8822, 13230), 10);
}

// Sounds that cannot be played still count towards the total of 3. Event sounds are grouped by
// format, while the stream gets a line of its own even though it has no blocks.
TEST_F(SwfrenderTool, SoundInfoNamesTheFormatsLeftOut) {
    swf::StreamHead head;
    head.encoding = {swf::SoundFormat::Speex, 0, true, false};
    const QString movie = Write(
        "formats.swf",
        Movie(kSoundStage,
              {DefineSound(1, {swf::SoundFormat::Nellymoser, 1, true, false}, 10, {1}),
               DefineSound(2, {swf::SoundFormat::Nellymoser, 1, true, false}, 10, {1}),
               DefineSound(3, kPcm22Mono, 1, {0, 0}), SoundStreamHead(head), ShowFrame(), End()}));
    const ToolRun run = Swfrender({movie, "--info"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("sounds: 3\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("stream: Speex\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("not played: Nellymoser (2)\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("not played: Speex stream (1)\n")) << run.out.toStdString();
}

// Both outputs can be asked for in one run, and a movie without sound still gives a WAV of full
// length, filled with zeros.
TEST_F(SwfrenderTool, SoundAndPictureTogether) {
    const QString movie = Write("still.swf", Movie(kSoundStage, {ShowFrame(), End()}));
    const QString wav = dir_.filePath("still.wav");
    const QString png = dir_.filePath("still.png");
    ASSERT_EQ(Swfrender({movie, "--sound", wav, "-o", png}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(png));
    const std::vector<int> left = LeftOfWav(wav);
    EXPECT_EQ(left.size(), 1838u);  // 1837.5 frames at 24 a second, rounded
    EXPECT_EQ(Peak(left, 0, left.size()), 0);
}

}  // namespace
}  // namespace stage
