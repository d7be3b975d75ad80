#pragma once

#include <cstddef>
#include <cstdint>

#include "stage/sound/Pcm.h"

namespace sound {

// The format's ADPCM: a two-bit code size (2 to 5 bits), then packets of 4096 frames, each
// channel opening with a 16-bit sample and a 6-bit step index. Decoding stops where the bits
// run out; at most maxFrames frames are kept.
Pcm DecodeAdpcm(const std::uint8_t* data, std::size_t size, const swf::SoundEncoding& encoding,
                std::size_t maxFrames = kMaxSoundFrames);

}  // namespace sound
