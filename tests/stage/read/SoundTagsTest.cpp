/*
 * Movies are built tag by tag from sound structures, read back with ReadSwf, and compared with the
 * values that went in. Sound definitions land in the movie's table by id, sound starts in the list
 * of the frame being built, and a stream block on its own frame. ShowFrame closes a frame, so the
 * order of the tags decides where a sound is expected.
 */
#include <gtest/gtest.h>

#include "stage/read/SwfReader.h"
#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/SwfSoundBytes.h"

namespace stage {
namespace {

constexpr swf::Rect kStage{0, 2000, 0, 2000};
constexpr swf::SoundEncoding kAdpcm22Stereo{swf::SoundFormat::Adpcm, 2, true, true};

TEST(SoundTags, ReadsTheSoundsAndWhereTheTimelineStartsThem) {
    // Some values need their full width: an out point of 70000 doesn't fit in 16 bits, and a level
    // of 32768 would turn negative if read as signed 16-bit. The envelope fades the left channel
    // in and the right one out.
    swf::SoundInfo whole;
    whole.syncNoMultiple = true;
    whole.hasInPoint = whole.hasOutPoint = true;
    whole.inPoint = 100;
    whole.outPoint = 70000;
    whole.loops = 3;
    whole.envelope = {{0, 0, 32768}, {44100, 32768, 0}};
    swf::SoundInfo stop;
    stop.syncStop = true;
    const SwfReadResult read = ReadSwf(Movie(
        kStage, {DefineSound(7, kAdpcm22Stereo, 1234, {1, 2, 3}), StartSound(7, whole), ShowFrame(),
                 StartSound(7, stop), StartSound2("Crunch"), ShowFrame(), End()}));
    ASSERT_TRUE(read.Ok()) << read.error.message;
    const swf::Movie& movie = *read.movie;
    ASSERT_EQ(movie.sounds.count(7), 1u);
    const swf::Sound& sound = *movie.sounds.at(7);
    EXPECT_EQ(sound.encoding.format, swf::SoundFormat::Adpcm);
    EXPECT_EQ(sound.encoding.rateCode, 2);
    EXPECT_TRUE(sound.encoding.sixteenBit);
    EXPECT_TRUE(sound.encoding.stereo);
    EXPECT_EQ(sound.sampleCount, 1234u);
    EXPECT_EQ(sound.data, (Bytes{1, 2, 3}));

    // Two ShowFrame tags give two frames: the start before the first belongs to frame 0, and the
    // two after it to frame 1, in tag order.
    ASSERT_EQ(movie.timeline.frames.size(), 2u);
    ASSERT_EQ(movie.timeline.frames[0].sounds.size(), 1u);
    const swf::SoundStart& first = movie.timeline.frames[0].sounds[0];
    EXPECT_EQ(first.soundId, 7);
    EXPECT_TRUE(first.info.syncNoMultiple);
    EXPECT_FALSE(first.info.syncStop);
    EXPECT_EQ(first.info.inPoint, 100u);
    EXPECT_EQ(first.info.outPoint, 70000u);
    EXPECT_EQ(first.info.loops, 3);
    ASSERT_EQ(first.info.envelope.size(), 2u);
    EXPECT_EQ(first.info.envelope[1].position44, 44100u);
    EXPECT_EQ(first.info.envelope[1].left, 32768);
    EXPECT_EQ(first.info.envelope[1].right, 0);

    ASSERT_EQ(movie.timeline.frames[1].sounds.size(), 2u);
    EXPECT_TRUE(movie.timeline.frames[1].sounds[0].info.syncStop);
    // StartSound2 names its sound by class, so this entry is known by its className and not by an
    // id.
    EXPECT_EQ(movie.timeline.frames[1].sounds[1].className, "Crunch");
}

TEST(SoundTags, ReadsTheStreamAndOneBlockAFrame) {
    // Both forms of the stream head tag must give the same result, so the whole check runs once
    // for each.
    for (const bool head2 : {false, true}) {
        swf::StreamHead head;
        head.encoding = {swf::SoundFormat::Mp3, 3, true, false};
        head.samplesPerBlock = 3675;
        // Negative, to show that the seek is read as a signed number.
        head.latencySeek = -5;
        const SwfReadResult read = ReadSwf(
            Movie(kStage, {SoundStreamHead(head, head2), SoundStreamBlock({9, 9}), ShowFrame(),
                           ShowFrame(), SoundStreamBlock({8}), ShowFrame(), End()}));
        ASSERT_TRUE(read.Ok()) << read.error.message;
        const swf::Timeline& timeline = read.movie->timeline;
        ASSERT_NE(timeline.stream, nullptr);
        EXPECT_EQ(timeline.stream->encoding.format, swf::SoundFormat::Mp3);
        EXPECT_EQ(timeline.stream->samplesPerBlock, 3675);
        EXPECT_EQ(timeline.stream->latencySeek, -5);
        ASSERT_EQ(timeline.frames.size(), 3u);
        EXPECT_EQ(*timeline.frames[0].streamBlock, (Bytes{9, 9}));
        // A frame without a block holds a null pointer, not the block of the frame before it, so
        // code that walks the frames has to test for null.
        EXPECT_EQ(timeline.frames[1].streamBlock, nullptr);
        EXPECT_EQ(*timeline.frames[2].streamBlock, (Bytes{8}));
    }
}

TEST(SoundTags, SoundInfoCutShortIsAReadError) {
    swf::SoundInfo info;
    info.envelope = {{0, 1, 1}, {10, 2, 2}};
    const Bytes whole = StartSound(1, info);
    // An envelope point takes eight bytes: a 32-bit position and two 16-bit levels. Dropping five
    // leaves three bytes of the second point, so the data ends inside its position. Tag then wraps
    // the shortened body as a tag of its own, so the damage is inside the tag and not at the end
    // of the file.
    const Bytes cut(whole.begin() + 2, whole.end() - 5);  // past the tag's two-byte header
    const SwfReadResult read =
        ReadSwf(Movie(kStage, {Tag(swf::TagCode::StartSound, cut), ShowFrame(), End()}));
    EXPECT_FALSE(read.Ok());
    // 15 is the code of StartSound; the message has to name the tag that failed.
    EXPECT_NE(read.error.message.find("tag 15"), std::string::npos) << read.error.message;
}

}  // namespace
}  // namespace stage
