#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "swf/Sound.h"

namespace sound {

// Decoded samples: signed 16-bit, channels interleaved, `rate` frames a second.
struct Pcm {
    double rate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// The rate a four-bit rate code names: 5512.5, 11025, 22050 or 44100 Hz.
double RateOf(std::uint8_t rateCode);

// The most frames one decoded sound may hold: ten minutes at 44.1 kHz.
inline constexpr std::size_t kMaxSoundFrames = std::size_t{44100} * 600;

}  // namespace sound
