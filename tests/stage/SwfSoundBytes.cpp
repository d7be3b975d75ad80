/*
 * Builds the tags that define, start and stream sounds from the same structs a reader would fill,
 * and makes sample data to put in them. Encoding and start options each have one writer, shared by
 * the tags that need them. Sound data is copied in as it stands, so it must already match the
 * encoding given with it.
 */
#include "tests/stage/SwfSoundBytes.h"

#include <cmath>
#include <numbers>

#include "movies/BitWriter.h"
#include "tests/stage/HandMadeSwf.h"

namespace stage {

namespace {

// The four fields fill exactly one byte, so the next write starts aligned. Rate code 3 with
// sixteen-bit stereo sets the low four bits to 0xF.
void WriteEncoding(movies::BitWriter& out, const swf::SoundEncoding& encoding) {
    out.WriteUB(4, static_cast<std::uint32_t>(encoding.format));
    out.WriteUB(2, encoding.rateCode);
    out.WriteUB(1, encoding.sixteenBit ? 1 : 0);
    out.WriteUB(1, encoding.stereo ? 1 : 0);
}

void WriteSoundInfo(movies::BitWriter& out, const swf::SoundInfo& info) {
    // One play is what a reader assumes when the count is absent, so only other counts are
    // written.
    const bool loops = info.loops != 1;
    // The flags say which optional fields follow, and those must keep the order below. An in point
    // with 3 loops gives 0x05, then four bytes and two bytes.
    out.WriteU8(
        static_cast<std::uint8_t>((info.syncStop ? 0x20 : 0) | (info.syncNoMultiple ? 0x10 : 0) |
                                  (info.envelope.empty() ? 0 : 0x08) | (loops ? 0x04 : 0) |
                                  (info.hasOutPoint ? 0x02 : 0) | (info.hasInPoint ? 0x01 : 0)));
    if (info.hasInPoint) {
        out.WriteU32(info.inPoint);
    }
    if (info.hasOutPoint) {
        out.WriteU32(info.outPoint);
    }
    if (loops) {
        out.WriteU16(info.loops);
    }
    if (!info.envelope.empty()) {
        // The count is a single byte, so an envelope may have at most 255 points.
        out.WriteU8(static_cast<std::uint8_t>(info.envelope.size()));
        for (const swf::SoundEnvelopePoint& point : info.envelope) {
            out.WriteU32(point.position44);
            out.WriteU16(point.left);
            out.WriteU16(point.right);
        }
    }
}

}  // namespace

Bytes DefineSound(std::uint16_t id, const swf::SoundEncoding& encoding, std::uint32_t sampleCount,
                  const Bytes& data) {
    movies::BitWriter out;
    out.WriteU16(id);
    WriteEncoding(out, encoding);
    out.WriteU32(sampleCount);
    out.WriteBytes(data);
    return Tag(swf::TagCode::DefineSound, out.Bytes());
}

Bytes StartSound(std::uint16_t id, const swf::SoundInfo& info) {
    movies::BitWriter out;
    out.WriteU16(id);
    WriteSoundInfo(out, info);
    return Tag(swf::TagCode::StartSound, out.Bytes());
}

Bytes StartSound2(const std::string& className, const swf::SoundInfo& info) {
    movies::BitWriter out;
    // This form names the sound by class instead of by id; the options after it are the same.
    out.WriteString(className);
    WriteSoundInfo(out, info);
    return Tag(swf::TagCode::StartSound2, out.Bytes());
}

Bytes SoundStreamHead(const swf::StreamHead& head, bool head2) {
    movies::BitWriter out;
    out.WriteU8(0);
    WriteEncoding(out, head.encoding);
    out.WriteU16(head.samplesPerBlock);
    // The latency field exists only for MP3; written for another format it would be surplus bytes.
    if (head.encoding.format == swf::SoundFormat::Mp3) {
        out.WriteS16(head.latencySeek);
    }
    // The two heads differ here in tag code alone.
    return Tag(head2 ? swf::TagCode::SoundStreamHead2 : swf::TagCode::SoundStreamHead, out.Bytes());
}

Bytes SoundStreamBlock(const Bytes& data) {
    return Tag(swf::TagCode::SoundStreamBlock, data);
}

// Makes a mono sine as signed 16-bit samples, low byte first, two bytes a frame. A frequency of
// 11025 at rate 44100 and amplitude 1000 gives 0, 1000, 0, -1000, the last stored as 18 FC. The
// amplitude must stay within 32767 to fit a sample.
Bytes Tone(double frequency, double rate, std::size_t frames, int amplitude) {
    Bytes bytes;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate)));
        bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
    }
    return bytes;
}

}  // namespace stage
