/*
 * Runs the swfrender executable on small movies built in memory and checks its exit code, its
 * printed text and the WAV file it writes. The sound tests write a movie into the fixture's
 * temporary directory, run the tool on it, and read the left channel back with a reader that also
 * checks the WAV header. Sound is told from silence by the peak level in sample ranges worked out
 * from the frame rate: at 10 frames a second and 44100 samples a second, a frame is 4410 samples.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>

#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/SwfSoundBytes.h"

namespace stage {
namespace {

constexpr swf::Rect kStage{0, 2000, 0, 2000};
// Sources run at 22050 samples a second, half the rate of the WAV, so one source sample lasts two
// output samples.
constexpr swf::SoundEncoding kPcm22Mono{swf::SoundFormat::PcmLittle, 2, true, false};

struct ToolRun {
    int exitCode = -1;
    QString out;
};

ToolRun Swfrender(const QStringList& args) {
    QProcess process;
    process.start(SWFRENDER_PATH, args);
    // Waits up to a minute; the exit code and the output are read only after this.
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The samples of a 16-bit stereo WAV file as swfrender writes it: header checked, left side.
std::vector<int> LeftOfWav(const QString& path) {
    QFile file(path);
    // An unreadable file gives no samples, which the callers' size checks then report.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    // Little-endian read. The quint8 casts keep bytes of 0x80 and above from being sign-extended
    // into the higher bits.
    auto u32 = [&](int at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
               quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    EXPECT_TRUE(bytes.startsWith("RIFF"));
    EXPECT_EQ(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u32(24), 44100u);                      // rate
    // Two 16-bit fields are read through u32, so the mask drops the neighbouring field.
    EXPECT_EQ(u32(32) & 0xFFFF, 4u);                 // bytes a frame
    EXPECT_EQ(u32(34) & 0xFFFF, 16u);                // bits a sample
    EXPECT_EQ(u32(40), quint32(bytes.size() - 44));  // data length
    std::vector<int> left;
    // Each step is one stereo frame of four bytes, the left sample first; an incomplete frame at
    // the end is skipped.
    for (qsizetype at = 44; at + 3 < bytes.size(); at += 4) {
        // The cast to qint16 restores the sign: bytes FF FF make 65535, then -1.
        left.push_back(qint16(quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1])) << 8));
    }
    return left;
}

// Highest absolute level in [from, to), cut at the end of the samples. A range with no samples
// gives 0, which looks like silence, so callers check the size too.
int Peak(const std::vector<int>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

class SwfrenderSound : public ::testing::Test {
protected:
    // The file is closed, and so flushed, when QFile is destroyed on return, before the tool opens
    // it.
    QString Write(const char* name, const Bytes& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(SwfrenderSound, WritesTheMixOfFramesOneToN) {
    // At 10 frames a second: a quarter-second tone started on frame 1, another on frame 4.
    const Bytes tone = Tone(441, 22050, 5512);
    const QString movie = Write(
        "event.swf",
        Movie(kStage,
              {DefineSound(1, kPcm22Mono, 5512, tone), StartSound(1), ShowFrame(), ShowFrame(),
               ShowFrame(), StartSound(1), ShowFrame(), ShowFrame(), ShowFrame(), End()},
              10));
    const QString wav = dir_.filePath("event.wav");
    const ToolRun run = Swfrender({movie, "--frame", "6", "--sound", wav});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<int> left = LeftOfWav(wav);
    ASSERT_EQ(left.size(), 6 * 4410u);
    EXPECT_GT(Peak(left, 0, 11000), 9000);
    // 5512 source samples last 11024 output samples, and frame 4 starts at 3 * 4410 = 13230; the
    // range between them must be silent.
    EXPECT_EQ(Peak(left, 11100, 13230), 0);  // the first has ended, the second not begun
    EXPECT_GT(Peak(left, 13230, 17000), 9000);
}

TEST_F(SwfrenderSound, StreamBlocksPlayWithTheirFrames) {
    swf::StreamHead head;
    head.encoding = kPcm22Mono;
    // A tenth of a second at 22050, so one block fills exactly one frame.
    head.samplesPerBlock = 2205;
    // Silence, a block of tone, silence: the tone is heard in the second frame's tenth.
    const Bytes silent(2 * 2205, 0);
    const QString movie =
        Write("stream.swf", Movie(kStage,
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
    // Starts two output samples past the block's edge and allows a faint level, so a trace of the
    // tone at the boundary does not fail.
    EXPECT_LT(Peak(left, 8822, 13230), 10);
}

TEST_F(SwfrenderSound, InfoNamesTheFormatsLeftOut) {
    swf::StreamHead head;
    head.encoding = {swf::SoundFormat::Speex, 0, true, false};
    const QString movie = Write(
        "formats.swf",
        Movie(kStage,
              {DefineSound(1, {swf::SoundFormat::Nellymoser, 1, true, false}, 10, {1}),
               DefineSound(2, {swf::SoundFormat::Nellymoser, 1, true, false}, 10, {1}),
               DefineSound(3, kPcm22Mono, 1, {0, 0}), SoundStreamHead(head), ShowFrame(), End()}));
    const ToolRun run = Swfrender({movie, "--info"});
    ASSERT_EQ(run.exitCode, 0);
    // The line end in the pattern keeps a longer number such as 30 from matching.
    EXPECT_TRUE(run.out.contains("sounds: 3\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("stream: Speex\n")) << run.out.toStdString();
    // Two sounds in one format share a line with their count.
    EXPECT_TRUE(run.out.contains("not played: Nellymoser (2)\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("not played: Speex stream (1)\n")) << run.out.toStdString();
}

TEST_F(SwfrenderSound, SoundAndPictureTogether) {
    const QString movie = Write("still.swf", Movie(kStage, {ShowFrame(), End()}));
    const QString wav = dir_.filePath("still.wav");
    const QString png = dir_.filePath("still.png");
    ASSERT_EQ(Swfrender({movie, "--sound", wav, "-o", png}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(png));
    const std::vector<int> left = LeftOfWav(wav);
    EXPECT_EQ(left.size(), 1838u);  // 1837.5 frames at 24 a second, rounded
    // A movie without sounds still gets a WAV of full length, filled with zeros.
    EXPECT_EQ(Peak(left, 0, left.size()), 0);
}

}  // namespace
}  // namespace stage
