#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A movie's sounds as plain data: the samples as stored, and how the timeline plays them.
namespace swf {

enum class SoundFormat : std::uint8_t {
    PcmNative = 0,  // uncompressed in the authoring machine's byte order: little-endian
    Adpcm = 1,
    Mp3 = 2,
    PcmLittle = 3,
    Nellymoser16 = 4,
    Nellymoser8 = 5,
    Nellymoser = 6,
    Speex = 11,
};

// How samples are stored: the format and the four-bit rate, size and type fields.
struct SoundEncoding {
    SoundFormat format = SoundFormat::PcmNative;
    std::uint8_t rateCode = 0;  // 0: 5512.5 Hz, 1: 11025, 2: 22050, 3: 44100
    bool sixteenBit = false;
    bool stereo = false;
};

// DefineSound: one event sound's samples.
struct Sound {
    std::uint16_t id = 0;
    SoundEncoding encoding;
    std::uint32_t sampleCount = 0;  // per channel, as the tag says
    std::vector<std::uint8_t> data;
};

struct SoundEnvelopePoint {
    std::uint32_t position44 = 0;  // in samples at 44.1 kHz from the start
    std::uint16_t left = 0;        // 0 .. 32768
    std::uint16_t right = 0;
};

// How one StartSound plays its sound. Points are in samples at 44.1 kHz.
struct SoundInfo {
    bool syncStop = false;        // stops the sound instead
    bool syncNoMultiple = false;  // not started again while it plays
    bool hasInPoint = false;
    bool hasOutPoint = false;
    std::uint32_t inPoint = 0;
    std::uint32_t outPoint = 0;
    std::uint16_t loops = 1;  // times played; 0 counts as 1
    std::vector<SoundEnvelopePoint> envelope;
};

// StartSound names its sound by id; StartSound2 by a class name that only scripts resolve.
struct SoundStart {
    std::uint16_t soundId = 0;
    std::string className;
    SoundInfo info;
};

// SoundStreamHead and SoundStreamHead2: the timeline's stream, one block a frame.
struct StreamHead {
    SoundEncoding encoding;
    std::uint16_t samplesPerBlock = 0;  // per channel, on average
    std::int16_t latencySeek = 0;       // MP3 only
};

// One frame's SoundStreamBlock as stored.
using StreamBlock = std::shared_ptr<const std::vector<std::uint8_t>>;

}  // namespace swf
