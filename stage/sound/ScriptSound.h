#pragma once

#include <cstdint>
#include <vector>

#include "stage/sound/Mixer.h"

namespace sound {

// What a script's Sound object plays through. attachSound resolves its linkage name to a
// DefineSound id (the names come from the movie's exports, which the script side reads);
// start, stop, setVolume and setPan map onto the calls below; onSoundComplete is called for
// the voices Finished gives, which the script side asks for once a frame.
class ScriptSound {
public:
    virtual ~ScriptSound() = default;

    // Whether the movie defines a sound that plays under this id.
    virtual bool HasSound(std::uint16_t soundId) const = 0;
    // How long the sound plays once through, in seconds; 0 for none.
    virtual double Seconds(std::uint16_t soundId) const = 0;
    // Plays the sound from offsetSeconds into it, `loops` times; 0 when it cannot play.
    virtual VoiceId Start(std::uint16_t soundId, double offsetSeconds, int loops, Gain gain) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopSound(std::uint16_t soundId) = 0;  // every voice of the sound
    virtual void StopAll() = 0;                         // every sound, the stream too
    virtual void SetGain(VoiceId voice, Gain gain) = 0;
    virtual std::vector<VoiceId> Finished() = 0;
};

// A Sound object's volume (0 to 100, as set) and the share of each side that reaches its own
// side (0 to 100) as gain.
Gain GainOf(double volume, double leftToLeft, double rightToRight);

}  // namespace sound
