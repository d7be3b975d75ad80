/*
 * Checks how sound::MovieSound turns a movie's frames and script calls into work for a shared
 * sound::Mixer. The helpers build movies in memory with sounds of one constant level, so a mixed
 * sample tells which sounds are playing and how many times. ShowFrame queues or starts what a
 * frame holds, and the test then mixes output to hear it. Nothing plays between those two steps,
 * so the order and size of the mixes stand in for passing time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "stage/sound/MovieSound.h"

namespace {

using Samples = std::vector<std::int16_t>;
using Bytes = std::vector<std::uint8_t>;

// Rate code 3 is 44100 Hz; the flags after it mean sixteen bits and one channel. A source frame
// therefore gives exactly one output frame.
constexpr swf::SoundEncoding kPcm44Mono{swf::SoundFormat::PcmLittle, 3, true, false};

// Writes the low byte first, as PcmLittle data has it. Negative levels work too, since both halves
// are masked to a byte.
Bytes Level(std::int16_t level, std::size_t frames) {
    Bytes bytes;
    for (std::size_t i = 0; i < frames; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(level & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((level >> 8) & 0xFF));
    }
    return bytes;
}

// A movie of `frames` frames at 10 a second, so one frame lasts 4410 output frames.
std::shared_ptr<swf::Movie> Movie(std::size_t frames) {
    auto movie = std::make_shared<swf::Movie>();
    movie->frameRate = 10;
    movie->timeline.frames.resize(frames);
    return movie;
}

// The format only changes the label; the bytes stay plain 16-bit samples. That is enough for a
// format that can't be played, as its data is not meant to be decoded.
void AddSound(swf::Movie& movie, std::uint16_t id, std::int16_t level, std::size_t frames,
              swf::SoundFormat format = swf::SoundFormat::PcmLittle) {
    auto sound = std::make_shared<swf::Sound>();
    sound->id = id;
    sound->encoding = kPcm44Mono;
    sound->encoding.format = format;
    sound->data = Level(level, frames);
    movie.sounds[id] = sound;
}

// Without flags the sound starts afresh on each showing. noMultiple leaves a sound that is already
// playing alone, and stop ends it instead of starting it.
swf::SoundStart Start(std::uint16_t id, bool noMultiple = false, bool stop = false) {
    swf::SoundStart start;
    start.soundId = id;
    start.info.syncNoMultiple = noMultiple;
    start.info.syncStop = stop;
    return start;
}

// Each output frame of the next `frames` on the left.
Samples Play(sound::Mixer& mixer, std::size_t frames) {
    Samples out(frames * 2);
    mixer.Mix(out.data(), frames);
    Samples left;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        left.push_back(out[i]);
    }
    return left;
}

// What a frame of 4410 output frames holds, when it holds one level throughout.
int FrameLevel(sound::Mixer& mixer) {
    const Samples left = Play(mixer, 4410);
    for (std::int16_t sample : left) {
        if (sample != left.front()) {
            return -1;
        }
    }
    return left.front();
}

// The blocks hold exactly one frame's worth of sound at the levels 1000, 2000, 3000 and 4000, so
// the level heard names the frame it came from.
std::shared_ptr<swf::Movie> StreamMovie() {
    auto movie = Movie(4);
    auto head = std::make_shared<swf::StreamHead>();
    head->encoding = kPcm44Mono;
    movie->timeline.stream = head;
    for (std::size_t i = 0; i < 4; ++i) {
        movie->timeline.frames[i].streamBlock =
            std::make_shared<const Bytes>(Level(static_cast<std::int16_t>(1000 * (i + 1)), 4410));
    }
    return movie;
}

// The step from frame 3 back to frame 0 must carry on without a gap or leftover, just like a step
// forward.
TEST(MovieSound, StreamKeepsInStepWithTheFrames) {
    auto mixer = std::make_shared<sound::Mixer>();
    sound::MovieSound sound(StreamMovie(), mixer);
    EXPECT_TRUE(sound.Audible());
    std::vector<int> heard;
    for (std::size_t frame : {0, 1, 2, 3, 0, 1}) {
        sound.ShowFrame(frame);
        heard.push_back(FrameLevel(*mixer));
    }
    EXPECT_EQ(heard, (std::vector<int>{1000, 2000, 3000, 4000, 1000, 2000}));
}

TEST(MovieSound, StreamStartsAfreshWhereTheTimelineJumps) {
    auto mixer = std::make_shared<sound::Mixer>();
    sound::MovieSound sound(StreamMovie(), mixer);
    // Frames 0 and 1 are shown but not mixed, so 8820 frames of sound are waiting when the jump
    // comes. Hearing 4000 at once shows that they are gone, and the silence afterwards that
    // nothing else was queued.
    sound.ShowFrame(0);
    sound.ShowFrame(1);
    sound.ShowFrame(3);  // a jump: what was queued for the frames before is dropped
    EXPECT_EQ(FrameLevel(*mixer), 4000);
    EXPECT_TRUE(mixer->Silent());
    // A timeline that stands still queues nothing more.
    sound.ShowFrame(3);
    EXPECT_TRUE(mixer->Silent());
}

// The first block holds 60000 frames, far more than the 4410 its movie frame lasts. At most 3 *
// 4410 + 2304 = 15534 may wait, so the sound can't run ever further ahead of the picture.
TEST(MovieSound, StreamThatOutrunsTheTimelineIsCut) {
    auto movie = StreamMovie();
    movie->timeline.frames[0].streamBlock = std::make_shared<const Bytes>(Level(500, 60000));
    auto mixer = std::make_shared<sound::Mixer>();
    sound::MovieSound sound(movie, mixer);
    sound.ShowFrame(0);
    EXPECT_LE(mixer->QueuedStreamFrames(), 3 * 4410 + 2304u);
}

// The sums tell the voices apart: sound 1 adds 100 and each voice of sound 2 adds 10. So 110 is
// one of each, 120 a second voice of sound 2, 20 those two alone, and 130 sound 1 again with a
// third voice of sound 2. The sounds last 20000 frames, so none ends on its own during the four
// mixed.
TEST(MovieSound, EventSoundsStartStopAndStartAgainOnTheLoop) {
    auto movie = Movie(3);
    AddSound(*movie, 1, 100, 20000);
    AddSound(*movie, 2, 10, 20000);
    movie->timeline.frames[0].sounds = {Start(1, true), Start(2)};
    movie->timeline.frames[1].sounds = {Start(1, true), Start(2)};
    movie->timeline.frames[2].sounds = {Start(1, false, true)};
    auto mixer = std::make_shared<sound::Mixer>();
    sound::MovieSound sound(movie, mixer);
    sound.ShowFrame(0);
    EXPECT_EQ(Play(*mixer, 1).front(), 110);
    sound.ShowFrame(1);  // sound 1 once, as it asks; sound 2 twice
    EXPECT_EQ(Play(*mixer, 1).front(), 120);
    sound.ShowFrame(2);  // sound 1 stopped
    EXPECT_EQ(Play(*mixer, 1).front(), 20);
    sound.ShowFrame(0);  // the loop starts frame 1's sounds again
    EXPECT_EQ(Play(*mixer, 1).front(), 130);
}

// A movie whose only sound is in a format that can't be played counts as silent, and showing its
// frame starts no voice. The last movie starts its sound on no frame and is audible all the same,
// since a script may play it.
TEST(MovieSound, AudibleOnlyWithSoundItCanPlay) {
    auto mixer = std::make_shared<sound::Mixer>();
    EXPECT_FALSE(sound::MovieSound(Movie(1), mixer).Audible());
    auto nelly = Movie(1);
    AddSound(*nelly, 1, 100, 10, swf::SoundFormat::Nellymoser);
    nelly->timeline.frames[0].sounds = {Start(1)};
    sound::MovieSound silent(nelly, mixer);
    EXPECT_FALSE(silent.Audible());
    silent.ShowFrame(0);
    EXPECT_TRUE(mixer->Silent());
    auto pcm = Movie(1);
    AddSound(*pcm, 1, 100, 10);
    EXPECT_TRUE(sound::MovieSound(pcm, mixer).Audible());
}

TEST(MovieSound, ScriptsPlayTheMoviesSounds) {
    auto movie = Movie(1);
    AddSound(*movie, 5, 1000, 44100);
    auto mixer = std::make_shared<sound::Mixer>();
    sound::MovieSound sound(movie, mixer);
    // Calls go through the ScriptSound interface, the view of the movie's sounds that scripts get.
    sound::ScriptSound& script = sound;
    EXPECT_TRUE(script.HasSound(5));
    EXPECT_FALSE(script.HasSound(6));
    // An unknown sound answers 0, the same value the mixer uses for no voice.
    EXPECT_EQ(script.Start(6, 0, 1, {}), 0u);
    // From 0.9 s in, twice: 2 x 4410 frames.
    const sound::VoiceId voice = script.Start(5, 0.9, 2, sound::GainOf(50, 100, 100));
    ASSERT_NE(voice, 0u);
    const Samples left = Play(*mixer, 2 * 4410 + 1);
    EXPECT_EQ(left[0], 500);
    EXPECT_EQ(left[2 * 4410 - 1], 500);
    EXPECT_EQ(left[2 * 4410], 0);
    EXPECT_EQ(script.Finished(), (std::vector<sound::VoiceId>{voice}));
    const sound::VoiceId again = script.Start(5, 0, 1, {});
    // Play returns the left side only, and this gain closes the left. The voice goes on playing,
    // so the mixer isn't silent until StopAll.
    script.SetGain(again, sound::GainOf(100, 0, 100));
    EXPECT_EQ(Play(*mixer, 1), (Samples{0}));
    script.StopAll();
    EXPECT_TRUE(mixer->Silent());
}

// A side's gain is the volume times that side's share, both in percent, scaled to 32768: 50 and
// 100 give 16384. Results are held between 0 and 32768, so a volume of 200 gives no boost and
// negative values give silence. NAN also gives 0, which matters because NAN passes through
// ordinary comparisons and has no integer value.
TEST(MovieSound, GainOfVolumeAndSides) {
    struct Case {
        double volume;
        double ll;
        double rr;
        int left;
        int right;
    };
    const Case cases[] = {
        {100, 100, 100, 32768, 32768}, {50, 100, 100, 16384, 16384},  {100, 0, 100, 0, 32768},
        {100, 100, 50, 32768, 16384},  {200, 100, 100, 32768, 32768}, {-5, 100, 100, 0, 0},
        {100, 100, -300, 32768, 0},    {NAN, 100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        const sound::Gain gain = sound::GainOf(c.volume, c.ll, c.rr);
        EXPECT_EQ(gain.left, c.left) << c.volume << " " << c.ll << " " << c.rr;
        EXPECT_EQ(gain.right, c.right) << c.volume << " " << c.ll << " " << c.rr;
    }
}

}  // namespace
