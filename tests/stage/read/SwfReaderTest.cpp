/*
 * The tests climb from single bits to whole files: bit fields first, then rectangles, matrices and
 * colour transforms, then one tag, and complete movies passed to ReadSwf. Small inputs are spelled
 * out as bytes or written with BitWriter, while many of the larger ones start from RedSquareMovie,
 * which is then compressed, cut or damaged at known offsets. Other tests hold the reader to its
 * limits on file length, shape records and timeline size, which keep a small file from costing a
 * lot of memory.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "movies/BitWriter.h"
#include "movies/SwfRecords.h"
#include "stage/read/BitReader.h"
#include "stage/read/Structures.h"
#include "stage/read/SwfReader.h"
#include "stage/read/Tags.h"
#include "swf/Limits.h"
#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/HostileMovies.h"

namespace stage {
namespace {

SwfBitReader Over(const Bytes& bytes) {
    return SwfBitReader(bytes.data(), bytes.size());
}

TEST(SwfBitReader, ReadsBitFieldsAcrossBytesAndSignExtends) {
    const Bytes bytes = {0b10110011, 0b01011111, 0x34, 0x12};
    SwfBitReader in = Over(bytes);
    EXPECT_EQ(in.Ub(3), 0b101u);
    // The field joins the last five bits of byte 0 to the first two of byte 1. Its top bit is set,
    // so 77 becomes 77 - 128 = -51.
    EXPECT_EQ(in.Sb(7), -51);  // 1001101: negative
    EXPECT_EQ(in.Sb(6), 0b011111);
    // 3 + 7 + 6 bits use up exactly two bytes, and U16 then takes 34 12 with the low byte first.
    EXPECT_EQ(in.U16(), 0x1234);  // byte-aligned again
    EXPECT_FALSE(in.Failed());
}

TEST(SwfBitReader, ReadingPastTheEndYieldsZerosAndSaysWhere) {
    const Bytes bytes = {0xFF, 0xFF, 0xFF};
    SwfBitReader in(bytes.data(), bytes.size(), 100);
    EXPECT_EQ(in.U16(), 0xFFFF);
    // One byte is left where two are needed, so the read fails at 102: the base of 100 plus the
    // two bytes taken. The failure sticks: the U8 after it gives 0 and not the remaining 0xFF, and
    // the first offset is the one reported.
    EXPECT_EQ(in.U16(), 0);
    EXPECT_EQ(in.U8(), 0);
    ASSERT_TRUE(in.Failed());
    EXPECT_EQ(in.Error()->offset, 102u);
}

TEST(SwfStructures, ReadRectOfTheUsualStage) {
    // 15-bit fields: 0, 11000, 0, 8000 twips (550 x 400 pixels).
    const Bytes bytes = {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00};
    SwfBitReader in = Over(bytes);
    const swf::Rect rect = ReadRect(in);
    EXPECT_EQ(rect.xMin, 0);
    EXPECT_EQ(rect.xMax, 11000);
    EXPECT_EQ(rect.yMin, 0);
    EXPECT_EQ(rect.yMax, 8000);
    // The five-bit width and four 15-bit fields make 65 bits, so seven bits of the ninth byte are
    // padding, and the reader still counts as at its end.
    EXPECT_TRUE(in.AtEnd());
}

TEST(SwfStructures, ReadMatrixWithScaleRotationAndTranslation) {
    // Scale and rotation each stand behind a flag bit and a 5-bit width, while translation has the
    // width alone. The first two are 16.16 fixed point, so 0x18000 / 65536 = 1.5; translation
    // stays in whole twips.
    movies::BitWriter out;
    out.WriteUB(1, 1);
    out.WriteUB(5, 19);
    out.WriteSB(19, 0x18000);  // scale x 1.5
    out.WriteSB(19, -0x8000);  // scale y -0.5
    out.WriteUB(1, 1);
    out.WriteUB(5, 18);
    out.WriteSB(18, 0x4000);   // rotate-skew 0: 0.25
    out.WriteSB(18, -0x2000);  // rotate-skew 1: -0.125
    out.WriteUB(5, 12);
    out.WriteSB(12, -2000);
    out.WriteSB(12, 1500);
    SwfBitReader in = Over(out.Bytes());
    const swf::Matrix m = ReadMatrix(in);
    EXPECT_DOUBLE_EQ(m.a, 1.5);
    EXPECT_DOUBLE_EQ(m.d, -0.5);
    // The first rotate-skew value goes to b and the second to c; swapping them would turn the
    // matrix the other way.
    EXPECT_DOUBLE_EQ(m.b, 0.25);
    EXPECT_DOUBLE_EQ(m.c, -0.125);
    EXPECT_DOUBLE_EQ(m.tx, -2000);
    EXPECT_DOUBLE_EQ(m.ty, 1500);
    EXPECT_FALSE(in.Failed());
}

TEST(SwfStructures, ReadCxformWithAndWithoutAlpha) {
    struct Case {
        bool withAlpha;
        bool add;
        bool mult;
        swf::Cxform expected;
    };
    // Multipliers count in 256ths, so 256 changes nothing and 128 halves. A part that is absent
    // keeps its neutral values, 256 and 0, and so does alpha in the form that has none.
    const Case cases[] = {
        {false, true, true, {128, 64, -32, 256, 10, -20, 30, 0}},
        {true, true, true, {128, 64, -32, 200, 10, -20, 30, -40}},
        {true, true, false, {256, 256, 256, 256, 10, -20, 30, -40}},
        {true, false, true, {128, 64, -32, 200, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        movies::BitWriter out;
        // The add flag comes first, yet the multiply terms are written ahead of the add terms.
        out.WriteUB(1, c.add);
        out.WriteUB(1, c.mult);
        out.WriteUB(4, 10);
        if (c.mult) {
            for (int v : {128, 64, -32, 200}) {
                // 200 and -40 are the alpha entries and are told apart by value alone, so changing
                // either number means changing its test here too.
                if (v != 200 || c.withAlpha) {
                    out.WriteSB(10, v);
                }
            }
        }
        if (c.add) {
            for (int v : {10, -20, 30, -40}) {
                if (v != -40 || c.withAlpha) {
                    out.WriteSB(10, v);
                }
            }
        }
        SwfBitReader in = Over(out.Bytes());
        const swf::Cxform cx = c.withAlpha ? ReadCxformWithAlpha(in) : ReadCxform(in);
        EXPECT_EQ(cx.rMul, c.expected.rMul);
        EXPECT_EQ(cx.gMul, c.expected.gMul);
        EXPECT_EQ(cx.bMul, c.expected.bMul);
        EXPECT_EQ(cx.aMul, c.expected.aMul);
        EXPECT_EQ(cx.rAdd, c.expected.rAdd);
        EXPECT_EQ(cx.gAdd, c.expected.gAdd);
        EXPECT_EQ(cx.bAdd, c.expected.bAdd);
        EXPECT_EQ(cx.aAdd, c.expected.aAdd);
        // Shows that alpha was read exactly when present: with both parts, the form without it
        // takes 6 + 30 + 30 = 66 bits, or nine bytes, and the form with it 86 bits, or eleven.
        EXPECT_TRUE(in.AtEnd());
    }
}

// A stage of 100 x 100 pixels with one placed square and two frames. Tag 777 stands between the
// frames as one the reader doesn't know.
Bytes RedSquareMovie() {
    return Movie(
        {0, 2000, 0, 2000},
        {SetBackgroundColor(1, 2, 3), RectangleShape(1, {200, 1800, 200, 1800}, 0xFF0000FF),
         PlaceObject2(1, 1), ShowFrame(), Tag(swf::TagCode{777}, {1, 2, 3}), ShowFrame(), End()});
}

TEST(SwfReader, ReadsHeaderTagsAndFramesOfPlainAndCompressedFiles) {
    for (const Bytes& file :
         {RedSquareMovie(), Compressed(RedSquareMovie()), LzmaCompressed(RedSquareMovie())}) {
        const SwfReadResult read = ReadSwf(file);
        ASSERT_TRUE(read.Ok()) << read.error.message;
        const swf::Movie& movie = *read.movie;
        // An uncompressed file's signature opens with F; the zlib form opens with C and the LZMA
        // form with Z.
        EXPECT_EQ(movie.compressed, file[0] != 'F');
        EXPECT_EQ(movie.version, 10);
        EXPECT_EQ(movie.stage.xMax, 2000);
        EXPECT_DOUBLE_EQ(movie.frameRate, 24.0);
        EXPECT_EQ(movie.background.b, 3);
        ASSERT_EQ(movie.shapes.count(1), 1u);
        EXPECT_EQ(movie.shapes.at(1)->records.size(), 5u);
        EXPECT_EQ(movie.shapes.at(1)->styles.fills.at(0).color.r, 0xFF);
        ASSERT_EQ(movie.timeline.frames.size(), 2u);  // the unknown tag is skipped
        // The placement is the one control here; the background and the shape definition belong to
        // the movie and not to a frame.
        EXPECT_EQ(movie.timeline.frames[0].controls.size(), 1u);
    }
}

TEST(SwfReader, RejectsWhatIsNotAReadableSwf) {
    Bytes huge = RedSquareMovie();
    // Bytes 4 to 7 hold the length, low byte first, so 5 in the top byte alone means 5 x 2^24 =
    // 83,886,080 bytes.
    huge[7] = 0x05;  // file length of 80 MiB and more
    // Shape id 1, a rectangle packed in two bytes, a count of one fill style, then 0x99 where the
    // fill's type belongs.
    Bytes badShape =
        Movie({0, 100, 0, 100}, {Tag(swf::TagCode::DefineShape, {1, 0, 0x08, 0x00, 0x01, 0x99})});
    Bytes notLzma = RedSquareMovie();
    notLzma[0] = 'Z';
    Bytes lzmaTooLong = LzmaCompressed(RedSquareMovie());
    lzmaTooLong[7] = 0x05;
    // An LZMA file has eight header bytes, four for the packed length, then five of properties
    // from byte 12, so its data starts at byte 17. Cutting to 17 bytes below leaves the properties
    // with nothing after them.
    Bytes lzmaBadProperties = LzmaCompressed(RedSquareMovie());
    lzmaBadProperties[12] = 0xFF;  // lc/lp/pb beyond their range
    Bytes lzmaCut = LzmaCompressed(RedSquareMovie());
    lzmaCut.resize(17);
    Bytes badZlib = Compressed(RedSquareMovie());
    // Byte 9 is the second byte of the zlib header. Inverting it breaks the rule that the two
    // header bytes, taken as one number, divide by 31.
    badZlib[9] ^= 0xFF;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}},
        {"over 64 MiB", huge},
        {"bad fill style", badShape},
        {"FWS body under a ZWS signature", notLzma},
        {"LZMA over 64 MiB", lzmaTooLong},
        {"bad LZMA properties", lzmaBadProperties},
        {"LZMA without data", lzmaCut},
        {"bad zlib", badZlib},
    };
    for (const auto& c : cases) {
        const SwfReadResult read = ReadSwf(c.bytes);
        EXPECT_FALSE(read.Ok()) << c.name;
        EXPECT_FALSE(read.error.message.empty()) << c.name;
    }
}

// A file cut inside a tag plays what was read before the cut, as Flash plays it.
TEST(SwfReader, AFileCutShortKeepsWhatCameBeforeTheCut) {
    const Bytes whole = RedSquareMovie();
    // With two-byte tag headers, 4 bytes take away just the last ShowFrame and the End. 12 bytes
    // also take tag 777 (5 bytes), the first ShowFrame (2) and the last byte of the placement, so
    // that cut falls inside a tag.
    for (std::size_t cut : {std::size_t{4}, std::size_t{12}}) {
        Bytes truncated = whole;
        truncated.resize(truncated.size() - cut);
        const SwfReadResult read = ReadSwf(truncated);
        ASSERT_TRUE(read.Ok()) << cut << ": " << read.error.message;
        EXPECT_EQ(read.movie->shapes.size(), 1u) << cut;
        ASSERT_FALSE(read.movie->timeline.frames.empty()) << cut;
    }
}

// Flash places a bitmap with HasImage and HasCharacter and no class name; a class name is
// there only when HasClassName says so.
TEST(SwfTags, PlaceObject3ReadsTheClassNameOnlyWhenFlagged) {
    const struct {
        const char* name;
        std::uint8_t flags2;
        bool withClassName;
    } cases[] = {
        {"character only", 0x00, false},
        {"image and character", 0x10, false},
        {"class name", 0x08, true},
        {"image and class name", 0x18, true},
    };
    for (const auto& c : cases) {
        movies::BitWriter out;
        out.WriteU8(0x02 | 0x10);  // character, ratio
        out.WriteU8(c.flags2);
        out.WriteU16(7);
        if (c.withClassName) {
            out.WriteBytes({'P', 'i', 'c', 0});
        }
        out.WriteU16(42);
        out.WriteU16(300);
        SwfBitReader in = Over(out.Bytes());
        // If a name were read without its flag, 42 (bytes 2A 00) would pass for the string "*",
        // 300 would become the character id, and the ratio would run past the end.
        const swf::Place place = ReadPlaceObject3(in);
        EXPECT_FALSE(in.Failed()) << c.name;
        EXPECT_EQ(place.depth, 7) << c.name;
        EXPECT_EQ(place.characterId, 42) << c.name;
        EXPECT_EQ(place.ratio, 300) << c.name;
    }
}

TEST(SwfReader, TheFirstBackgroundColourHolds) {
    // The second colour comes after a shown frame and must not replace the first: if the last one
    // won, red would be 0 and green 255.
    const SwfReadResult read =
        ReadSwf(Movie({0, 100, 0, 100}, {SetBackgroundColor(244, 0, 0), ShowFrame(),
                                         SetBackgroundColor(0, 255, 0), ShowFrame()}));
    ASSERT_TRUE(read.Ok()) << read.error.message;
    EXPECT_EQ(read.movie->background.r, 244);
    EXPECT_EQ(read.movie->background.g, 0);
}

// A dictionary of 4 GiB declared in the properties must not be allocated for a small movie.
TEST(SwfReader, LzmaDictionaryIsBoundedByTheOutput) {
    Bytes file = LzmaCompressed(RedSquareMovie());
    // The dictionary size is the four bytes after the properties byte at 12. The data itself is
    // unchanged, so the movie must still unpack.
    for (int i = 13; i < 17; ++i) {
        file[i] = 0xFF;
    }
    const SwfReadResult read = ReadSwf(file);
    ASSERT_TRUE(read.Ok()) << read.error.message;
    EXPECT_EQ(read.movie->shapes.size(), 1u);
}

TEST(SwfReader, CapsTheShapeRecordsOfOneFile) {
    movies::BitWriter shape;
    shape.WriteU16(1);
    movies::WriteRect(shape, {0, 10, 0, 10});
    // No fill styles and no line styles, so the byte after these two counts gives both style
    // indexes a width of 0 bits.
    shape.WriteU8(0);
    shape.WriteU8(0);
    shape.WriteUB(8, 0);
    // The <= writes one record more than the limit. Each is a valid ten-bit edge that moves one
    // twip sideways, so their number is the one thing left to refuse.
    for (std::size_t i = 0; i <= swf::kMaxShapeRecords; ++i) {
        shape.WriteUB(2, 0b11);  // straight edge
        // The width is stored less 2, so 0 means two bits, and the 01 written last is a delta of
        // +1.
        shape.WriteUB(4, 0);     // 2-bit delta
        shape.WriteUB(2, 0);     // horizontal
        shape.WriteUB(2, 0b01);
    }
    // Six zero bits mark the end of the shape.
    shape.WriteUB(6, 0);
    const SwfReadResult read =
        ReadSwf(Movie({0, 100, 0, 100}, {Tag(swf::TagCode::DefineShape, shape.Bytes())}));
    ASSERT_FALSE(read.Ok());
    EXPECT_NE(read.error.message.find("too many shape records"), std::string::npos);
}

// A small file may hold a million control tags: their frame's list is sized once, and a file
// whose frames would hold more than a few bytes for each byte of its body is left unread.
TEST(SwfReader, TimelinesHoldAFewBytesForEachByteOfTheBody) {
    const SwfReadResult moves = ReadSwf(ManyMovesMovie());
    ASSERT_TRUE(moves.Ok()) << moves.error.message;
    const std::vector<swf::Control>& controls = moves.movie->timeline.frames.front().controls;
    EXPECT_EQ(controls.size(), 1010000u);
    // Holds when the list was reserved at its final count; a list grown by repeated appending
    // would usually end with spare room.
    EXPECT_EQ(controls.capacity(), controls.size());
    EXPECT_EQ(controls.back().place.matrix.tx, 7 * 20);

    // ShowFrame has no body, so a frame costs far more in memory than the few bytes it takes in
    // the file.
    const std::vector<Bytes> emptyFrames(400000, ShowFrame());
    const SwfReadResult empty = ReadSwf(Movie({0, 100, 0, 100}, emptyFrames));
    ASSERT_FALSE(empty.Ok());
    EXPECT_NE(empty.error.message.find("for the movie's size"), std::string::npos);
}

}  // namespace
}  // namespace stage
