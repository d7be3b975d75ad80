#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cmath>
#include <cstdlib>

#include "movies/BitWriter.h"
#include "stage/draw/BitmapDecoder.h"
#include "stage/play/MoviePlayback.h"
#include "stage/read/JpegStream.h"
#include "stage/read/SwfReader.h"
#include "swf/Limits.h"
#include "swf/Units.h"
#include "tests/stage/HandMadeSwf.h"

namespace stage {
namespace {

using movies::BitWriter;
using swf::TagCode;

constexpr swf::Rect kStage{0, 400, 0, 400};  // 20 x 20 pixels
constexpr std::uint8_t kRepeatSmoothed = 0x40;
constexpr std::uint8_t kClippedSmoothed = 0x41;
constexpr std::uint8_t kRepeat = 0x42;
constexpr std::uint8_t kClipped = 0x43;

// A 16 x 8 picture, red on the left half and blue on the right, as a file Qt writes.
Bytes Encoded(const char* format) {
    QImage image(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            image.setPixel(x, y, x < 8 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return Bytes(bytes.begin(), bytes.end());
}

// A JPEG stream split as DefineBits and JPEGTables keep it: the quantisation and Huffman
// tables in one piece, the rest of the image in the other, each between SOI and EOI.
std::pair<Bytes, Bytes> SplitTables(const Bytes& jpeg) {
    Bytes tables = {0xFF, 0xD8};
    Bytes image = {0xFF, 0xD8};
    std::size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos + 1] != 0xDA) {
        const std::size_t end = pos + 2 + (std::size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3]);
        Bytes& piece = jpeg[pos + 1] == 0xDB || jpeg[pos + 1] == 0xC4 ? tables : image;
        piece.insert(piece.end(), jpeg.begin() + std::ptrdiff_t(pos),
                     jpeg.begin() + std::ptrdiff_t(end));
        pos = end;
    }
    image.insert(image.end(), jpeg.begin() + std::ptrdiff_t(pos), jpeg.end());
    tables.insert(tables.end(), {0xFF, 0xD9});
    return {tables, image};
}

Bytes WithId(std::uint16_t id, const Bytes& rest) {
    BitWriter out;
    out.WriteU16(id);
    out.WriteBytes(rest);
    return out.Bytes();
}

// DefineBitsJPEG3 (version 3) or JPEG4 (4) with an alpha plane.
Bytes DefineBitsJpegWithAlpha(int version, std::uint16_t id, const Bytes& image,
                              const Bytes& alpha) {
    BitWriter out;
    out.WriteU16(id);
    out.WriteU32(static_cast<std::uint32_t>(image.size()));
    if (version == 4) {
        out.WriteU16(0x0100);  // deblocking strength
    }
    out.WriteBytes(image);
    out.WriteBytes(Zlib(alpha));
    return Tag(version == 3 ? TagCode::DefineBitsJpeg3 : TagCode::DefineBitsJpeg4, out.Bytes());
}

// One alpha byte per pixel of the 16 x 8 picture: transparent left, opaque right.
Bytes HalfAlpha() {
    Bytes alpha;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            alpha.push_back(x < 8 ? 0 : 255);
        }
    }
    return alpha;
}

// A 2 x 1 GIF: a black pixel and a white one.
Bytes TwoPixelGif() {
    return {'G',  'I', 'F',  '8',  '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen, 2-entry table
            0,    0,   0,    255,  255, 255,                          // black, white
            0x2C, 0,   0,    0,    0,   2,   0, 1, 0, 0,              // image descriptor
            2,    2,   0x44, 0x0A, 0,   0x3B};  // LZW: clear, 0, 1, end; trailer
}

QImage Draw(const Bytes& file, RenderQuality quality = RenderQuality::Low) {
    const SwfReadResult read = ReadSwf(file);
    EXPECT_TRUE(read.Ok()) << read.error.message;
    if (!read.Ok()) {
        return {};
    }
    MoviePlayback playback(read.movie);
    QImage image(playback.StageSize(), QImage::Format_ARGB32_Premultiplied);
    playback.Render(image, quality);
    return image;
}

