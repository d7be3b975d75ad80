/*
 * Keeps a list of playing voices and one queued stream, and adds them into 16-bit stereo output on
 * demand. Start and QueueStream feed it, while Mix pulls: it sums each voice through MixVoice,
 * removes those that ended, adds the stream through MixStream and clamps the total once. Both
 * helpers expect mutex_ to be held already; the public methods take it themselves, so none of them
 * may be called from inside another. Positions count source frames and advance by the ratio of
 * source to output rate, which is what resamples the sound.
 */
#include "stage/sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sound {

namespace {

// An envelope's levels at one output frame, 0 to kFullLevel a side.
struct Levels {
    int left = kFullLevel;
    int right = kFullLevel;
};

// The cast drops the fraction toward zero: from 10 to 0 at 0.25 gives 10 - 2 = 8.
std::int32_t Lerp(std::int32_t from, std::int32_t to, double fraction) {
    return from + static_cast<std::int32_t>((to - from) * fraction);
}

}  // namespace

// One playing sound. It shares ownership of its samples, so they outlive any release by the
// caller. begin, end and position are in source frames and may be fractional, while played counts
// output frames and runs on across loops, so the envelope spans the whole playback and not each
// pass.
struct Mixer::Voice {
    VoiceId id = 0;
    std::uint16_t soundId = 0;
    std::shared_ptr<const Pcm> pcm;
    std::vector<swf::SoundEnvelopePoint> envelope;
    Gain gain;
    double step = 1;  // source frames an output frame
    double begin = 0;
    double end = 0;
    double position = 0;
    // Passes still to play, the current one included.
    int loopsLeft = 1;
    std::uint64_t played = 0;    // output frames since the start
    std::size_t envelopeAt = 0;  // the first point not behind `played`
    bool done = false;

    Levels EnvelopeLevels() {
        if (envelope.empty()) {
            return {};
        }
        // Only moves forward, as played never goes back; this saves a search from the front at
        // each frame.
        while (envelopeAt < envelope.size() && envelope[envelopeAt].position44 <= played) {
            ++envelopeAt;
        }
        // Before the first point its levels hold, and past the last point that one's do.
        if (envelopeAt == 0) {
            return {envelope.front().left, envelope.front().right};
        }
        const swf::SoundEnvelopePoint& from = envelope[envelopeAt - 1];
        if (envelopeAt == envelope.size()) {
            return {from.left, from.right};
        }
        const swf::SoundEnvelopePoint& to = envelope[envelopeAt];
        // played lies from `from` up to but not including `to`, and Start keeps positions strictly
        // rising, so the divisor is above zero. Between level 32768 at 0 and level 0 at 100, frame
        // 25 gives 24576.
        const double fraction = static_cast<double>(played - from.position44) /
                                static_cast<double>(to.position44 - from.position44);
        return {Lerp(from.left, to.left, fraction), Lerp(from.right, to.right, fraction)};
    }
};

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

VoiceId Mixer::Start(std::uint16_t soundId, std::shared_ptr<const Pcm> pcm,
                     const swf::SoundInfo& info, Gain gain) {
    if (pcm == nullptr || pcm->Frames() == 0) {
        return 0;
    }
    auto voice = std::make_unique<Voice>();
    voice->soundId = soundId;
    voice->gain = gain;
    voice->step = pcm->rate / kOutputRate;
    const double frames = static_cast<double>(pcm->Frames());
    const double perPoint = pcm->rate / kOutputRate;
    // In and out points count frames at the output rate and are scaled to the source's: point
    // 44100 in a 22050 Hz sound is source frame 22050. The cap at the sound's length keeps
    // MixVoice inside the samples.
    voice->begin = info.hasInPoint ? std::min(frames, info.inPoint * perPoint) : 0;
    voice->end = info.hasOutPoint ? std::min(frames, info.outPoint * perPoint) : frames;
    if (voice->end <= voice->begin) {
        return 0;
    }
    voice->position = voice->begin;
    // A loop count of 0 still plays once.
    voice->loopsLeft = std::max<int>(info.loops, 1);
    voice->envelope = info.envelope;
    // Points out of order would step back in time: such an envelope keeps its ordered front.
    for (std::size_t i = 1; i < voice->envelope.size(); ++i) {
        // Equal positions are cut as well, since they would make the envelope's divisor zero.
        // Positions 0, 100, 50, 200 keep just 0 and 100.
        if (voice->envelope[i].position44 <= voice->envelope[i - 1].position44) {
            voice->envelope.resize(i);
            break;
        }
    }
    // The cap keeps the levels within the scale that the shift in MixVoice assumes.
    for (swf::SoundEnvelopePoint& point : voice->envelope) {
        point.left = std::min<std::uint16_t>(point.left, kFullLevel);
        point.right = std::min<std::uint16_t>(point.right, kFullLevel);
    }
    voice->pcm = std::move(pcm);
    // The voice is built before the lock is taken, so a sink waiting in Mix is held up only for
    // the insertion.
    std::lock_guard lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        return 0;
    }
    // Skips 0 when the counter wraps, because 0 means no voice.
    voice->id = ++lastId_ == 0 ? ++lastId_ : lastId_;
    const VoiceId id = voice->id;
    voices_.push_back(std::move(voice));
    return id;
}

void Mixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    // Erasing here bypasses finished_, so a voice that is stopped is not reported by TakeFinished.
    std::erase_if(voices_, [voice](const auto& v) { return v->id == voice; });
}

void Mixer::StopSound(std::uint16_t soundId) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [soundId](const auto& v) { return v->soundId == soundId; });
}

bool Mixer::Playing(std::uint16_t soundId) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [soundId](const auto& v) { return v->soundId == soundId; });
}

void Mixer::SetGain(VoiceId voice, Gain gain) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        if (v->id == voice) {
            // Clamped so that gain can lower a voice but never raise or invert it.
            v->gain = {std::clamp(gain.left, 0, kFullLevel), std::clamp(gain.right, 0, kFullLevel)};
        }
    }
}

std::vector<VoiceId> Mixer::TakeFinished() {
    std::lock_guard lock(mutex_);
    // Takes the list and leaves it empty, so each id is handed out once.
    return std::exchange(finished_, {});
}

void Mixer::QueueStream(const Pcm& block, std::size_t maxQueuedFrames) {
    if (block.samples.empty()) {
        return;
    }
    std::lock_guard lock(mutex_);
    if (block.rate != stream_.rate || block.channels != stream_.channels) {
        // Samples of two rates or layouts cannot share a queue; the old ones are discarded and the
        // new stream waits for its lead again.
        stream_ = Stream{block.rate, block.channels, {}, 0, true};
    }
    stream_.samples.insert(stream_.samples.end(), block.samples.begin(), block.samples.end());
    const std::size_t channels = static_cast<std::size_t>(stream_.channels);
    const std::size_t queued = stream_.samples.size() / channels;
    if (queued > maxQueuedFrames) {
        const std::size_t drop = queued - maxQueuedFrames;
        stream_.samples.erase(
            stream_.samples.begin(),
            stream_.samples.begin() + static_cast<std::ptrdiff_t>(drop * channels));
        // position counts from the front of the queue and must move with it: dropping 590 frames
        // turns 600.25 into 10.25. If the drop reaches beyond the play point, playing resumes at
        // the new front.
        stream_.position = std::max(0.0, stream_.position - static_cast<double>(drop));
    }
}

void Mixer::ResetStream() {
    std::lock_guard lock(mutex_);
    // The rate, channel count and lead are kept, so further blocks of the same kind just queue up.
    stream_.samples.clear();
    stream_.position = 0;
    stream_.waiting = true;
}

void Mixer::SetStreamLead(std::size_t outputFrames) {
    std::lock_guard lock(mutex_);
    streamLead_ = outputFrames;
}

std::size_t Mixer::QueuedStreamFrames() const {
    std::lock_guard lock(mutex_);
    return stream_.samples.size() / static_cast<std::size_t>(stream_.channels);
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
    // Ends not yet collected are forgotten too, so TakeFinished gives nothing from before this
    // call.
    finished_.clear();
    stream_.samples.clear();
    stream_.position = 0;
    stream_.waiting = true;
}

bool Mixer::Silent() const {
    std::lock_guard lock(mutex_);
    // A stream still waiting for its lead has samples queued and so does not count as silent.
    return voices_.empty() && stream_.samples.empty();
}

