/*
 * Checks sound::Mixer on tiny buffers whose output can be worked out by hand. A test starts voices
 * on sample data or queues stream blocks, mixes a few frames and compares the interleaved 16-bit
 * stereo result. Mixing also moves the mixer forward, so successive Mix calls in a test continue
 * where the last one ended. At 44100 Hz one source frame makes one output frame, which is why most
 * tests use that rate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "stage/sound/Mixer.h"

namespace {

using Samples = std::vector<std::int16_t>;

std::shared_ptr<const sound::Pcm> Pcm(double rate, int channels, Samples samples) {
    return std::make_shared<const sound::Pcm>(sound::Pcm{rate, channels, std::move(samples)});
}

Samples Mix(sound::Mixer& mixer, std::size_t frames) {
    // The buffer starts at 99 rather than 0, so an expected zero proves that the mixer wrote
    // silence and didn't just leave the frame alone.
    Samples out(frames * 2, 99);
    mixer.Mix(out.data(), frames);
    return out;
}

// Frames are left, right pairs, so the left samples stand at the even positions.
Samples Left(const Samples& stereo) {
    Samples left;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        left.push_back(stereo[i]);
    }
    return left;
}

// Values between two source samples lie on the line joining them. At 11025 Hz a source step covers
// four output frames, so a rise of 800 becomes 200 per frame; at 5512.5 Hz it covers eight and
// becomes 100. At 44100 Hz the four samples run out and silence follows.
TEST(Mixer, ResamplesEachRateTo44kByLinearSteps) {
    struct Case {
        double rate;
        Samples left;
    };
    const Case cases[] = {
        {44100, {0, 800, 1600, 2400, 0, 0}},
        {22050, {0, 400, 800, 1200, 1600, 2000}},
        {11025, {0, 200, 400, 600, 800, 1000}},
        {5512.5, {0, 100, 200, 300, 400, 500}},
    };
    for (const Case& c : cases) {
        sound::Mixer mixer;
        mixer.Start(1, Pcm(c.rate, 1, {0, 800, 1600, 2400}), {});
        EXPECT_EQ(Left(Mix(mixer, 6)), c.left) << c.rate;
    }
}

// The mono 1000 is added to both sides: 1000 + 10 is 1010 on the left and 1000 - 20 is 980 on the
// right. Both sounds last one frame, so the second frame is silent.
TEST(Mixer, MonoPlaysOnBothSidesAndStereoKeepsThem) {
    sound::Mixer mixer;
    mixer.Start(1, Pcm(44100, 1, {1000}), {});
    mixer.Start(2, Pcm(44100, 2, {10, -20}), {});
    EXPECT_EQ(Mix(mixer, 2), (Samples{1010, 980, 0, 0}));
}

// The sums are 60000 and -60000. They must be held at the 16-bit limits, as wrapping around would
// turn the loud peak into the opposite sign.
TEST(Mixer, SumsVoicesAndClampsTheSum) {
    sound::Mixer mixer;
    mixer.Start(1, Pcm(44100, 1, {30000, -30000}), {});
    mixer.Start(2, Pcm(44100, 1, {30000, -30000}), {});
    EXPECT_EQ(Mix(mixer, 2), (Samples{32767, 32767, -32768, -32768}));
}

// The ramp's samples equal their positions, so the output shows directly which frames were played.
// A row mixes as many frames as it lists; the trailing zeros show that the voice ended there.
TEST(Mixer, LoopsInAndOutPoints) {
    const Samples ramp = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case {
        const char* name;
        swf::SoundInfo info;
        Samples left;
    };
    swf::SoundInfo loops;
    loops.loops = 3;
    swf::SoundInfo points;
    points.hasInPoint = points.hasOutPoint = true;
    // The in point is played and the out point is not: 2 and 5 give frames 2, 3 and 4.
    points.inPoint = 2;
    points.outPoint = 5;
    swf::SoundInfo pointsLooped = points;
    pointsLooped.loops = 2;
    swf::SoundInfo outPastEnd;
    outPastEnd.hasOutPoint = true;
    outPastEnd.outPoint = 1000;
    const Case cases[] = {
        {"once", {}, {0, 1, 2, 3, 4, 5, 6, 7, 0, 0}},
        {"three times", loops, {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3}},
        {"from the in point to the out point", points, {2, 3, 4, 0}},
        {"the points each loop", pointsLooped, {2, 3, 4, 2, 3, 4, 0}},
        {"an out point past the end ends there", outPastEnd, {0, 1, 2, 3, 4, 5, 6, 7, 0}},
    };
    for (const Case& c : cases) {
        sound::Mixer mixer;
        mixer.Start(1, Pcm(44100, 1, ramp), c.info);
        EXPECT_EQ(Left(Mix(mixer, c.left.size())), c.left) << c.name;
    }
    // With both points at 5 there is nothing to play, and Start answers 0 instead of a voice.
    swf::SoundInfo empty;
    empty.hasInPoint = empty.hasOutPoint = true;
    empty.inPoint = 5;
    empty.outPoint = 5;
    sound::Mixer mixer;
    EXPECT_EQ(mixer.Start(1, Pcm(44100, 1, ramp), empty), 0u);
}

// In and out points are positions at 44100 Hz, so 8 and 16 become source frames 2 and 4 at 11025
// Hz. Two source frames fill eight output frames. The zeros around the 400s would show up if a
// point were taken as a source position.
TEST(Mixer, InAndOutPointsCountAt44kWhateverTheRate) {
    swf::SoundInfo info;
    info.hasInPoint = info.hasOutPoint = true;
    info.inPoint = 8;  // frame 2 at 11025 Hz
    info.outPoint = 16;
    sound::Mixer mixer;
    mixer.Start(1, Pcm(11025, 1, {0, 0, 400, 400, 400, 0}), info);
    const Samples left = Left(Mix(mixer, 10));
    EXPECT_EQ(left, (Samples{400, 400, 400, 400, 400, 400, 400, 400, 0, 0}));
}

// A point holds a position, a left level and a right level, with 32768 as full. Levels move in a
// straight line between points: at frame 1 the left level is 32768 / 4 = 8192, which makes 8000
// into 2000. After the last point its level holds, here half, or 4000.
TEST(Mixer, EnvelopeFadesEachSideBetweenItsPoints) {
    swf::SoundInfo info;
    info.envelope = {{0, 0, 32768}, {4, 32768, 0}, {8, 16384, 16384}};
    sound::Mixer mixer;
    mixer.Start(1, Pcm(44100, 1, Samples(12, 8000)), info);
    const Samples out = Mix(mixer, 12);
    const Samples left = {0, 2000, 4000, 6000, 8000, 7000, 6000, 5000, 4000, 4000, 4000, 4000};
    const Samples right = {8000, 6000, 4000, 2000, 0, 1000, 2000, 3000, 4000, 4000, 4000, 4000};
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(out[2 * i], left[i]) << i;
        EXPECT_EQ(out[2 * i + 1], right[i]) << i;
    }
}

// Envelope positions run on across loops. Two loops of three frames last six, and the level that
// reached 0 at frame 3 stays there; an envelope restarted per loop would give 3000 again. The
// point at 2 comes after the one at 3 and must not raise the level.
TEST(Mixer, EnvelopeSpansTheLoopsAndIgnoresPointsOutOfOrder) {
    swf::SoundInfo info;
    info.loops = 2;
    info.envelope = {{0, 32768, 32768}, {3, 0, 0}, {2, 32768, 32768}};
    sound::Mixer mixer;
    mixer.Start(1, Pcm(44100, 1, Samples(3, 3000)), info);
    EXPECT_EQ(Left(Mix(mixer, 7)), (Samples{3000, 2000, 1000, 0, 0, 0, 0}));
}

// A new gain takes effect with the next mixed frame while the voice plays on. At 16384, half of
// full, 8000 becomes 4000.
TEST(Mixer, GainScalesEachSide) {
    sound::Mixer mixer;
    const sound::VoiceId voice = mixer.Start(1, Pcm(44100, 1, Samples(4, 8000)), {}, {16384, 0});
    EXPECT_EQ(Mix(mixer, 1), (Samples{4000, 0}));
    mixer.SetGain(voice, {0, sound::kFullLevel});
    EXPECT_EQ(Mix(mixer, 1), (Samples{0, 8000}));
}

// Only a voice that ran to its end counts as finished: a has two frames and ends within the four
// mixed, while b was stopped by hand and isn't reported. Taking the list empties it.
TEST(Mixer, StopsAndTellsWhatFinished) {
    sound::Mixer mixer;
    const sound::VoiceId a = mixer.Start(1, Pcm(44100, 1, Samples(2, 1)), {});
    const sound::VoiceId b = mixer.Start(2, Pcm(44100, 1, Samples(100, 1)), {});
    // A second voice of sound 2 keeps that sound playing after b is stopped, so StopSound has
    // something left to end.
    const sound::VoiceId c = mixer.Start(2, Pcm(44100, 1, Samples(100, 1)), {});
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer.Playing(2));
    mixer.Stop(b);
    Mix(mixer, 4);
    EXPECT_EQ(mixer.TakeFinished(), (std::vector<sound::VoiceId>{a}));
    EXPECT_TRUE(mixer.TakeFinished().empty());
    EXPECT_FALSE(mixer.Playing(1));
    mixer.StopSound(2);
    EXPECT_FALSE(mixer.Playing(2));
    EXPECT_TRUE(mixer.Silent());
    (void)c;
}

// Starts beyond the limit answer 0. The samples are all 1, so the first mixed sample equals the
// number of voices that really play.
TEST(Mixer, KeepsToItsVoices) {
    sound::Mixer mixer;
    const auto pcm = Pcm(44100, 1, Samples(10, 1));
    std::size_t started = 0;
    for (int i = 0; i < 1000; ++i) {
        started += mixer.Start(1, pcm, {}) != 0 ? 1 : 0;
    }
    EXPECT_EQ(started, sound::kMaxVoices);
    EXPECT_EQ(Mix(mixer, 1)[0], static_cast<std::int16_t>(sound::kMaxVoices));
}

// The second argument of QueueStream is the number of frames that may wait. With five frames and
// room for two, only the newest, 4 and 5, remain.
TEST(Mixer, StreamPlaysItsBlocksInTurnAndKeepsUp) {
    sound::Mixer mixer;
    mixer.QueueStream({44100, 1, {1, 2}}, 100);
    mixer.QueueStream({44100, 1, {3}}, 100);
    EXPECT_EQ(Left(Mix(mixer, 4)), (Samples{1, 2, 3, 0}));
    // Beyond what may wait, the oldest frames go.
    mixer.QueueStream({44100, 1, {1, 2, 3, 4, 5}}, 2);
    EXPECT_EQ(mixer.QueuedStreamFrames(), 2u);
    EXPECT_EQ(Left(Mix(mixer, 3)), (Samples{4, 5, 0}));
    // A block of another rate starts afresh.
    mixer.QueueStream({44100, 1, {7, 7, 7}}, 100);
    // The waiting sevens are dropped because the format changes. The single frame at 22050 Hz then
    // covers two output frames.
    mixer.QueueStream({22050, 2, {100, -100}}, 100);
    EXPECT_EQ(Mix(mixer, 2), (Samples{100, -100, 100, -100}));
    mixer.QueueStream({44100, 1, {7, 7, 7}}, 100);
    mixer.StopAll();
    EXPECT_TRUE(mixer.Silent());
}

// With a lead of 3, two waiting frames stay silent and are not used up; the third lets all of them
// play. Once the stream has run dry the same wait applies again, which the second half repeats
// with 4, 5 and 6.
TEST(Mixer, StreamWaitsForItsLeadAtTheStartAndAfterRunningDry) {
    sound::Mixer mixer;
    mixer.SetStreamLead(3);
    mixer.QueueStream({44100, 1, {1, 2}}, 100);
    EXPECT_EQ(Left(Mix(mixer, 2)), (Samples{0, 0}));
    mixer.QueueStream({44100, 1, {3}}, 100);
    EXPECT_EQ(Left(Mix(mixer, 4)), (Samples{1, 2, 3, 0}));
    mixer.QueueStream({44100, 1, {4, 5}}, 100);
    EXPECT_EQ(Left(Mix(mixer, 2)), (Samples{0, 0}));
    mixer.QueueStream({44100, 1, {6}}, 100);
    EXPECT_EQ(Left(Mix(mixer, 3)), (Samples{4, 5, 6}));
}

}  // namespace
