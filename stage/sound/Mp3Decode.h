#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "stage/sound/Pcm.h"

namespace sound {

// MPEG audio frames in, 16-bit samples out, through libmpg123. The first frame's rate and
// channels hold for the rest; a change of format or data the library rejects ends the sound.
class Mp3Decoder {
public:
    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Decodes what the bytes complete, appending at most `maxFrames` frames to out. An empty
    // out takes the stream's rate and channels; one holding samples of another format gets
    // none.
    void Decode(const std::uint8_t* data, std::size_t size, Pcm& out, std::size_t maxFrames);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    bool failed_ = false;
    bool formatKnown_ = false;
    long rate_ = 0;
    int channels_ = 0;
};

// A whole sound's frames decoded at once.
Pcm DecodeMp3(const std::uint8_t* data, std::size_t size, std::size_t maxFrames = kMaxSoundFrames);

}  // namespace sound
