/*
 * Checks the whole set of movies as finished files. Each recipe is built and written twice:
 * compressed for the stage's reader, which supplies the header values, and uncompressed for a walk
 * over the raw tags. The walk shares one set of defined ids between the root and its sprites. At
 * the end the collected names are matched against those the actions ask for.
 */
#include <gtest/gtest.h>

#include <set>

#include "movies/Movies.h"
#include "movies/tests/WrittenTags.h"
#include "sim/Actions.h"
#include "stage/read/SwfReader.h"

namespace movies {
namespace {

// Little-endian; at() throws on a body that is too short.
uint16_t U16(const std::vector<uint8_t>& body, size_t at) {
    return static_cast<uint16_t>(body.at(at) | body.at(at + 1) << 8);
}

// Every PlaceObject2 that names a character names one defined before it, and
// each timeline shows as many frames as it declares.
void CheckTimeline(const std::vector<WrittenTag>& tags, uint16_t frameCount,
                   std::set<uint16_t>& defined, const std::string& where) {
    int shown = 0;
    for (const WrittenTag& tag : tags) {
        switch (tag.code) {
            case swf::TagCode::ShowFrame:
                ++shown;
                break;
            case swf::TagCode::DefineShape3:
            case swf::TagCode::DefineShape4:
                defined.insert(U16(tag.body, 0));
                break;
            // The body holds the id, the frame count and, from byte 4, the sprite's own tags. The
            // id is added only after those are checked, so a sprite that places itself fails.
            case swf::TagCode::DefineSprite: {
                CheckTimeline(WrittenTags(tag.body, 4), U16(tag.body, 2), defined,
                              where + " sprite");
                defined.insert(U16(tag.body, 0));
                break;
            }
            case swf::TagCode::PlaceObject2:
                // Bit 0x02 marks a character id, which sits at byte 3 after the flags and the
                // two-byte depth. Without it the tag only changes what is already at that depth.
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
        SwfWriter movie = recipe.make();
        const stage::SwfReadResult read = stage::ReadSwf(movie.Write(SwfWriter::Compression::Zlib));
        ASSERT_TRUE(read.Ok()) << name << ": " << read.error.message;
        const swf::Movie& file = *read.movie;
        EXPECT_TRUE(file.compressed) << name;
        // 2000 twips are 100 pixels at 20 twips each.
        EXPECT_EQ(file.stage.xMax - file.stage.xMin, 2000) << name;
        EXPECT_EQ(file.stage.yMax - file.stage.yMin, 2000) << name;
        const double fps = file.frameRate;
        EXPECT_GE(fps, 12) << name;
        EXPECT_LE(fps, 30) << name;
        const double seconds = file.frameCount / fps;
        EXPECT_GE(seconds, 1) << name;
        // A 96-frame movie, for instance, needs at least 24 frames per second to stay within this
        // limit.
        EXPECT_LE(seconds, 4) << name;
        std::set<uint16_t> defined;
        CheckTimeline(WrittenFileTags(movie.Write(SwfWriter::Compression::None)), file.frameCount,
                      defined, name);
    }
    EXPECT_EQ(names.size(), kMovies.size()) << "a name made twice";
    // The movies made are those the pet plays: each action's, and those of the idle pet and of
    // a life's two ends.
    std::set<std::string_view> played = {"Default", "End", "Go"};
    for (const Action& action : kActions) {
        played.insert(action.movie);
    }
    // Set equality works both ways: it fails for a movie nobody plays and for an action whose
    // movie is not made.
    EXPECT_EQ(names, played);
}

}  // namespace
}  // namespace movies
