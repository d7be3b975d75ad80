/*
 * Picks the decoder for a sound by its format and hands the result on as shared, read-only
 * samples. DecodeSound works out the frame limit, passes the raw bytes to the PCM, ADPCM or MP3
 * decoder, and turns an empty result into null, so callers have one failure case to test. Plays
 * and FormatName answer questions about a format without touching its data.
 */
#include "stage/sound/Decode.h"

#include <algorithm>

#include "stage/sound/AdpcmDecode.h"
#include "stage/sound/Mp3Decode.h"
#include "stage/sound/PcmDecode.h"

namespace sound {

// The formats listed must match the cases DecodeSound handles: one added here alone would be
// reported as playable yet decode to null.
bool Plays(swf::SoundFormat format) {
    switch (format) {
        case swf::SoundFormat::PcmNative:
        case swf::SoundFormat::PcmLittle:
        case swf::SoundFormat::Adpcm:
        case swf::SoundFormat::Mp3:
            return true;
        default:
            return false;
    }
}

std::string FormatName(swf::SoundFormat format) {
    switch (format) {
        case swf::SoundFormat::PcmNative:
            return "uncompressed";
        case swf::SoundFormat::PcmLittle:
            return "uncompressed little-endian";
        case swf::SoundFormat::Adpcm:
            return "ADPCM";
        case swf::SoundFormat::Mp3:
            return "MP3";
        case swf::SoundFormat::Nellymoser16:
            return "Nellymoser 16 kHz";
        case swf::SoundFormat::Nellymoser8:
            return "Nellymoser 8 kHz";
        case swf::SoundFormat::Nellymoser:
            return "Nellymoser";
        case swf::SoundFormat::Speex:
            return "Speex";
    }
    // The switch has no default, so a value outside the named formats lands here and is shown by
    // its number, 99 as "format 99".
    return "format " + std::to_string(static_cast<int>(format));
}

std::shared_ptr<const Pcm> DecodeSound(const swf::Sound& sound) {
    // The tag's count bounds what is kept (MP3 frames end in padding), never what is reserved.
    const std::size_t maxFrames = std::min<std::size_t>(
        sound.sampleCount > 0 ? sound.sampleCount : kMaxSoundFrames, kMaxSoundFrames);
    const std::uint8_t* data = sound.data.data();
    const std::size_t size = sound.data.size();
    Pcm pcm;
    switch (sound.encoding.format) {
        case swf::SoundFormat::PcmNative:
        // Both uncompressed formats are read as little-endian.
        case swf::SoundFormat::PcmLittle:
            pcm = DecodePcm(data, size, sound.encoding, ByteOrder::Little, maxFrames);
            break;
        case swf::SoundFormat::Adpcm:
            pcm = DecodeAdpcm(data, size, sound.encoding, maxFrames);
            break;
        case swf::SoundFormat::Mp3:
            // Two bytes of seek samples lead the frames.
            if (size > 2) {
                pcm = DecodeMp3(data + 2, size - 2, maxFrames);
            }
            break;
        default:
            break;
    }
    if (pcm.samples.empty()) {
        return nullptr;
    }
    // Decoders may reserve more than they fill, and the samples can be held for long, so the spare
    // capacity is given back before they become const.
    pcm.samples.shrink_to_fit();
    return std::make_shared<const Pcm>(std::move(pcm));
}

}  // namespace sound
