/*
 * Writes SWF tags and whole movies as byte vectors for tests. The tag builders fill a BitWriter
 * with a body, field by field in the order the format lays down, and pass it to Tag; Movie strings
 * finished tags together behind the file header. Compressed and LzmaCompressed take such a movie
 * and repack all but its first eight bytes. Arguments are written as given, and the closing End
 * tag is up to the caller.
 */
#include "tests/stage/HandMadeSwf.h"

#include <lzma.h>
#include <zlib.h>

#include <cmath>

#include "movies/BitWriter.h"
#include "movies/Path.h"
#include "movies/Shape.h"
#include "movies/SwfRecords.h"
#include "movies/TagWriter.h"

namespace stage {

using movies::BitWriter;

Bytes Tag(swf::TagCode code, const Bytes& body) {
    BitWriter out;
    movies::WriteTag(out, code, body);
    return out.Bytes();
}

Bytes Movie(const swf::Rect& stage, const std::vector<Bytes>& tags, double frameRate,
            std::uint8_t version) {
    BitWriter body;
    movies::WriteRect(body, stage);
    // The rate is 8.8 fixed point: 24 becomes 6144. The frame count after it is 1 however many
    // ShowFrame tags follow.
    body.WriteU16(static_cast<std::uint16_t>(std::lround(frameRate * 256)));
    body.WriteU16(1);
    for (const Bytes& tag : tags) {
        body.WriteBytes(tag);
    }
    BitWriter out;
    out.WriteBytes({'F', 'W', 'S', version});
    // The length field covers the whole file, so the eight bytes up to and including it are added.
    out.WriteU32(static_cast<std::uint32_t>(8 + body.Bytes().size()));
    out.WriteBytes(body.Bytes());
    return out.Bytes();
}

// The movie must have its eight header bytes, since size() - 8 is unsigned and would wrap. Only
// the signature's first letter changes; the length field goes on giving the uncompressed size.
Bytes Compressed(const Bytes& movie) {
    uLongf size = compressBound(static_cast<uLong>(movie.size() - 8));
    Bytes packed(size);
    compress(packed.data(), &size, movie.data() + 8, static_cast<uLong>(movie.size() - 8));
    packed.resize(size);
    BitWriter out;
    out.WriteBytes({'C', movie[1], movie[2], movie[3], movie[4], movie[5], movie[6], movie[7]});
    out.WriteBytes(packed);
    return out.Bytes();
}

Bytes LzmaCompressed(const Bytes& movie) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.dict_size = 1 << 16;
    // The list holds a pointer to options, which must therefore live until the properties are
    // encoded below.
    const lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) {
        return {};
    }
    Bytes packed(movie.size() * 2 + 64);
    stream.next_in = movie.data() + 8;
    stream.avail_in = movie.size() - 8;
    stream.next_out = packed.data();
    stream.avail_out = packed.size();
    // Anything but LZMA_OK ends the loop, in the normal case LZMA_STREAM_END.
    while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {
    }
    packed.resize(stream.total_out);
    lzma_end(&stream);
    std::uint32_t propertiesSize = 0;
    Bytes properties(5);
    if (lzma_properties_size(&propertiesSize, &filters[0]) != LZMA_OK || propertiesSize != 5 ||
        lzma_properties_encode(&filters[0], properties.data()) != LZMA_OK) {
        return {};
    }
    BitWriter out;
    out.WriteBytes({'Z', movie[1], movie[2], movie[3], movie[4], movie[5], movie[6], movie[7]});
    // A raw stream has no header of its own, so length and properties go in front by hand. The
    // length leaves out the five properties bytes.
    out.WriteU32(static_cast<std::uint32_t>(packed.size()));
    out.WriteBytes(properties);
    out.WriteBytes(packed);
    return out.Bytes();
}

Bytes RectangleShape(std::uint16_t id, const swf::Rect& r, std::uint32_t rgba) {
    // Each cast keeps the low eight bits: 0x80402080 gives red 0x80, green 0x40, blue 0x20 and
    // alpha 0x80.
    const swf::Rgba color{std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16),
                          std::uint8_t(rgba >> 8), std::uint8_t(rgba)};
    movies::Shape shape;
    shape.Fill(movies::Path().Rectangle(r.xMin, r.yMin, r.xMax - r.xMin, r.yMax - r.yMin),
               movies::FillStyle::Solid(color));
    return Tag(shape.TagCode(), shape.TagBody(id));
}

Bytes BitmapShape(std::uint16_t id, const swf::Rect& r, std::uint16_t bitmapId,
                  std::uint8_t fillType, std::int32_t twipsPerPixel) {
    // A list of six values cannot become an integer, so this calls the Matrix overload, not
    // itself. At 20 twips per pixel the bitmap's pixel (3, 0) starts 60 twips right of xMin.
    return BitmapShape(
        id, r, bitmapId, fillType,
        {double(twipsPerPixel), 0, 0, double(twipsPerPixel), double(r.xMin), double(r.yMin)});
}

