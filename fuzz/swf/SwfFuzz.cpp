#include <QImage>
#include <cstddef>
#include <cstdint>

#include "stage/draw/FrameBudget.h"
#include "stage/play/MovieFrames.h"
#include "stage/play/MoviePlayback.h"
#include "stage/read/ImageMovie.h"
#include "stage/read/SwfReader.h"
#include "stage/sound/MovieSound.h"

namespace {

// Small enough that masks and layers run into it.
constexpr std::size_t kFrameBytes = std::size_t{256} << 10;
constexpr std::size_t kLoopBytes = std::size_t{256} << 10;
constexpr int kLoopFrames = 3;
constexpr int kSoundFrames = 4;
constexpr std::size_t kSoundFramesMixed = 4096;

// Scripts get a small share, so that a looping or allocating one keeps the fuzzer's pace.
stage::ScriptSettings FuzzScripts() {
    stage::ScriptSettings scripts;
    scripts.budget.stepsPerFrame = 20000;
    scripts.budget.memoryBytes = std::size_t{4} << 20;
    return scripts;
}

}  // namespace

// Reads the input as a SWF file and, when it reads, draws its first two frames, then plays a
// few as the stage does: within a frame budget, keeping pictures until the loop closes. Its
// sound is decoded and a few frames of it mixed. Input that is no SWF is read as a picture a
// script might load, its header alone: decoding is Qt's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const stage::SwfReadResult read = stage::ReadSwf(data, size);
    if (!read.Ok()) {
        stage::ReadImageMovie(data, size);
        return 0;
    }
    stage::MoviePlayback playback(read.movie, FuzzScripts());
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    playback.Render(image, stage::RenderQuality::High);
    playback.NextFrame();
    playback.Render(image, stage::RenderQuality::Low);

    stage::MovieFrames frames(read.movie, QSize(48, 48), 1, kLoopBytes, FuzzScripts());
    for (int frame = 0; frame < kLoopFrames; ++frame) {
        stage::FrameBudget budget(kFrameBytes);
        frames.Draw(budget);
        if (frames.Advance()) {
            break;
        }
    }

    auto mixer = std::make_shared<sound::Mixer>();
    sound::MovieSound sound(read.movie, mixer);
    std::int16_t mixed[2 * kSoundFramesMixed];
    for (int frame = 0; frame < kSoundFrames; ++frame) {
        sound.ShowFrame(static_cast<std::size_t>(frame));
        mixer->Mix(mixed, kSoundFramesMixed);
    }
    return 0;
}
