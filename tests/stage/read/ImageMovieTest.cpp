/*
 * Hand-written PNG, GIF and JPEG headers go through stage::ReadImageMovie, and a table says for
 * each whether a movie must come back and how large. The byte builders write just enough of a
 * format for its size to be found, with no pixel data behind it. Where a movie is expected, the
 * test follows it from its stage size through its single frame to the shape placed there, and
 * checks that the picture's bytes are kept whole.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stage/read/ImageMovie.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Signature, an IHDR length of 13, then both sides as 32-bit big-endian numbers, 24 bytes in all:
// 434 is 0x1B2 and goes out as 00 00 01 B2.
Bytes Png(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(std::uint8_t(side >> shift));
        }
    }
    return out;
}

void AppendLittle16(Bytes& out, int value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void AppendBig16(Bytes& out, int value) {
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

// GIF stores its sides low byte first, unlike PNG and JPEG, and these ten bytes end right after
// them.
Bytes Gif(char version, int width, int height) {
    Bytes out = {'G', 'I', 'F', '8', std::uint8_t(version), 'a'};
    AppendLittle16(out, width);
    AppendLittle16(out, height);
    return out;
}

// Start of image, an APP0 segment, a fill byte, then a start-of-frame segment of that marker.
Bytes Jpeg(std::uint8_t frameMarker, int width, int height) {
    // Segment lengths count their own two bytes: 4 covers the length and "JF", while 11 covers the
    // length, the precision 8, both sides and the four bytes for one component.
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xFF, frameMarker, 0, 11, 8};
    // Height comes before width in a JPEG frame header.
    AppendBig16(out, height);
    AppendBig16(out, width);
    out.insert(out.end(), {1, 1, 0x11, 0});
    return out;
}

Bytes WithoutLastByte(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

TEST(ImageMovieTest, PicturesBecomeOneFrameMoviesOfTheirOwnSize) {
    struct Row {
        const char* what;
        Bytes file;
        int width;  // 0: no movie
        int height;
    };
    // 0xC4 lies among the frame markers but holds Huffman tables, so it must not give a size. A
    // side of 8191 is one below the refused 8192, yet 8191 x 8191 makes 67,092,481 pixels, which
    // is too many.
    const std::vector<Row> rows = {
        {"PNG", Png(434, 342), 434, 342},
        {"GIF87a", Gif('7', 434, 342), 434, 342},
        {"GIF89a", Gif('9', 1, 2), 1, 2},
        {"baseline JPEG", Jpeg(0xC0, 300, 200), 300, 200},
        {"progressive JPEG", Jpeg(0xC2, 5, 7), 5, 7},
        {"JPEG tables before any frame", Jpeg(0xC4, 5, 7), 0, 0},
        {"PNG cut short", WithoutLastByte(Png(4, 4)), 0, 0},
        {"PNG of no width", Png(0, 4), 0, 0},
        {"PNG past Flash's widest", Png(8192, 1), 0, 0},
        {"GIF past Flash's pixels", Gif('9', 8191, 8191), 0, 0},
        {"GIF of another version", Gif('8', 4, 4), 0, 0},
        {"text", Bytes{'a', '=', '1'}, 0, 0},
        {"nothing", Bytes{}, 0, 0},
    };
    for (const Row& row : rows) {
        const auto movie = stage::ReadImageMovie(row.file.data(), row.file.size());
        if (row.width == 0) {
            EXPECT_EQ(movie, nullptr) << row.what;
            continue;
        }
        ASSERT_NE(movie, nullptr) << row.what;
        // Twips, 20 to a pixel, in the order xMin, xMax, yMin, yMax: 434 x 342 pixels give {0,
        // 8680, 0, 6840}.
        const swf::Rect size{0, row.width * 20, 0, row.height * 20};
        EXPECT_EQ(movie->stage, size) << row.what;
        EXPECT_EQ(movie->version, 0) << row.what;
        EXPECT_EQ(movie->fileLength, row.file.size()) << row.what;
        ASSERT_EQ(movie->bitmaps.size(), 1u) << row.what;
        EXPECT_EQ(movie->bitmaps.begin()->second->data, row.file) << row.what;
        ASSERT_EQ(movie->timeline.frames.size(), 1u) << row.what;
        ASSERT_EQ(movie->timeline.frames[0].controls.size(), 1u) << row.what;
        // The placed id has to lead to a shape that covers the whole stage. The asserts above keep
        // this from indexing an empty list.
        const swf::Place& place = movie->timeline.frames[0].controls[0].place;
        ASSERT_EQ(movie->shapes.count(place.characterId), 1u) << row.what;
        EXPECT_EQ(movie->shapes.at(place.characterId)->bounds, size) << row.what;
    }
}

}  // namespace