// The movie with one bitmap tag, drawn 1:1 from the stage's corner through a clipped fill.
Bytes FilledWith(const Bytes& bitmapTags, int width, int height, std::uint8_t fill = kClipped,
                 int twipsPerPixel = 20, std::int32_t size = 0) {
    const std::int32_t w = size != 0 ? size : width * twipsPerPixel;
    const std::int32_t h = size != 0 ? size : height * twipsPerPixel;
    return Movie(kStage, {bitmapTags, BitmapShape(2, {0, w, 0, h}, 1, fill, twipsPerPixel),
                          PlaceObject2(1, 2), ShowFrame(), End()});
}

struct Pixel {
    int x;
    int y;
    QRgb drawn;  // over the white stage
};

::testing::AssertionResult Near(const QImage& image, const Pixel& p, int tolerance) {
    const QRgb got = image.pixel(p.x, p.y);
    const int d =
        std::max({std::abs(qRed(got) - qRed(p.drawn)), std::abs(qGreen(got) - qGreen(p.drawn)),
                  std::abs(qBlue(got) - qBlue(p.drawn))});
    if (d <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << p.x << ", " << p.y << ") is " << std::hex << got << ", not " << p.drawn;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

TEST(Bitmaps, EachBitmapTagReadsAndDraws) {
    const Bytes jpeg = Encoded("JPG");
    const auto [tables, image] = SplitTables(jpeg);
    Bytes oldHeader = {0xFF, 0xD9, 0xFF, 0xD8};
    oldHeader.insert(oldHeader.end(), jpeg.begin(), jpeg.end());
    const Bytes png = Encoded("PNG");
    // Lossless pixel rows: colour-mapped rows padded to 4 bytes, 15-bit ones too.
    const Bytes mapped = {255, 0, 0, 0, 0, 255, 255, 255, 255,  // red, blue, white
                          0,   1, 2, 0, 2, 1,   0,   0};
    const Bytes mapped2 = {255, 0, 0, 255, 0, 0, 128, 128, 0, 0, 0, 0,  // premultiplied RGBA
                           0,   1, 2, 0};
    const Bytes rgb15 = {0x7C, 0x00, 0, 0, 0x00, 0x1F, 0, 0};         // red; blue (one per row)
    const Bytes rgb32 = {0, 255, 0, 0, 0, 0, 0, 255};                 // reserved byte, R, G, B
    const Bytes argb = {255, 255, 0, 0, 128, 0, 0, 128, 0, 0, 0, 0};  // premultiplied
    const struct {
        const char* name;
        std::vector<Bytes> tags;
        int width;
        int height;
        int tolerance;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"DefineBitsJPEG2",
         {Tag(TagCode::DefineBitsJpeg2, WithId(1, jpeg))},
         16,
         8,
         24,
         {{2, 2, kRed}, {13, 5, kBlue}}},
        {"DefineBitsJPEG2 with the old extra header",
         {Tag(TagCode::DefineBitsJpeg2, WithId(1, oldHeader))},
         16,
         8,
         24,
         {{2, 2, kRed}, {13, 5, kBlue}}},
        {"DefineBits with JPEGTables",
         {Tag(TagCode::JpegTables, tables), Tag(TagCode::DefineBits, WithId(1, image))},
         16,
         8,
         24,
         {{2, 2, kRed}, {13, 5, kBlue}}},
        {"DefineBitsJPEG2 holding a PNG",
         {Tag(TagCode::DefineBitsJpeg2, WithId(1, png))},
         16,
         8,
         0,
         {{0, 0, kRed}, {15, 7, kBlue}}},
        {"DefineBitsJPEG2 holding a GIF",
         {Tag(TagCode::DefineBitsJpeg2, WithId(1, TwoPixelGif()))},
         2,
         1,
         0,
         {{0, 0, qRgb(0, 0, 0)}, {1, 0, kWhite}}},
        {"DefineBitsJPEG3 with an alpha plane",
         {DefineBitsJpegWithAlpha(3, 1, jpeg, HalfAlpha())},
         16,
         8,
         24,
         {{2, 2, kWhite}, {13, 5, kBlue}}},
        {"DefineBitsJPEG4 with an alpha plane",
         {DefineBitsJpegWithAlpha(4, 1, jpeg, HalfAlpha())},
         16,
         8,
         24,
         {{2, 2, kWhite}, {13, 5, kBlue}}},
        {"DefineBitsJPEG3 holding a PNG keeps the PNG's alpha",
         {DefineBitsJpegWithAlpha(3, 1, png, {})},
         16,
         8,
         0,
         {{2, 2, kRed}, {13, 5, kBlue}}},
        {"DefineBitsLossless colour-mapped",
         {DefineBitsLossless(1, 1, 3, 3, 2, 3, mapped)},
         3,
         2,
         0,
         {{0, 0, kRed}, {1, 0, kBlue}, {2, 0, kWhite}, {0, 1, kWhite}, {2, 1, kRed}}},
        {"DefineBitsLossless 15-bit",
         {DefineBitsLossless(1, 1, 4, 1, 2, 0, rgb15)},
         1,
         2,
         0,
         {{0, 0, kRed}, {0, 1, kBlue}}},
        {"DefineBitsLossless 24-bit",
         {DefineBitsLossless(1, 1, 5, 2, 1, 0, rgb32)},
         2,
         1,
         0,
         {{0, 0, kRed}, {1, 0, kBlue}}},
        {"DefineBitsLossless2 colour-mapped",
         {DefineBitsLossless(2, 1, 3, 3, 1, 3, mapped2)},
         3,
         1,
         1,
         {{0, 0, kRed}, {1, 0, qRgb(127, 127, 255)}, {2, 0, kWhite}}},
        {"DefineBitsLossless2 32-bit",
         {DefineBitsLossless(2, 1, 5, 3, 1, 0, argb)},
         3,
         1,
         1,
         {{0, 0, kRed}, {1, 0, qRgb(127, 127, 255)}, {2, 0, kWhite}}},
    };
    for (const auto& c : cases) {
        Bytes tags;
        for (const Bytes& tag : c.tags) {
            tags.insert(tags.end(), tag.begin(), tag.end());
        }
        const SwfReadResult read = ReadSwf(FilledWith(tags, c.width, c.height));
        ASSERT_TRUE(read.Ok()) << c.name << ": " << read.error.message;
        ASSERT_EQ(read.movie->bitmaps.count(1), 1u) << c.name;
        const QImage drawn = Draw(FilledWith(tags, c.width, c.height));
        for (const Pixel& p : c.pixels) {
            EXPECT_TRUE(Near(drawn, p, c.tolerance)) << c.name;
        }
        EXPECT_TRUE(Near(drawn, {c.width, c.height, kWhite}, 0)) << c.name << ": outside";
    }
}

// A 2 x 2 bitmap: red, blue / blue, white.
Bytes Checker() {
    return DefineBitsLossless(1, 1, 5, 2, 2, 0,
                              {0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255});
}

// A 2 x 1 bitmap: red, blue.
Bytes RedBlue() {
    return DefineBitsLossless(1, 1, 5, 2, 1, 0, {0, 255, 0, 0, 0, 0, 0, 255});
}

TEST(Bitmaps, FillsRepeatOrStretchTheirEdgesAndSmoothOnlyWhenAsked) {
    // Magnified four times, pixel centres fall at 1/8, 3/8, 5/8 and 7/8 of a bitmap pixel:
    // smoothing mixes the nearest two by 5/8 and 3/8.
    const QRgb redMostly = qRgb(159, 0, 96);
    const QRgb blueMostly = qRgb(96, 0, 159);
    const struct {
        const char* name;
        Bytes bitmap;
        std::uint8_t fill;
        int twipsPerPixel;
        RenderQuality quality;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"repeating",
         Checker(),
         kRepeat,
         20,
         RenderQuality::High,
         {{2, 0, kRed}, {3, 0, kBlue}, {3, 3, kWhite}, {2, 3, kBlue}}},
        {"clipped: edge pixels stretched",
         Checker(),
         kClipped,
         20,
         RenderQuality::High,
         {{1, 0, kBlue}, {3, 0, kBlue}, {3, 3, kWhite}, {0, 3, kBlue}, {0, 0, kRed}}},
        {"unsmoothed, magnified",
         RedBlue(),
         kClipped,
         80,
         RenderQuality::High,
         {{3, 1, kRed}, {4, 1, kBlue}}},
        {"smoothed, magnified",
         RedBlue(),
         kClippedSmoothed,
         80,
         RenderQuality::High,
         {{0, 1, kRed}, {3, 1, redMostly}, {4, 1, blueMostly}, {7, 1, kBlue}}},
        {"smoothed, repeating: each edge mixes with the other",
         RedBlue(),
         kRepeatSmoothed,
         80,
         RenderQuality::High,
         {{0, 1, redMostly}, {7, 1, blueMostly}}},
        {"smoothed at low quality",
         RedBlue(),
         kClippedSmoothed,
         80,
         RenderQuality::Low,
         {{3, 1, kRed}, {4, 1, kBlue}}},
    };
    for (const auto& c : cases) {
        const QImage drawn =
            Draw(FilledWith(c.bitmap, 2, 2, c.fill, c.twipsPerPixel, 80 * 2), c.quality);
        for (const Pixel& p : c.pixels) {
            EXPECT_TRUE(Near(drawn, p, 2)) << c.name;
        }
    }
}

