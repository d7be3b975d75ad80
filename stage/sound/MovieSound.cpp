/*
 * Plays a movie's sounds by feeding a shared mixer. Construction decodes the event sounds once
 * into decoded_, where both timeline starts and script calls look them up by id, so an id that was
 * not kept starts no voice. Stream sound takes another path: ShowFrame hands the shown frame's
 * block to QueueBlock, which decodes and queues it on the same mixer. shown_ tells a following
 * frame from a jump, and streamRestart_ carries the need for a fresh MP3 decoder to QueueBlock.
 */
#include "stage/sound/MovieSound.h"

#include <algorithm>
#include <cmath>

#include "stage/sound/AdpcmDecode.h"
#include "stage/sound/Decode.h"
#include "stage/sound/PcmDecode.h"

namespace sound {

namespace {

// Decoded event sounds of one movie, in samples: 64 MiB.
constexpr std::size_t kMaxDecodedSamples = std::size_t{32} << 20;
// The frames of stream one block may add, a generous second at 44.1 kHz.
constexpr std::size_t kMaxBlockFrames = 65536;

}  // namespace

// Percentages are clamped to 0 to 100 and NaN counts as silence, since std::clamp would pass NaN
// on and converting it to int is undefined. The shares multiply: volume 50 with leftToLeft 50
// gives a quarter of kFullLevel on the left, any fraction cut off.
Gain GainOf(double volume, double leftToLeft, double rightToRight) {
    const auto share = [](double percent) {
        return std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0) / 100;
    };
    const double level = share(volume) * kFullLevel;
    return {static_cast<int>(level * share(leftToLeft)),
            static_cast<int>(level * share(rightToRight))};
}

MovieSound::MovieSound(std::shared_ptr<const swf::Movie> movie, std::shared_ptr<Mixer> mixer)
    : movie_(std::move(movie)), mixer_(std::move(mixer)) {
    std::size_t samples = 0;
    for (const auto& [id, sound] : movie_->sounds) {
        std::shared_ptr<const Pcm> pcm = DecodeSound(*sound);
        // The sum keeps the size of a refused sound, so once it passes the limit no later sound is
        // kept either.
        if (pcm == nullptr || (samples += pcm->samples.size()) > kMaxDecodedSamples) {
            continue;
        }
        decoded_.emplace(id, std::move(pcm));
    }
    const swf::StreamHead* stream = movie_->timeline.stream.get();
    audible_ = !decoded_.empty() || (stream != nullptr && Plays(stream->encoding.format));
}

void MovieSound::ShowFrame(std::size_t index) {
    const std::vector<swf::Frame>& frames = movie_->timeline.frames;
    if (index >= frames.size() || index == shown_) {
        return;
    }
    // With ten frames, 3 to 4 follows, 9 to 0 loops, and 3 to 7 or 4 to 3 is a jump. The first
    // frame shown has none before it and is treated as a jump.
    const bool follows = shown_.has_value() && index == *shown_ + 1;
    const bool loops = shown_.has_value() && index == 0 && *shown_ + 1 == frames.size();
    if (!follows) {
        // A stream's first block after a jump or a loop starts its frames afresh.
        streamRestart_ = true;
        if (!loops) {
            mixer_->ResetStream();
        }
    }
    shown_ = index;
    for (const swf::SoundStart& start : frames[index].sounds) {
        StartSound(start);
    }
    QueueBlock(frames[index].streamBlock);
}

void MovieSound::StartSounds(const std::vector<const swf::SoundStart*>& starts) {
    for (const swf::SoundStart* start : starts) {
        StartSound(*start);
    }
}

// StartSound2 names its sound by the class the movie gives it.
void MovieSound::StartSound(const swf::SoundStart& start) {
    std::uint16_t id = start.soundId;
    if (!start.className.empty()) {
        const auto named = movie_->exports.find(start.className);
        // An unknown class name gives id 0; it does not fall back on soundId.
        id = named != movie_->exports.end() ? named->second : 0;
    }
    if (start.info.syncStop) {
        mixer_->StopSound(id);
        return;
    }
    const auto pcm = decoded_.find(id);
    if (pcm == decoded_.end() || (start.info.syncNoMultiple && mixer_->Playing(id))) {
        return;
    }
    mixer_->Start(id, pcm->second, start.info);
}

