/*
 * Turns a bit-packed ADPCM block into 16-bit samples, interleaved by channel. BitCursor hands out
 * fields of the data in order, and DecodeAdpcm walks the packets: the opening values of a packet
 * set each Channel, and every later code goes through Step, which moves that channel's sample and
 * step index. Each code builds on the state left by the one before, so codes must be read strictly
 * in order and none can be skipped inside a packet.
 */
#include "stage/sound/AdpcmDecode.h"

#include <algorithm>
#include <array>

namespace sound {

namespace {

// A channel's index, 0 to 88, picks its step here; Step clamps the index after each code so that
// the lookup stays inside the table.
constexpr std::array<int, 89> kStepSizes{
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index changes by the code's magnitude bits, for 2, 3, 4 and 5-bit codes.
constexpr int kIndex2[] = {-1, 2};
constexpr int kIndex3[] = {-1, -1, 2, 4};
constexpr int kIndex4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kIndex5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
// Picked by code size minus 2; each table has one entry for every magnitude left once the sign bit
// is masked off, such as 8 entries for 4-bit codes.
constexpr const int* kIndexTables[] = {kIndex2, kIndex3, kIndex4, kIndex5};

constexpr std::size_t kPacketFrames = 4096;

// Most significant bit first, as the format's bit fields; past the end it reports failure.
class BitCursor {
public:
    BitCursor(const std::uint8_t* data, std::size_t size) : data_(data), bits_(size * 8) {}

    bool Read(int count, unsigned& value) {
        // at_ never passes bits_, so the subtraction cannot wrap. A read that fails leaves both
        // the cursor and value as they were.
        if (bits_ - at_ < static_cast<std::size_t>(count)) {
            return false;
        }
        value = 0;
        for (int i = 0; i < count; ++i, ++at_) {
            // With the byte 0xB4 (10110100), Read(2) gives 2 and a following Read(3) gives 6.
            value = (value << 1) | ((data_[at_ >> 3] >> (7 - (at_ & 7))) & 1u);
        }
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t bits_;
    std::size_t at_ = 0;
};

struct Channel {
    int sample = 0;
    int index = 0;
};

void Step(Channel& channel, unsigned code, int bits) {
    const int step = kStepSizes[static_cast<std::size_t>(channel.index)];
    const unsigned signBit = 1u << (bits - 1);
    // The difference starts at half the weight of the lowest magnitude bit. For step 34 and the
    // 4-bit code 1101 it is 4, then 34 and 8 are added for the set bits: 46, subtracted because
    // the sign bit is set. The index then rises by kIndex4[5], which is 4.
    int difference = step >> (bits - 1);
    for (int bit = bits - 2; bit >= 0; --bit) {
        if ((code & (1u << bit)) != 0) {
            difference += step >> (bits - 2 - bit);
        }
    }
    channel.sample += (code & signBit) != 0 ? -difference : difference;
    channel.sample = std::clamp(channel.sample, -32768, 32767);
    channel.index += kIndexTables[bits - 2][code & (signBit - 1)];
    channel.index = std::clamp(channel.index, 0, 88);
}

}  // namespace

Pcm DecodeAdpcm(const std::uint8_t* data, std::size_t size, const swf::SoundEncoding& encoding,
                std::size_t maxFrames) {
    Pcm pcm;
    pcm.rate = RateOf(encoding.rateCode);
    pcm.channels = encoding.stereo ? 2 : 1;
    BitCursor in(data, size);
    unsigned sizeCode = 0;
    if (!in.Read(2, sizeCode)) {
        return pcm;
    }
    const int bits = static_cast<int>(sizeCode) + 2;
    // Each frame takes at least `bits` bits a channel: the data bounds what is reserved.
    const std::size_t channels = static_cast<std::size_t>(pcm.channels);
    pcm.samples.reserve(
        std::min(maxFrames, size * 8 / (static_cast<std::size_t>(bits) * channels)) * channels);
    // The opening of each packet overwrites this state, so nothing carries over from one packet to
    // the next.
    Channel state[2];
    std::size_t frames = 0;
    while (frames < maxFrames) {
        for (std::size_t c = 0; c < channels; ++c) {
            unsigned sample = 0;
            unsigned index = 0;
            if (!in.Read(16, sample) || !in.Read(6, index)) {
                // In stereo the left sample may already be stored when the right one runs out; the
                // resize drops that half frame.
                pcm.samples.resize(frames * channels);
                return pcm;
            }
            // The field is read as unsigned and the cast restores its sign: 0xFFFF becomes -1.
            state[c].sample = static_cast<std::int16_t>(sample);
            // Six bits reach 63 at most, inside the step table without a clamp.
            state[c].index = static_cast<int>(index);
            pcm.samples.push_back(static_cast<std::int16_t>(state[c].sample));
        }
        ++frames;
        // Counts from 1 because the opening sample is the packet's first frame, which leaves up to
        // 4095 coded ones.
        for (std::size_t i = 1; i < kPacketFrames && frames < maxFrames; ++i, ++frames) {
            for (std::size_t c = 0; c < channels; ++c) {
                unsigned code = 0;
                if (!in.Read(bits, code)) {
                    pcm.samples.resize(frames * channels);
                    return pcm;
                }
                Step(state[c], code, bits);
                pcm.samples.push_back(static_cast<std::int16_t>(state[c].sample));
            }
        }
    }
    return pcm;
}

}  // namespace sound