TEST(Bitmaps, ABitmapPlacedByItselfIsDrawnFromItsCornerAtOnePixelToTwentyTwips) {
    const QImage drawn =
        Draw(Movie(kStage, {Checker(), PlaceObject2(1, 1, 100, 40), ShowFrame(), End()}));
    EXPECT_TRUE(Near(drawn, {5, 2, kRed}, 0));
    EXPECT_TRUE(Near(drawn, {6, 3, kWhite}, 0));
    EXPECT_TRUE(Near(drawn, {4, 2, kWhite}, 0));
    EXPECT_TRUE(Near(drawn, {7, 2, kWhite}, 0));
}

TEST(Bitmaps, ASmoothedBitmapDrawnSmallerShowsTheAverageOfWhatEachPixelCovers) {
    // A 10 x 10 checker of red and blue pixels drawn in 4 x 4 pixels: each device pixel spans
    // two and a half bitmap pixels and is drawn from the halved bitmap, where the checker is
    // already even purple, not from two or three pixels of the full one.
    Bytes checker;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool red = (x + y) % 2 == 0;
            checker.insert(checker.end(),
                           {0, std::uint8_t(red ? 255 : 0), 0, std::uint8_t(red ? 0 : 255)});
        }
    }
    const QImage drawn = Draw(
        FilledWith(DefineBitsLossless(1, 1, 5, 10, 10, 0, checker), 10, 10, kClippedSmoothed, 8),
        RenderQuality::High);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_TRUE(Near(drawn, {x, y, qRgb(128, 0, 128)}, 2));
        }
    }
}