void MovieSound::QueueBlock(const swf::StreamBlock& block) {
    const swf::StreamHead* head = movie_->timeline.stream.get();
    if (block == nullptr || head == nullptr) {
        return;
    }
    const std::uint8_t* data = block->data();
    const std::size_t size = block->size();
    Pcm pcm;
    switch (head->encoding.format) {
        case swf::SoundFormat::PcmNative:
        case swf::SoundFormat::PcmLittle:
            pcm = DecodePcm(data, size, head->encoding, ByteOrder::Little, kMaxBlockFrames);
            break;
        case swf::SoundFormat::Adpcm:
            pcm = DecodeAdpcm(data, size, head->encoding, kMaxBlockFrames);
            break;
        case swf::SoundFormat::Mp3:
            // Sample count and seek samples lead the frames.
            if (size > 4) {
                if (streamMp3_ == nullptr || streamRestart_.exchange(false)) {
                    streamMp3_ = std::make_unique<Mp3Decoder>();
                }
                streamMp3_->Decode(data + 4, size - 4, pcm, kMaxBlockFrames);
            }
            break;
        default:
            return;
    }
    // Three frames' worth, and two MP3 frames for blocks that carry whole ones unevenly.
    const double fps = std::max(movie_->frameRate, 1.0);
    // Counted in sample frames: a 44100 Hz stream at 12 fps gives 3 * 44100 / 12 = 11025, plus
    // 2304, so 13329. The floor of 1 fps keeps a zero frameRate out of the division.
    const std::size_t keep = static_cast<std::size_t>(std::ceil(3 * pcm.rate / fps)) + 2304;
    mixer_->QueueStream(pcm, keep);
}

bool MovieSound::HasSound(std::uint16_t soundId) const {
    return decoded_.contains(soundId);
}

double MovieSound::Seconds(std::uint16_t soundId) const {
    const auto pcm = decoded_.find(soundId);
    return pcm == decoded_.end() ? 0
                                 : static_cast<double>(pcm->second->Frames()) / pcm->second->rate;
}

VoiceId MovieSound::Start(std::uint16_t soundId, double offsetSeconds, int loops, Gain gain) {
    const auto pcm = decoded_.find(soundId);
    if (pcm == decoded_.end()) {
        return 0;
    }
    swf::SoundInfo info;
    info.hasInPoint = offsetSeconds > 0;
    // The in point counts frames at kOutputRate, so 1.5 seconds becomes 1.5 * kOutputRate. A
    // negative offset clamps to 0, with hasInPoint false as well.
    info.inPoint = static_cast<std::uint32_t>(
        std::clamp(offsetSeconds * kOutputRate, 0.0, static_cast<double>(UINT32_MAX)));
    // A count of 0 or less plays once, and 70000 becomes 65535, the most the field holds.
    info.loops = static_cast<std::uint16_t>(std::clamp(loops, 1, 65535));
    return mixer_->Start(soundId, pcm->second, info, gain);
}

void MovieSound::Stop(VoiceId voice) {
    mixer_->Stop(voice);
}

void MovieSound::StopSound(std::uint16_t soundId) {
    mixer_->StopSound(soundId);
}

void MovieSound::StopAll() {
    mixer_->StopAll();
    // The decoder belongs to the thread that shows frames, so a script's thread leaves this flag
    // for it rather than touch streamMp3_.
    streamRestart_ = true;
}

void MovieSound::SetGain(VoiceId voice, Gain gain) {
    mixer_->SetGain(voice, gain);
}

std::vector<VoiceId> MovieSound::Finished() {
    return mixer_->TakeFinished();
}

}  // namespace sound
