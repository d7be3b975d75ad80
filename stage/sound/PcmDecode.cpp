/*
 * Unpacks uncompressed sound data into signed 16-bit samples, taking rate, channels and sample
 * width from the encoding.
 */
#include "stage/sound/PcmDecode.h"

#include <algorithm>

namespace sound {

// The code acts as a shift: 0 gives 44100 / 8 = 5512.5 and 3 gives 44100 / 1. Bits above the low
// two are ignored.
double RateOf(std::uint8_t rateCode) {
    return 44100.0 / static_cast<double>(8 >> std::min<int>(rateCode & 3, 3));
}

Pcm DecodePcm(const std::uint8_t* data, std::size_t size, const swf::SoundEncoding& encoding,
              ByteOrder order, std::size_t maxFrames) {
    Pcm pcm;
    pcm.rate = RateOf(encoding.rateCode);
    pcm.channels = encoding.stereo ? 2 : 1;
    const std::size_t width = encoding.sixteenBit ? 2 : 1;
    const std::size_t frameBytes = width * static_cast<std::size_t>(pcm.channels);
    // Seven bytes of 16-bit stereo make 7 / 4 = 1 frame, so the loop reads no byte past size.
    const std::size_t frames = std::min(size / frameBytes, maxFrames);
    const std::size_t count = frames * static_cast<std::size_t>(pcm.channels);
    pcm.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (width == 1) {
            // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
            pcm.samples[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
            continue;
        }
        const std::uint8_t first = data[2 * i];
        const std::uint8_t second = data[2 * i + 1];
        const unsigned value =
            order == ByteOrder::Little ? first | (second << 8) : (first << 8) | second;
        pcm.samples[i] = static_cast<std::int16_t>(value);
    }
    return pcm;
}

}  // namespace sound