TEST(Bitmaps, ASmoothedBitmapDrawnSmallerShowsOnePixelOfTheHalvingNearItsSize) {
    // A row of ten pixels drawn in four, stretched down: each device pixel spans two and a
    // half bitmap pixels, and the centres of the first and third fall in pixels 0 and 3 of the
    // halving, which average pixels 0-1 and 6-7 of the row; no neighbour is mixed in.
    // Unsmoothed, they show the row's own pixels 1 and 6.
    const QRgb purple = qRgb(128, 0, 128);
    Bytes row;
    for (const QRgb pixel :
         {kRed, kBlue, kWhite, kWhite, kWhite, kWhite, kBlue, kRed, kWhite, kWhite}) {
        row.insert(row.end(), {0, std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)),
                               std::uint8_t(qBlue(pixel))});
    }
    const struct {
        std::uint8_t fill;
        QRgb first;
        QRgb third;
    } cases[] = {{kClippedSmoothed, purple, purple}, {kClipped, kBlue, kBlue}};
    for (const auto& c : cases) {
        const QImage drawn =
            Draw(FilledWith(DefineBitsLossless(1, 1, 5, 10, 1, 0, row), 10, 1, c.fill, 8, 80),
                 RenderQuality::High);
        EXPECT_TRUE(Near(drawn, {0, 0, c.first}, 2)) << int(c.fill);
        EXPECT_TRUE(Near(drawn, {2, 0, c.third}, 2)) << int(c.fill);
    }
}

