/*
 * Plays a movie without a window and writes out facts about it, its trace lines, its sound or a
 * picture of one frame. main reads the options and the movie, sets up the scripts and an optional
 * recording, plays up to the wanted frame and then renders it. The recording is declared before
 * the playback because the scripts hold a pointer into it, and so it is also destroyed later.
 * Failures go through Fail, which gives exit code 1.
 */
#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "stage/play/MoviePlayback.h"
#include "stage/read/SwfReader.h"
#include "stage/read/TagNames.h"
#include "stage/sound/Decode.h"
#include "tools/swfrender/RenderOptions.h"
#include "tools/swfrender/SoundRecording.h"

#include "swf/Units.h"
namespace {

// All images of one frame together, the picture itself included.
constexpr std::size_t kFrameBytes = std::size_t{256} << 20;
// The longest sound written: six hours, well inside a WAV file's four gigabytes.
constexpr double kMaxSoundSeconds = 6 * 3600;

int Fail(const std::string& message) {
    std::fprintf(stderr, "swfrender: %s\n", message.c_str());
    return 1;
}

void PrintInfo(const swf::Movie& movie) {
    const swf::Rect& s = movie.stage;
    std::printf("version: %d\n", movie.version);
    // The edges become doubles before the subtraction, so extreme values cannot overflow an
    // integer.
    std::printf("size: %gx%g\n", (double(s.xMax) - s.xMin) / swf::kTwipsPerPixel,
                (double(s.yMax) - s.yMin) / swf::kTwipsPerPixel);
    std::printf("frame rate: %g\n", movie.frameRate);
    std::printf("frames: %d\n", movie.frameCount);
    // Counted by format name: five sounds of one unplayable format give a single line ending in
    // (5). The map also keeps the lines in a fixed order.
    std::map<std::string, std::size_t> unplayed;
    for (const auto& [id, sound] : movie.sounds) {
        if (!sound::Plays(sound->encoding.format)) {
            ++unplayed[sound::FormatName(sound->encoding.format)];
        }
    }
    const swf::StreamHead* stream = movie.timeline.stream.get();
    if (stream != nullptr && !sound::Plays(stream->encoding.format)) {
        // The suffix keeps the stream apart from single sounds of the same format.
        ++unplayed[sound::FormatName(stream->encoding.format) + " stream"];
    }
    if (!movie.sounds.empty()) {
        std::printf("sounds: %zu\n", movie.sounds.size());
    }
    if (stream != nullptr) {
        std::printf("stream: %s\n", sound::FormatName(stream->encoding.format).c_str());
    }
    for (const auto& [format, count] : unplayed) {
        std::printf("not played: %s (%zu)\n", format.c_str(), count);
    }
    for (const auto& [code, count] : movie.undrawnTags) {
        std::printf("not drawn: %s (%zu)\n", stage::SwfTagName(code).c_str(), count);
    }
}

// Plays frames 1 to options.frame, recording their sound when asked.
int Play(const RenderOptions& options, std::optional<SoundRecording>& recording,
         stage::MoviePlayback& playback) {
    // Frame 1 is already showing when playback begins, so it is recorded before the first step.
    // With --frame 3 the loop then steps twice, which makes three frames of sound.
    if (recording) {
        recording->Frame(playback.RootFrame(), playback.TakeSpriteSounds());
    }
    for (int frame = 1; frame < options.frame; ++frame) {
        playback.NextFrame();
        if (recording) {
            // The root frame is asked for anew, because scripts can send the timeline elsewhere
            // and it need not match the loop's count.
            recording->Frame(playback.RootFrame(), playback.TakeSpriteSounds());
        }
    }
    if (recording && !recording->Close()) {
        return Fail("cannot write " + options.sound);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed =
        ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        return Fail(parsed.error);
    }
    const RenderOptions& options = *parsed.options;
    const stage::SwfReadResult read = stage::ReadSwfFile(options.movie);
    if (!read.Ok()) {
        return Fail(options.movie + ": " + read.error.message + " (at byte " +
                    std::to_string(read.error.offset) + ")");
    }
    if (options.info) {
        PrintInfo(*read.movie);
        return 0;
    }
    stage::ScriptSettings scripts;
    if (options.trace) {
        scripts.trace = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    }
    const std::string folder = std::filesystem::path(options.movie).parent_path().string();
    // A bare file name has no parent path, so the current folder stands in.
    scripts.folder = folder.empty() ? "." : folder;
    // Every run shows the same date: Saturday 3 February 2001, 04:05:06 at UTC+05:45.
    scripts.startDate = 981152406000.0;
    // 5 * 60 + 45 minutes. The start date is in milliseconds of UTC, so it reads 22:20:06 of the
    // day before.
    scripts.utcOffsetMinutes = 345;
    // Nothing waits on this tool: a frame's scripts end by their step budget, so a busy
    // machine gives the same lines; the clock stops only a frame that would not end.
    scripts.budget.timePerFrame = std::chrono::seconds(20);
    std::optional<SoundRecording> recording;
    if (!options.sound.empty()) {
        // Checked before the recording is made. Six hours are 21600 seconds, so at 12 frames a
        // second up to 259200 frames pass.
        if (options.frame / PlayedFrameRate(*read.movie) > kMaxSoundSeconds) {
            return Fail("the sound of " + std::to_string(options.frame) +
                        " frames is longer than a WAV file may be");
        }
        recording.emplace(read.movie, options.sound);
        // Points into the recording, which must therefore not be replaced or reset while the
        // playback lives.
        scripts.sound = &recording->Scripts();
    }
    stage::MoviePlayback playback(read.movie, std::move(scripts));
    if (const int played = Play(options, recording, playback); played != 0) {
        return played;
    }
    // Pushes the trace lines out ahead of any message from the rendering.
    std::fflush(stdout);
    if (options.output.empty()) {
        return 0;
    }
    // The option parser sets width and height together, so a width above 0 means both were given.
    const QSize size =
        options.width > 0 ? QSize(options.width, options.height) : playback.StageSize();
    const std::string picture = std::to_string(size.width()) + "x" + std::to_string(size.height());
    const std::string budgetText = std::to_string(kFrameBytes >> 20) + " MiB";
    stage::FrameBudget budget(kFrameBytes);
    // Four bytes per pixel, multiplied as size_t so that the product does not overflow an int. The
    // largest size, 8192x8192, comes to exactly 256 MiB, the entire budget. The reservation lasts
    // until main ends, so Render has to fit its other images into what is left.
    const stage::FrameReservation pictureBytes(
        budget, std::size_t(size.width()) * std::size_t(size.height()) * 4);
    if (!pictureBytes.Ok()) {
        return Fail("a " + picture + " picture needs more than the " + budgetText +
                    " a frame may use");
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation as a null image, not by an exception.
    if (image.isNull()) {
        return Fail("not enough memory for a " + picture + " picture");
    }
    if (playback.Render(image, options.quality, budget) != stage::FrameBudget::Outcome::Drawn) {
        return Fail("frame " + std::to_string(options.frame) + " at " + picture +
                    " needs more than the " + budgetText + " a frame may use");
    }
    // RGB32 carries no transparency, so the PNG comes out opaque.
    if (!image.convertToFormat(QImage::Format_RGB32)
             .save(QString::fromStdString(options.output), "PNG")) {
        return Fail("cannot write " + options.output);
    }
    return 0;
}
