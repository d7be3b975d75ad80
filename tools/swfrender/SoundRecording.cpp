/*
 * Mixes a movie's sound into a file frame by frame, with timeline, sprite and script sounds
 * sharing one mixer.
 */
#include "tools/swfrender/SoundRecording.h"

#include <cmath>
#include <vector>

SoundRecording::SoundRecording(std::shared_ptr<const swf::Movie> movie, const std::string& path)
    : mixer_(std::make_shared<sound::Mixer>()),
      sound_(movie, mixer_),
      file_(path),
      framesPerSecond_(PlayedFrameRate(*movie)) {}

void SoundRecording::Frame(std::size_t index,
                           const std::vector<const swf::SoundStart*>& spriteSounds) {
    sound_.ShowFrame(index);
    sound_.StartSounds(spriteSounds);
    ++shown_;
    // Counted from the start of the recording so that rounding does not add up: at an output rate
    // of 44100 and 24 frames a second, the first two frames end at 1838 and 3675.
    const auto end = static_cast<std::size_t>(
        std::llround(static_cast<double>(shown_) * sound::kOutputRate / framesPerSecond_));
    // Two values per output frame, one for each channel.
    std::vector<std::int16_t> mix(2 * (end - mixed_));
    mixer_->Mix(mix.data(), end - mixed_);
    file_.Write(mix.data(), end - mixed_);
    mixed_ = end;
}

double PlayedFrameRate(const swf::Movie& movie) {
    return movie.frameRate > 0 ? movie.frameRate : 12;
}