TEST(Bitmaps, ATurnedBitmapShowsThePixelHalfABitmapPixelInsideEachBoxCorner) {
    // A 4 x 4 bitmap turned 45 degrees at one pixel to 20 twips, its corner at (4, 0). Each
    // device pixel covers a box 1.41 bitmap pixels wide in bitmap space; the centres of
    // pixels (4, 2) and (3, 2) lie in bitmap pixels (2, 1) and (1, 2), but half a bitmap
    // pixel inside their boxes' corners both find bitmap pixel (1, 1).
    Bytes pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels.insert(pixels.end(), {0, std::uint8_t(60 * x), std::uint8_t(60 * y), 200});
        }
    }
    const double side = swf::kTwipsPerPixel / std::sqrt(2.0);
    const QImage drawn =
        Draw(Movie(kStage,
                   {DefineBitsLossless(1, 1, 5, 4, 4, 0, pixels),
                    BitmapShape(2, {0, 160, 0, 160}, 1, kClipped, {side, side, -side, side, 80, 0}),
                    PlaceObject2(1, 2), ShowFrame(), End()}),
             RenderQuality::High);
    EXPECT_TRUE(Near(drawn, {4, 2, qRgb(60, 60, 200)}, 0));
    EXPECT_TRUE(Near(drawn, {3, 2, qRgb(60, 60, 200)}, 0));
}

TEST(Bitmaps, AShapeFilledWithABitmapIsPlacedOnWholePixels) {
    // Placed 0.45 pixels right of and below the corner, it is drawn from the corner: no edge
    // pixel half covered, no bitmap pixel mixed with its neighbour.
    const QImage drawn =
        Draw(Movie(kStage, {RedBlue(), BitmapShape(2, {0, 40, 0, 40}, 1, kClippedSmoothed),
                            PlaceObject2(1, 2, 9, 9), ShowFrame(), End()}),
             RenderQuality::High);
    EXPECT_TRUE(Near(drawn, {0, 0, kRed}, 0));
    EXPECT_TRUE(Near(drawn, {1, 1, kBlue}, 0));
    EXPECT_TRUE(Near(drawn, {2, 0, kWhite}, 0));
    EXPECT_TRUE(Near(drawn, {0, 2, kWhite}, 0));
}

