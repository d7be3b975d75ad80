#pragma once

#include <cstddef>
#include <cstdint>

#include "stage/sound/Pcm.h"

namespace sound {

enum class ByteOrder : std::uint8_t { Little, Big };

// Uncompressed samples: 8-bit ones are unsigned around 128, 16-bit ones signed in `order`.
// A trailing partial frame is dropped; at most maxFrames frames are kept.
Pcm DecodePcm(const std::uint8_t* data, std::size_t size, const swf::SoundEncoding& encoding,
              ByteOrder order, std::size_t maxFrames = kMaxSoundFrames);

}  // namespace sound
