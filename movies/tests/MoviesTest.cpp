#include <gtest/gtest.h>

#include <set>

#include "movies/Movies.h"
#include "movies/TagCodes.h"
#include "movies/tests/SwfTestReader.h"

namespace {

uint16_t U16(const std::vector<uint8_t>& body, size_t at) {
    return static_cast<uint16_t>(body.at(at) | body.at(at + 1) << 8);
}

// Every PlaceObject2 that names a character names one defined before it, and
// each timeline shows as many frames as it declares.
void CheckTimeline(const std::vector<SwfTag>& tags, uint16_t frameCount,
                   std::set<uint16_t>& defined, const std::string& where) {
    int shown = 0;
    for (const SwfTag& tag : tags) {
        switch (tag.code) {
            case kTagShowFrame:
                ++shown;
                break;
            case kTagDefineShape3:
            case kTagDefineShape4:
                defined.insert(U16(tag.body, 0));
                break;
            case kTagDefineSprite: {
                CheckTimeline(ReadTags(tag.body, 4), U16(tag.body, 2), defined, where + " sprite");
                defined.insert(U16(tag.body, 0));
                break;
            }
            case kTagPlaceObject2:
                if (tag.body.at(0) & 0x02) {
                    EXPECT_TRUE(defined.count(U16(tag.body, 3))) << where;
                }
                break;
            default:
                break;
        }
    }
    EXPECT_EQ(shown, frameCount) << where;
}

TEST(MoviesTest, EachMovieIsAShortLoopOnAHundredPixelStage) {
    std::set<std::string_view> names;
    for (const MovieRecipe& recipe : kMovies) {
        const std::string name(recipe.name);
        names.insert(recipe.name);
        const SwfFile file = ReadSwf(recipe.make().Write(SwfWriter::Compression::Zlib));
        EXPECT_EQ(file.signature, "CWS") << name;
        EXPECT_EQ(file.xMax - file.xMin, 2000) << name;
        EXPECT_EQ(file.yMax - file.yMin, 2000) << name;
        const double fps = file.frameRate88 / 256.0;
        EXPECT_GE(fps, 12) << name;
        EXPECT_LE(fps, 30) << name;
        const double seconds = file.frameCount / fps;
        EXPECT_GE(seconds, 1) << name;
        EXPECT_LE(seconds, 4) << name;
        std::set<uint16_t> defined;
        CheckTimeline(file.tags, file.frameCount, defined, name);
    }
    EXPECT_EQ(names, (std::set<std::string_view>{"Default", "Eat", "ucol", "tabl", "comp", "game",
                                                 "friend", "tu", "night", "End", "Go"}));
}

}  // namespace
