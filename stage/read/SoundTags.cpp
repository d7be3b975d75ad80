/*
 * Parses the SWF sound tags, for event sounds and streams alike, leaving the audio bytes
 * undecoded. The two start tags share ReadSoundInfo, and the sound definition and stream head
 * share ReadEncoding. Failures stay in the reader, which the caller must check.
 */
#include "stage/read/SoundTags.h"

#include <memory>

namespace stage {

namespace {

// Fills one byte from the high bits down: 0x2F gives format 2, rate code 3, 16-bit, stereo.
swf::SoundEncoding ReadEncoding(SwfBitReader& in) {
    swf::SoundEncoding encoding;
    encoding.format = static_cast<swf::SoundFormat>(in.Ub(4));
    encoding.rateCode = static_cast<std::uint8_t>(in.Ub(2));
    encoding.sixteenBit = in.Flag();
    encoding.stereo = in.Flag();
    return encoding;
}

}  // namespace

swf::Sound ReadDefineSound(SwfBitReader& in) {
    swf::Sound sound;
    sound.id = in.U16();
    sound.encoding = ReadEncoding(in);
    sound.sampleCount = in.U32();
    // The data carries no length of its own, so the reader must end where the tag does.
    sound.data = in.Rest();
    return sound;
}

// The flag byte decides which fields follow, and they must be read in this order. Flags 0x05 mean
// an in point and a loop count, 6 more bytes.
swf::SoundInfo ReadSoundInfo(SwfBitReader& in) {
    swf::SoundInfo info;
    const std::uint8_t flags = in.U8();
    info.syncStop = (flags & 0x20) != 0;
    info.syncNoMultiple = (flags & 0x10) != 0;
    const bool hasEnvelope = (flags & 0x08) != 0;
    const bool hasLoops = (flags & 0x04) != 0;
    info.hasOutPoint = (flags & 0x02) != 0;
    info.hasInPoint = (flags & 0x01) != 0;
    if (info.hasInPoint) {
        info.inPoint = in.U32();
    }
    if (info.hasOutPoint) {
        info.outPoint = in.U32();
    }
    if (hasLoops) {
        info.loops = in.U16();
    }
    if (hasEnvelope) {
        const std::uint8_t points = in.U8();
        for (std::uint8_t i = 0; i < points && !in.Failed(); ++i) {
            swf::SoundEnvelopePoint point;
            point.position44 = in.U32();
            point.left = in.U16();
            point.right = in.U16();
            info.envelope.push_back(point);
        }
    }
    return info;
}

swf::SoundStart ReadStartSound(SwfBitReader& in) {
    swf::SoundStart start;
    start.soundId = in.U16();
    start.info = ReadSoundInfo(in);
    return start;
}

// Differs from ReadStartSound in naming the sound by a class name instead of an id.
swf::SoundStart ReadStartSound2(SwfBitReader& in) {
    swf::SoundStart start;
    start.className = in.String();
    start.info = ReadSoundInfo(in);
    return start;
}

swf::StreamHead ReadSoundStreamHead(SwfBitReader& in) {
    swf::StreamHead head;
    in.U8();  // the playback format the authoring tool suggests
    head.encoding = ReadEncoding(in);
    head.samplesPerBlock = in.U16();
    // Only MP3 heads carry this field, and the AtEnd test accepts a head that stops before it.
    if (head.encoding.format == swf::SoundFormat::Mp3 && !in.AtEnd()) {
        head.latencySeek = static_cast<std::int16_t>(in.U16());
    }
    return head;
}

swf::StreamBlock ReadSoundStreamBlock(SwfBitReader& in) {
    return std::make_shared<const std::vector<std::uint8_t>>(in.Rest());
}

}  // namespace stage