void Mixer::Mix(std::int16_t* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    // Sums are kept in 32 bits and clamped only at the end; clamping after each voice would make
    // the result depend on their order.
    mix_.assign(frames * 2, 0);
    for (auto& voice : voices_) {
        MixVoice(*voice, mix_.data(), frames);
        if (voice->done) {
            finished_.push_back(voice->id);
        }
    }
    // Ids were copied to finished_ above, before the voices that hold them are destroyed.
    std::erase_if(voices_, [](const auto& v) { return v->done; });
    MixStream(mix_.data(), frames);
    for (std::size_t i = 0; i < frames * 2; ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp(mix_[i], -32768, 32767));
    }
}

void Mixer::MixVoice(Voice& voice, std::int32_t* mix, std::size_t frames) {
    const Pcm& pcm = *voice.pcm;
    const std::size_t channels = static_cast<std::size_t>(pcm.channels);
    // The last source frame that may be read: an end of 10.5 gives 10, and interpolation there
    // blends the frame with itself and not with one past the end.
    const std::size_t last = static_cast<std::size_t>(std::ceil(voice.end)) - 1;
    for (std::size_t f = 0; f < frames; ++f) {
        // Tested before a frame is written, so a voice that ends exactly with the block is marked
        // done by the next Mix.
        if (voice.position >= voice.end) {
            if (--voice.loopsLeft <= 0) {
                voice.done = true;
                return;
            }
            voice.position = voice.begin;
        }
        const std::size_t at = static_cast<std::size_t>(voice.position);
        const std::size_t next = std::min(at + 1, last);
        const double fraction = voice.position - static_cast<double>(at);
        const std::int16_t* a = &pcm.samples[at * channels];
        const std::int16_t* b = &pcm.samples[next * channels];
        const std::int32_t left = Lerp(a[0], b[0], fraction);
        const std::int32_t right = channels == 2 ? Lerp(a[1], b[1], fraction) : left;
        const Levels levels = voice.EnvelopeLevels();
        // Level and gain are both 32768 at full, 2 to the 15th, so the shift by 30 undoes the two.
        // A sample of 1000 at level 16384 and full gain gives 500. The product needs 64 bits.
        mix[2 * f] += static_cast<std::int32_t>(
            (static_cast<std::int64_t>(left) * levels.left * voice.gain.left) >> 30);
        mix[2 * f + 1] += static_cast<std::int32_t>(
            (static_cast<std::int64_t>(right) * levels.right * voice.gain.right) >> 30);
        voice.position += voice.step;
        ++voice.played;
    }
}

void Mixer::MixStream(std::int32_t* mix, std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(stream_.channels);
    const double step = stream_.rate / kOutputRate;
    if (stream_.waiting) {
        // The lead is in output frames and is scaled to the stream's rate: 4410 becomes 2205 at
        // 22050 Hz. Even with no lead at least one frame must be queued.
        const double lead = static_cast<double>(streamLead_) * step;
        if (static_cast<double>(stream_.samples.size() / channels) < std::max(lead, 1.0)) {
            return;
        }
        stream_.waiting = false;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t queued = stream_.samples.size() / channels;
        const std::size_t at = static_cast<std::size_t>(stream_.position);
        if (at >= queued) {
            // Run dry: the rest of the block gets nothing from the stream, and the lead must build
            // up again before it resumes.
            stream_.waiting = true;
            break;
        }
        // The next block may not have come yet: the last frame queued stands for it.
        const std::size_t next = std::min(at + 1, queued - 1);
        const double fraction = stream_.position - static_cast<double>(at);
        const std::int32_t left =
            Lerp(stream_.samples[at * channels], stream_.samples[next * channels], fraction);
        const std::int32_t right = channels == 2
                                       ? Lerp(stream_.samples[at * channels + 1],
                                              stream_.samples[next * channels + 1], fraction)
                                       : left;
        mix[2 * f] += left;
        mix[2 * f + 1] += right;
        stream_.position += step;
    }
    // Frames played are let go.
    const std::size_t played =
        std::min(static_cast<std::size_t>(stream_.position), stream_.samples.size() / channels);
    stream_.samples.erase(stream_.samples.begin(),
                          stream_.samples.begin() + static_cast<std::ptrdiff_t>(played * channels));
    // Keeps the fraction of a frame, so the next block carries on at the exact point: 100.5 with
    // 100 frames dropped becomes 0.5.
    stream_.position -= static_cast<double>(played);
}

}  // namespace sound