Bytes BitmapShape(std::uint16_t id, const swf::Rect& r, std::uint16_t bitmapId,
                  std::uint8_t fillType, const swf::Matrix& bitmapToShape) {
    BitWriter out;
    out.WriteU16(id);
    movies::WriteRect(out, r);
    out.WriteU8(1);
    out.WriteU8(fillType);
    out.WriteU16(bitmapId);
    movies::WriteMatrix(out, bitmapToShape);
    out.WriteU8(0);  // no line styles
    // One bit for a fill index and none for a line index, which has to match the single bit
    // WriteRectangleEdges writes for the fill.
    out.WriteUB(4, 1);
    out.WriteUB(4, 0);
    WriteRectangleEdges(out, r, true);
    return Tag(swf::TagCode::DefineShape3, out.Bytes());
}

void WriteRectangleEdges(BitWriter& out, const swf::Rect& r, bool withFill) {
    out.WriteUB(6, withFill ? 0b000101 : 0b000001);
    out.WriteUB(5, 20);
    out.WriteSB(20, r.xMin);
    out.WriteSB(20, r.yMin);
    if (withFill) {
        out.WriteUB(1, 1);
    }
    // The four steps add up to zero and so close the outline: a width of 2000 gives dx 2000, 0,
    // -2000, 0. A side must fit 16 signed bits, at most 32767 twips.
    const std::int32_t dx[4] = {r.xMax - r.xMin, 0, r.xMin - r.xMax, 0};
    const std::int32_t dy[4] = {0, r.yMax - r.yMin, 0, r.yMin - r.yMax};
    for (int i = 0; i < 4; ++i) {
        out.WriteUB(2, 0b11);
        // The field holds the bit count less two.
        out.WriteUB(4, 14);  // 16 bits
        out.WriteUB(1, 1);
        out.WriteSB(16, dx[i]);
        out.WriteSB(16, dy[i]);
    }
    out.WriteUB(6, 0);  // end of shape
}

Bytes Zlib(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes packed(size);
    compress(packed.data(), &size, data.data(), static_cast<uLong>(data.size()));
    packed.resize(size);
    return packed;
}

Bytes DefineBitsLossless(int version, std::uint16_t id, std::uint8_t format, std::uint16_t width,
                         std::uint16_t height, int tableEntries, const Bytes& tableAndPixels) {
    BitWriter out;
    out.WriteU16(id);
    out.WriteU8(format);
    out.WriteU16(width);
    out.WriteU16(height);
    if (format == 3) {
        // The byte holds the count less one, so 256 entries are written as 255.
        out.WriteU8(static_cast<std::uint8_t>(tableEntries - 1));
    }
    out.WriteBytes(Zlib(tableAndPixels));
    return Tag(version == 1 ? swf::TagCode::DefineBitsLossless : swf::TagCode::DefineBitsLossless2,
               out.Bytes());
}

Bytes PlaceObject2(std::uint16_t depth, std::uint16_t characterId, std::int32_t tx, std::int32_t ty,
                   std::uint16_t clipDepth) {
    BitWriter out;
    // Flags for a character (0x02), a matrix (0x04) and a clip depth (0x40). They must agree with
    // the fields written below, or a reader would take the bytes for the wrong ones.
    out.WriteU8(static_cast<std::uint8_t>(0x02 | 0x04 | (clipDepth != 0 ? 0x40 : 0)));
    out.WriteU16(depth);
    out.WriteU16(characterId);
    movies::WriteMatrix(out, swf::Matrix::Translate(tx, ty));
    if (clipDepth != 0) {
        out.WriteU16(clipDepth);
    }
    return Tag(swf::TagCode::PlaceObject2, out.Bytes());
}

Bytes RemoveObject2(std::uint16_t depth) {
    BitWriter out;
    out.WriteU16(depth);
    return Tag(swf::TagCode::RemoveObject2, out.Bytes());
}

Bytes ShowFrame() {
    return Tag(swf::TagCode::ShowFrame, {});
}

Bytes End() {
    return Tag(swf::TagCode::End, {});
}

Bytes SetBackgroundColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Tag(swf::TagCode::SetBackgroundColor, {r, g, b});
}

// The sprite's tags form a list of their own, so they need their own End; the frame count is 1
// whatever they hold.
Bytes DefineSprite(std::uint16_t id, const std::vector<Bytes>& tags) {
    BitWriter out;
    out.WriteU16(id);
    out.WriteU16(1);
    for (const Bytes& tag : tags) {
        out.WriteBytes(tag);
    }
    return Tag(swf::TagCode::DefineSprite, out.Bytes());
}

}  // namespace stage
