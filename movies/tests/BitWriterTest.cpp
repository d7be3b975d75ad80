/*
 * Pins down the bit-level output of BitWriter and of the record writers built on it. One test runs
 * a table of small write callbacks, each on a fresh writer, and compares the bytes with literals
 * worked out by hand. The other checks the helpers that choose field widths and convert to fixed
 * point, on which the records' layout depends.
 */
#include <gtest/gtest.h>

#include <functional>

#include "movies/BitWriter.h"
#include "movies/SwfRecords.h"

namespace movies {
namespace {

// One row of the table; the text is printed when the bytes differ.
struct EncodingCase {
    const char* what;
    std::function<void(BitWriter&)> write;
    std::vector<uint8_t> expected;
};

TEST(BitWriterTest, WritesKnownByteSequences) {
    const EncodingCase cases[] = {
        {"bits fill from the top", [](BitWriter& w) { w.WriteUB(3, 5); }, {0xa0}},
        {"fields run across bytes",
         [](BitWriter& w) {
             // 11111 followed by 101010 gives 11111101 010, and zeros pad the last byte: fd 40.
             w.WriteUB(5, 0x1f);
             w.WriteUB(6, 0x2a);
         },
         {0xfd, 0x40}},
        {"negative signed field", [](BitWriter& w) { w.WriteSB(6, -20); }, {0xb0}},
        {"byte writes align first",
         [](BitWriter& w) {
             // The single bit is padded to 0x80 before the whole byte follows.
             w.WriteUB(1, 1);
             w.WriteU8(0x12);
         },
         {0x80, 0x12}},
        {"little-endian words",
         [](BitWriter& w) { w.WriteU32(0x12345678); },
         {0x78, 0x56, 0x34, 0x12}},
        {"16.16 half", [](BitWriter& w) { w.WriteFB(17, 0.5); }, {0x40, 0x00, 0x00}},
        {"16.16 minus one", [](BitWriter& w) { w.WriteFB(18, -1.0); }, {0xc0, 0x00, 0x00}},
        {"stage RECT of 550 x 400 px",
         [](BitWriter& w) {
             // 11000 needs 14 bits and a sign bit, so the width field holds 15. With four fields
             // that makes 5 + 60 = 65 bits, hence nine bytes.
             WriteRect(w, {0, 11000, 0, 8000});
         },
         {0x78, 0x00, 0x05, 0x5f, 0x00, 0x00, 0x0f, 0xa0, 0x00}},
        {"identity MATRIX", [](BitWriter& w) { WriteMatrix(w, Matrix()); }, {0x00}},
        {"translate-only MATRIX",
         [](BitWriter& w) { WriteMatrix(w, Matrix::Translate(20, -20)); },
         {0x0c, 0xa5, 0x80}},
        {"MATRIX scale 0.5 and 1, no rotation",
         [](BitWriter& w) { WriteMatrix(w, Matrix::Scale(0.5, 1)); },
         // HasScale, 18 bits: 0x08000 and 0x10000, HasRotate 0, 0 translate bits.
         {0xc8, 0x80, 0x00, 0x40, 0x00, 0x00}},
        {"CXFORMWITHALPHA, half alpha only",
         [](BitWriter& w) { WriteColorTransformWithAlpha(w, ColorTransform::Alpha(0.5)); },
         // mult terms only, 10 bits: 256, 256, 256, 128.
         {0x69, 0x00, 0x40, 0x10, 0x02, 0x00}},
        {"identity CXFORMWITHALPHA",
         [](BitWriter& w) { WriteColorTransformWithAlpha(w, ColorTransform()); },
         {0x00}},
    };
    for (const EncodingCase& c : cases) {
        BitWriter writer;
        c.write(writer);
        EXPECT_EQ(writer.Bytes(), c.expected) << c.what;
    }
}

// Signed widths include the sign bit, so 2047 fits in 12 bits and 2048 needs 13, while -2048 still
// fits in 12. Zero takes no bits at all.
TEST(BitWriterTest, FieldWidths) {
    const std::pair<int32_t, int> signedCases[] = {{0, 0},     {1, 2},      {-1, 1},    {-2, 2},
                                                   {2000, 12}, {-2048, 12}, {2047, 12}, {2048, 13}};
    for (const auto& [value, bits] : signedCases) {
        EXPECT_EQ(SignedBits(value), bits) << value;
    }
    EXPECT_EQ(UnsignedBits(0), 0);
    EXPECT_EQ(UnsignedBits(255), 8);
    EXPECT_EQ(ToFixed16(1.0), 0x10000);
    EXPECT_EQ(ToFixed16(-0.25), -0x4000);
}

}  // namespace
}  // namespace movies
