#pragma once

#include <memory>

#include "stage/sound/Mixer.h"

namespace sound {

// The way out to the desktop's sound server: one stream for the whole program (the program
// names itself to the server). It never waits on the server and never reports: with no
// server, no device, or a server that goes away, the program goes on silent.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Plays the source from now on, opening the stream when it is not open; null closes
    // the stream.
    virtual void Play(std::shared_ptr<SoundSource> source) = 0;
};

// The sink lives in a module of its own, loaded on the first movie with sound, so that a
// silent movie loads nothing of the desktop's audio. Its one entry point, by this name:
using NewSoundSink = SoundSink* (*)();
inline constexpr char kNewSoundSink[] = "pukh_new_sound_sink";

}  // namespace sound