// Sizes are checked before anything is allocated: a bitmap beyond the limits is left out and
// the rest of the movie still plays.
TEST(Bitmaps, BitmapsBeyondTheLimitsAreLeftOut) {
    Bytes hugeJpeg = Encoded("JPG");
    for (std::size_t i = 2; i + 8 < hugeJpeg.size(); ++i) {
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {  // SOF0: height, width
            hugeJpeg[i + 5] = 0x75;
            hugeJpeg[i + 7] = 0x75;
            break;
        }
    }
    const struct {
        const char* name;
        Bytes tag;
    } cases[] = {
        {"wider than 8191", DefineBitsLossless(1, 1, 5, 8192, 1, 0, Bytes(4 * 8192, 0))},
        {"more than 2^24 pixels", DefineBitsLossless(1, 1, 5, 8000, 8000, 0, Bytes(64, 0))},
        {"JPEG declaring 30000 x 30000", Tag(TagCode::DefineBitsJpeg2, WithId(1, hugeJpeg))},
        {"not an image", Tag(TagCode::DefineBitsJpeg2, WithId(1, {1, 2, 3, 4, 5, 6, 7, 8}))},
        {"unknown lossless format", DefineBitsLossless(1, 1, 7, 2, 2, 0, Bytes(16, 0))},
        {"pixels missing", Tag(TagCode::DefineBitsLossless, {1, 0, 5, 2, 0, 2, 0})},
    };
    for (const auto& c : cases) {
        const QImage drawn =
            Draw(Movie(kStage, {c.tag, BitmapShape(2, {0, 200, 0, 200}, 1, kClipped),
                                RectangleShape(3, {200, 400, 0, 200}, 0x00FF00FF),
                                PlaceObject2(1, 2), PlaceObject2(2, 3), ShowFrame(), End()}));
        EXPECT_TRUE(Near(drawn, {2, 2, kWhite}, 0)) << c.name;
        EXPECT_TRUE(Near(drawn, {12, 2, qRgb(0, 255, 0)}, 0)) << c.name;
    }
}

TEST(Bitmaps, DecodedBitmapsOfOneMovieShareOneBudget) {
    swf::Bitmap bitmap;
    bitmap.kind = swf::Bitmap::Kind::Lossless;
    bitmap.width = 4;
    bitmap.height = 4;
    bitmap.data = Zlib(Bytes(64, 0xFF));
    BitmapBudget budget;
    budget.bytes = swf::kMaxBitmapBytes - 63;
    EXPECT_TRUE(DecodeBitmap(bitmap, budget).isNull());
    budget.bytes = swf::kMaxBitmapBytes - 64;
    EXPECT_FALSE(DecodeBitmap(bitmap, budget).isNull());
    EXPECT_EQ(budget.bytes, swf::kMaxBitmapBytes);
}

TEST(JpegStream, JoinsTablesAndImageAndDropsStrayMarkers) {
    const Bytes soi = {0xFF, 0xD8};
    const Bytes eoi = {0xFF, 0xD9};
    const Bytes dqt = {0xFF, 0xDB, 0x00, 0x03, 0x07};
    const Bytes sof = {0xFF, 0xC0, 0x00, 0x02};
    const Bytes sos = {0xFF, 0xDA, 0x00, 0x02, 0x11, 0xFF, 0x00, 0xFF, 0xD9};  // scan, EOI
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) {
            out.insert(out.end(), p.begin(), p.end());
        }
        return out;
    };
    const Bytes whole = join({soi, dqt, sof, sos});
    const struct {
        const char* name;
        Bytes tables;
        Bytes image;
        Bytes expected;
    } cases[] = {
        {"a whole stream", {}, whole, whole},
        {"the old extra header", {}, join({eoi, soi, soi, dqt, sof, sos}), whole},
        {"tables apart", join({soi, dqt, eoi}), join({soi, sof, sos}), whole},
        {"an empty tables tag", {}, join({soi, sof, sos}), join({soi, sof, sos})},
        {"fill bytes before a marker", {}, join({soi, {0xFF}, dqt, sof, sos}), whole},
        {"a segment cut short",
         {},
         {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x09, 0x01},
         {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x09, 0x01}},
        {"not JPEG at all", {}, {1, 2, 3}, {0xFF, 0xD8, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinJpegStream(c.tables, c.image.data(), c.image.size()), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace stage
