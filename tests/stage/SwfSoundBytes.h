#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swf/Sound.h"

// Sound tags put together for the tests, from the records they carry.
namespace stage {

using Bytes = std::vector<std::uint8_t>;

Bytes DefineSound(std::uint16_t id, const swf::SoundEncoding& encoding, std::uint32_t sampleCount,
                  const Bytes& data);
Bytes StartSound(std::uint16_t id, const swf::SoundInfo& info = {});
Bytes StartSound2(const std::string& className, const swf::SoundInfo& info = {});
// SoundStreamHead2 when head2, else SoundStreamHead.
Bytes SoundStreamHead(const swf::StreamHead& head, bool head2 = false);
Bytes SoundStreamBlock(const Bytes& data);

// A sine of `frequency` Hz at `rate` Hz as 16-bit little-endian mono samples.
Bytes Tone(double frequency, double rate, std::size_t frames, int amplitude = 10000);

}  // namespace stage
