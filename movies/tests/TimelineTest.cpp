#include <gtest/gtest.h>

#include "movies/Timeline.h"
#include "movies/tests/WrittenTags.h"

namespace movies {
namespace {

// The tags of each frame, as codes, with PlaceObject2's flag byte.
struct FrameTags {
    std::vector<swf::TagCode> codes;
    std::vector<uint8_t> placeFlags;
};

std::vector<FrameTags> Frames(Timeline& timeline) {
    std::vector<uint8_t> data = timeline.Tags();
    data.push_back(0);  // End
    data.push_back(0);
    std::vector<FrameTags> frames(1);
    for (const WrittenTag& tag : WrittenTags(data, 0)) {
        if (tag.code == swf::TagCode::ShowFrame) {
            frames.emplace_back();
        } else if (tag.code != swf::TagCode::End) {
            frames.back().codes.push_back(tag.code);
            if (tag.code == swf::TagCode::PlaceObject2) {
                frames.back().placeFlags.push_back(tag.body.at(0));
            }
        }
    }
    frames.pop_back();
    return frames;
}

TEST(TimelineTest, WritesOnlyTheChangesBetweenFrames) {
    Scene first;
    first[1] = {7, Matrix::Translate(100, 100), {}, 0};
    first[2] = {8, Matrix(), ColorTransform::Alpha(0.5), 3};
    Scene moved = first;
    moved[1].matrix = Matrix::Translate(140, 100);
    Scene recoloured = moved;
    recoloured.erase(1);
    recoloured[2].color = ColorTransform();
    Scene swapped = recoloured;
    swapped[2].character = 9;

    Timeline timeline;
    for (const Scene& scene : {first, first, moved, recoloured, swapped}) {
        timeline.AddFrame(scene);
    }
    ASSERT_EQ(timeline.FrameCount(), 5);
    const std::vector<FrameTags> frames = Frames(timeline);
    ASSERT_EQ(frames.size(), 5u);

    // New objects: character and matrix; the second also its colour and clip depth.
    EXPECT_EQ(frames[0].codes,
              (std::vector<swf::TagCode>{swf::TagCode::PlaceObject2, swf::TagCode::PlaceObject2}));
    EXPECT_EQ(frames[0].placeFlags, (std::vector<uint8_t>{0x06, 0x4e}));
    // Nothing changed: the frame is a bare ShowFrame.
    EXPECT_TRUE(frames[1].codes.empty());
    // A move carries the matrix alone.
    EXPECT_EQ(frames[2].placeFlags, (std::vector<uint8_t>{0x05}));
    // A vanished depth is removed; a colour back to identity is still written.
    EXPECT_EQ(frames[3].codes,
              (std::vector<swf::TagCode>{swf::TagCode::RemoveObject2, swf::TagCode::PlaceObject2}));
    EXPECT_EQ(frames[3].placeFlags, (std::vector<uint8_t>{0x09}));
    // Another character at a depth: removed and placed afresh.
    EXPECT_EQ(frames[4].codes,
              (std::vector<swf::TagCode>{swf::TagCode::RemoveObject2, swf::TagCode::PlaceObject2}));
    EXPECT_EQ(frames[4].placeFlags, (std::vector<uint8_t>{0x46}));
}

}  // namespace
}  // namespace movies
