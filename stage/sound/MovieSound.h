#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "stage/sound/Mixer.h"
#include "stage/sound/Mp3Decode.h"
#include "stage/sound/ScriptSound.h"
#include "swf/Movie.h"

namespace sound {

// One movie's sound on a mixer: the sound starts and stops of each frame the root timeline
// shows, and its stream kept in step with those frames. Scripts may call the ScriptSound side
// from the thread they run on. The event sounds are decoded here,
// within a budget, so playing them later costs no decoding.
class MovieSound : public ScriptSound {
public:
    MovieSound(std::shared_ptr<const swf::Movie> movie, std::shared_ptr<Mixer> mixer);

    // Whether anything in the movie can make a sound: if not, no output is needed.
    bool Audible() const { return audible_; }
    // The mixer the sound plays on, for a sink to play.
    const std::shared_ptr<Mixer>& Output() const { return mixer_; }

    // The root timeline shows frame `index` (0-based). A frame that follows the one before
    // starts its sounds and queues its stream block; a jump elsewhere restarts the stream
    // there; the same frame again (a stopped timeline) does nothing.
    void ShowFrame(std::size_t index);
    // Sound starts of other timelines (the sprites'), as the frame shown makes them.
    void StartSounds(const std::vector<const swf::SoundStart*>& starts);

    bool HasSound(std::uint16_t soundId) const override;
    double Seconds(std::uint16_t soundId) const override;
    VoiceId Start(std::uint16_t soundId, double offsetSeconds, int loops, Gain gain) override;
    void Stop(VoiceId voice) override;
    void StopSound(std::uint16_t soundId) override;
    void StopAll() override;
    void SetGain(VoiceId voice, Gain gain) override;
    std::vector<VoiceId> Finished() override;

private:
    void StartSound(const swf::SoundStart& start);
    void QueueBlock(const swf::StreamBlock& block);

    std::shared_ptr<const swf::Movie> movie_;
    std::shared_ptr<Mixer> mixer_;
    std::map<std::uint16_t, std::shared_ptr<const Pcm>> decoded_;
    bool audible_ = false;
    std::optional<std::size_t> shown_;
    std::unique_ptr<Mp3Decoder> streamMp3_;  // the frames' own thread only
    // The next stream block starts a new decoder: set by a jump, or a script on its thread.
    std::atomic<bool> streamRestart_ = false;
};

}  // namespace sound
