/*
 * Checks the decoders that turn a movie's sound bytes into 16-bit samples, for PCM, ADPCM and MP3,
 * and DecodeSound, which picks one by a sound's format. PCM and ADPCM inputs are built in place,
 * bit by bit where needed, and compared with exact values. MP3 comes from a recorded tone and is
 * judged by length, rate and frequency instead. Many cases hand over data that is cut short,
 * padded or nonsense, where a decoder has to give the whole frames it has and no more.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "movies/BitWriter.h"
#include "stage/sound/AdpcmDecode.h"
#include "stage/sound/Decode.h"
#include "stage/sound/Mp3Decode.h"
#include "stage/sound/PcmDecode.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// The rate code comes last here so that it can default to 3, though the struct has it second.
swf::SoundEncoding Encoding(swf::SoundFormat format, bool sixteenBit, bool stereo,
                            std::uint8_t rateCode = 3) {
    return {format, rateCode, sixteenBit, stereo};
}

struct PcmCase {
    const char* name;
    bool sixteenBit;
    bool stereo;
    sound::ByteOrder order;
    Bytes data;
    Samples samples;
};

// An 8-bit sample is (byte - 128) * 256, so 0xFF gives 32512 and not quite the 16-bit maximum. In
// the stereo row six bytes hold one and a half frames, and the half is dropped. The byte order
// comes from the separate argument, as the encoding passed is PcmLittle even for the big-endian
// row.
TEST(SoundDecode, PcmInEachWidthAndOrder) {
    const PcmCase cases[] = {
        {"8-bit is unsigned around 128",
         false,
         false,
         sound::ByteOrder::Little,
         {0x80, 0xFF, 0x00, 0x81},
         {0, 127 * 256, -32768, 256}},
        {"16-bit little-endian",
         true,
         false,
         sound::ByteOrder::Little,
         {0x34, 0x12, 0x00, 0x80, 0xFF, 0x7F},
         {0x1234, -32768, 32767}},
        {"16-bit big-endian",
         true,
         false,
         sound::ByteOrder::Big,
         {0x12, 0x34, 0x80, 0x00, 0x7F, 0xFF},
         {0x1234, -32768, 32767}},
        {"stereo keeps its frames whole",
         true,
         true,
         sound::ByteOrder::Little,
         {0x01, 0x00, 0x02, 0x00, 0x03, 0x00},
         {1, 2}},
        {"8-bit stereo", false, true, sound::ByteOrder::Little, {0x00, 0xFF}, {-32768, 127 * 256}},
    };
    for (const PcmCase& c : cases) {
        const sound::Pcm pcm = sound::DecodePcm(
            c.data.data(), c.data.size(),
            Encoding(swf::SoundFormat::PcmLittle, c.sixteenBit, c.stereo, 1), c.order);
        EXPECT_EQ(pcm.samples, c.samples) << c.name;
        EXPECT_EQ(pcm.channels, c.stereo ? 2 : 1) << c.name;
        EXPECT_EQ(pcm.rate, 11025) << c.name;
    }
}

// Each code doubles the rate of the one before. The lowest is not a whole number, so rates have to
// stay floating point.
TEST(SoundDecode, RateCodes) {
    EXPECT_EQ(sound::RateOf(0), 5512.5);
    EXPECT_EQ(sound::RateOf(1), 11025);
    EXPECT_EQ(sound::RateOf(2), 22050);
    EXPECT_EQ(sound::RateOf(3), 44100);
}

// An ADPCM packet: the code size, each channel's opening sample and index, then the codes.
Bytes Adpcm(int bits, const std::vector<std::pair<std::int16_t, int>>& openings,
            const std::vector<unsigned>& codes) {
    movies::BitWriter out;
    out.WriteUB(2, static_cast<std::uint32_t>(bits - 2));
    for (const auto& [sample, index] : openings) {
        out.WriteSB(16, sample);
        out.WriteUB(6, static_cast<std::uint32_t>(index));
    }
    for (unsigned code : codes) {
        out.WriteUB(bits, code);
    }
    return out.Bytes();
}

struct AdpcmCase {
    const char* name;
    int bits;
    std::vector<std::pair<std::int16_t, int>> openings;
    std::vector<unsigned> codes;
    Samples samples;
};

// The values were worked out by hand from the step table and each size's index table.
TEST(SoundDecode, AdpcmAgainstHandCheckedValues) {
    const AdpcmCase cases[] = {
        // step 7: 7>>1 + 7 = 10, index 2 (step 9): -(9>>1) = 6, index 1 (step 8): -(4+8).
        {"2-bit", 2, {{0, 0}}, {0b01, 0b10, 0b11}, {0, 10, 6, -6}},
        // step 7: 7>>2 + 7 + 7>>1 = 11, index 4 (step 11): -(11>>2 + 11) = -2.
        {"3-bit", 3, {{0, 0}}, {0b011, 0b110}, {0, 11, -2}},
        // step 7: 0 + 7 + 3 + 1 = 11, index 8 (step 16): -(2 + 16 + 8 + 4) = -19.
        {"4-bit", 4, {{0, 0}}, {0b0111, 0b1111}, {0, 11, -19}},
        // step 7: 0 + 7 + 3 + 1 + 0 = 11, index 16 (step 34): -(34>>4 + 34) = -25.
        {"5-bit", 5, {{0, 0}}, {0b01111, 0b11000}, {0, 11, -25}},
        // index 63 (step 3024): 378 + 3024 + 1512 + 756 up clamps; index 71 (step 6484).
        {"clamps at the top", 4, {{32000, 63}}, {0b0111, 0b1000}, {32000, 32767, 31957}},
        {"clamps at the bottom", 4, {{-32000, 63}}, {0b1111}, {-32000, -32768}},
        // Channels alternate code by code.
        {"stereo", 4, {{0, 0}, {100, 0}}, {0b0111, 0b1111}, {0, 100, 11, 89}},
    };
    for (const AdpcmCase& c : cases) {
        const Bytes data = Adpcm(c.bits, c.openings, c.codes);
        const sound::Pcm pcm =
            sound::DecodeAdpcm(data.data(), data.size(),
                               Encoding(swf::SoundFormat::Adpcm, true, c.openings.size() == 2, 2));
        // Padding bits of the last byte may hold whole codes of zero: compare the front.
        ASSERT_GE(pcm.samples.size(), c.samples.size()) << c.name;
        EXPECT_EQ(Samples(pcm.samples.begin(), pcm.samples.begin() + c.samples.size()), c.samples)
            << c.name;
        // Padding may add frames but never half of a stereo one.
        EXPECT_EQ(pcm.samples.size() % c.openings.size(), 0u) << c.name;
    }
}

// The opening sample counts as the packet's first frame, so 4095 codes fill it up. The next packet
// brings a new opening sample and index but no new code size, which stands only once at the start
// of the data.
TEST(SoundDecode, AdpcmOpensANewPacketEvery4096Frames) {
    movies::BitWriter out;
    out.WriteUB(2, 0);  // 2-bit codes
    out.WriteSB(16, 500);
    out.WriteUB(6, 0);
    for (int i = 1; i < 4096; ++i) {
        out.WriteUB(2, 0b10);  // down by 7>>1 at index 0, then holds at index 0
    }
    out.WriteSB(16, -1234);
    out.WriteUB(6, 0);
    const Bytes data = out.Bytes();
    const sound::Pcm pcm = sound::DecodeAdpcm(data.data(), data.size(),
                                              Encoding(swf::SoundFormat::Adpcm, true, false, 0));
    ASSERT_GE(pcm.samples.size(), 4097u);
    EXPECT_EQ(pcm.samples[1], 497);
    // Each code lowers the sample by 7 >> 1 = 3, ending at 500 - 12285 = -11785. That is well
    // inside the 16-bit range, so no clamping hides a miscount.
    EXPECT_EQ(pcm.samples[4095], 500 - 3 * 4095);
    EXPECT_EQ(pcm.samples[4096], -1234);
}

TEST(SoundDecode, AdpcmOfTooFewBitsGivesWhatIsWhole) {
    // Eight bits hold the code size and six more, too few for the 22 bits of even one opening.
    const Bytes none = {0x80};
    EXPECT_TRUE(
        sound::DecodeAdpcm(none.data(), none.size(), Encoding(swf::SoundFormat::Adpcm, true, true))
            .samples.empty());
    // A stereo packet cut after its left opening keeps no half frame.
    const Bytes half = Adpcm(4, {{5, 0}}, {});
    EXPECT_TRUE(
        sound::DecodeAdpcm(half.data(), half.size(), Encoding(swf::SoundFormat::Adpcm, true, true))
            .samples.empty());
}

// A missing file gives an empty result rather than an error. SOUND_DATA_DIR has to be defined by
// the build as a string literal.
Bytes ReadTestFile(const char* name) {
    std::ifstream in(std::string(SOUND_DATA_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The frequency of a tone from its upward swings through zero, from below -2000 to above
// 2000, so that the near-silence around the encoder's delay counts for none.
double ToneFrequency(const sound::Pcm& pcm) {
    int swings = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    bool low = false;
    for (std::size_t i = 0; i < pcm.Frames(); ++i) {
        const int sample = pcm.samples[i * static_cast<std::size_t>(pcm.channels)];
        if (sample < -2000) {
            low = true;
        } else if (sample > 2000 && low) {
            low = false;
            if (swings++ == 0) {
                first = i;
            }
            last = i;
        }
    }
    return swings < 2 ? 0 : (swings - 1) * pcm.rate / static_cast<double>(last - first);
}

TEST(SoundDecode, Mp3ThroughTheLibrary) {
    const Bytes mp3 = ReadTestFile("tone440-22k-mono.mp3");
    ASSERT_FALSE(mp3.empty());
    const sound::Pcm pcm = sound::DecodeMp3(mp3.data(), mp3.size());
    EXPECT_EQ(pcm.rate, 22050);
    EXPECT_EQ(pcm.channels, 1);
    // A quarter second, and the encoder's delay and the last frame's padding.
    EXPECT_GE(pcm.Frames(), 5512u);
    EXPECT_LE(pcm.Frames(), 5512u + 3 * 576);
    EXPECT_NEAR(ToneFrequency(pcm), 440, 5);
}

// The cuts at every 100 bytes fall without regard to MP3 frames, so the decoder has to keep an
// unfinished frame until the next call. One decoder must serve all the pieces; a new one for each
// would lose what straddles a cut.
TEST(SoundDecode, Mp3FedInPiecesDecodesAsWhole) {
    const Bytes mp3 = ReadTestFile("tone440-22k-mono.mp3");
    const sound::Pcm whole = sound::DecodeMp3(mp3.data(), mp3.size());
    // As a stream's blocks come: a piece at a time, each decoded on its own.
    Samples pieces;
    sound::Mp3Decoder decoder;
    for (std::size_t at = 0; at < mp3.size(); at += 100) {
        sound::Pcm piece;
        decoder.Decode(mp3.data() + at, std::min<std::size_t>(100, mp3.size() - at), piece,
                       sound::kMaxSoundFrames);
        // A piece that completes no frame yields no samples, and its rate and channels then say
        // nothing.
        if (!piece.samples.empty()) {
            EXPECT_EQ(piece.rate, 22050);
            EXPECT_EQ(piece.channels, 1);
        }
        pieces.insert(pieces.end(), piece.samples.begin(), piece.samples.end());
    }
    EXPECT_EQ(pieces, whole.samples);
}

TEST(SoundDecode, Mp3OfJunkIsSilence) {
    Bytes junk(20000);
    for (std::size_t i = 0; i < junk.size(); ++i) {
        // The bytes come from a fixed formula, so a failure can be repeated.
        junk[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    }
    const sound::Pcm pcm = sound::DecodeMp3(junk.data(), junk.size(), 1000);
    // Junk may happen to look like a frame header, so the test asks only that the output keeps to
    // the limit of 1000 frames passed in.
    EXPECT_LE(pcm.Frames(), 1000u);
}

// The declared count can only shorten the result. A count of 3 cuts the fourth sample, while 1000
// gives the four that exist, without padding. A format that can't be decoded gives a null pointer,
// which callers have to expect, yet such a format still has a name for messages.
TEST(SoundDecode, DefineSoundKeepsToItsSampleCount) {
    swf::Sound sound;
    sound.encoding = Encoding(swf::SoundFormat::PcmNative, true, false);
    sound.data = {1, 0, 2, 0, 3, 0, 4, 0};
    sound.sampleCount = 3;
    EXPECT_EQ(sound::DecodeSound(sound)->samples, (Samples{1, 2, 3}));
    sound.sampleCount = 1000;  // a count that lies past the data
    EXPECT_EQ(sound::DecodeSound(sound)->samples, (Samples{1, 2, 3, 4}));
    sound.encoding.format = swf::SoundFormat::Nellymoser;
    EXPECT_EQ(sound::DecodeSound(sound), nullptr);
    EXPECT_FALSE(sound::Plays(swf::SoundFormat::Speex));
    EXPECT_EQ(sound::FormatName(swf::SoundFormat::Speex), "Speex");
}

TEST(SoundDecode, DefineSoundMp3SkipsItsSeekSamples) {
    const Bytes mp3 = ReadTestFile("tone440-22k-mono.mp3");
    swf::Sound sound;
    sound.encoding = Encoding(swf::SoundFormat::Mp3, true, false, 2);
    sound.data = mp3;
    // In such a sound two bytes stand before the first MP3 frame. They have to be skipped and not
    // handed to the decoder as audio.
    sound.data.insert(sound.data.begin(), 2, 0);  // seek samples
    // The file decodes to at least 5512 frames, so a result of exactly 5000 shows that the count
    // was applied after decoding.
    sound.sampleCount = 5000;
    const auto pcm = sound::DecodeSound(sound);
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(pcm->Frames(), 5000u);
}

}  // namespace
