#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "stage/sound/Pcm.h"

namespace sound {

inline constexpr int kOutputRate = 44100;      // stereo frames a second
inline constexpr std::size_t kMaxVoices = 32;  // event sounds at once; later starts are dropped
inline constexpr int kFullLevel = 32768;

// Levels applied over a voice's envelope, 0 to kFullLevel a side.
struct Gain {
    int left = kFullLevel;
    int right = kFullLevel;
};

using VoiceId = std::uint32_t;  // 0: no voice

// What a sink plays: 16-bit stereo frames at 44.1 kHz, asked for as the sink needs them.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    // Writes `frames` stereo frames (left, right) into out.
    virtual void Mix(std::int16_t* out, std::size_t frames) = 0;
};

// Mixes the event sounds that play and the timeline's stream into 16-bit stereo at 44.1 kHz,
// resampling each by linear interpolation. Every call may come from any thread.
class Mixer : public SoundSource {
public:
    Mixer();
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Plays pcm as info says (in and out points, loops, envelope) under gain. Gives 0 when
    // every voice is taken or the points leave nothing to play.
    VoiceId Start(std::uint16_t soundId, std::shared_ptr<const Pcm> pcm, const swf::SoundInfo& info,
                  Gain gain = {});
    void Stop(VoiceId voice);
    void StopSound(std::uint16_t soundId);  // every voice that plays it
    bool Playing(std::uint16_t soundId) const;
    void SetGain(VoiceId voice, Gain gain);
    // Voices that came to their end by themselves since the last call, in order.
    std::vector<VoiceId> TakeFinished();

    // Appends a stream block to play after those queued; a block of another rate or channel
    // count than those queued restarts the stream. What lies beyond maxQueuedFrames (at the
    // block's rate) is dropped from the front, so the stream keeps up with the timeline.
    void QueueStream(const Pcm& block, std::size_t maxQueuedFrames);
    void ResetStream();
    std::size_t QueuedStreamFrames() const;
    // A stream that starts, or has run dry, waits until this many output frames are queued:
    // a live sink pulls at its own pace, and the lead rides out the time between frames.
    void SetStreamLead(std::size_t outputFrames);

    void StopAll();  // every voice and the stream
    bool Silent() const;

    void Mix(std::int16_t* out, std::size_t frames) override;

private:
    struct Voice;
    struct Stream {
        double rate = kOutputRate;
        int channels = 2;
        std::deque<std::int16_t> samples;
        double position = 0;  // in frames from the front of samples
        bool waiting = true;  // for the lead to be queued
    };

    void MixVoice(Voice& voice, std::int32_t* mix, std::size_t frames);
    void MixStream(std::int32_t* mix, std::size_t frames);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Voice>> voices_;
    std::vector<VoiceId> finished_;
    VoiceId lastId_ = 0;
    Stream stream_;
    std::size_t streamLead_ = 0;
    std::vector<std::int32_t> mix_;
};

}  // namespace sound
