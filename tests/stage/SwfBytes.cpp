/*
 * Builds SWF tags and whole movies in memory. Bit fields are packed from the high bit down, while
 * whole bytes and little-endian words start on a fresh byte. The tag makers fill a BitWriter and
 * pass its bytes to Tag for the header; Movie then joins finished tags behind a file header. The
 * two compressors take such a finished movie and repack what follows its first eight bytes.
 */
#include "tests/stage/SwfBytes.h"

#include <lzma.h>
#include <zlib.h>

// Writes the low `bits` bits of value and drops the rest, which lets Sb pass negative numbers in
// two's complement. Ub(1, 4) then Ub(0, 4) gives the byte 0x10. bits may be at most 32, as a wider
// shift is undefined.
void BitWriter::Ub(std::uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        if (used_ == 0) {
            bytes_.push_back(0);
        }
        if ((value >> i) & 1u) {
            bytes_.back() |= static_cast<std::uint8_t>(0x80u >> used_);
        }
        used_ = (used_ + 1) % 8;
    }
}

void BitWriter::Align() {
    // New bytes start at zero, so the skipped bits are already zero padding; the next write opens
    // a new byte.
    used_ = 0;
}

void BitWriter::U8(std::uint8_t value) {
    Align();
    bytes_.push_back(value);
}

void BitWriter::U16(std::uint16_t value) {
    U8(value & 0xFF);
    U8(value >> 8);
}

void BitWriter::U32(std::uint32_t value) {
    U16(value & 0xFFFF);
    U16(value >> 16);
}

void BitWriter::Append(const Bytes& more) {
    Align();
    bytes_.insert(bytes_.end(), more.begin(), more.end());
}

// The reference is to the writer's own buffer, so later writes change what it shows.
const Bytes& BitWriter::Data() {
    Align();
    return bytes_;
}

void WriteRect(BitWriter& out, const TestRect& rect, int bits) {
    // The width goes first, as a reader needs it to split the four fields. At 16 bits the
    // rectangle takes 5 + 64 bits, padded to 9 bytes, and holds -32768 to 32767.
    out.Ub(static_cast<std::uint32_t>(bits), 5);
    out.Sb(rect.xMin, bits);
    out.Sb(rect.xMax, bits);
    out.Sb(rect.yMin, bits);
    out.Sb(rect.yMax, bits);
    out.Align();
}

Bytes Tag(std::uint16_t code, const Bytes& body) {
    BitWriter out;
    // The code sits above a six-bit length, and 0x3F there means a 32-bit length follows, so a
    // 63-byte body already needs the long form. ShowFrame, code 1 and no body, comes out as 40 00.
    if (body.size() < 0x3F) {
        out.U16(static_cast<std::uint16_t>(code << 6 | body.size()));
    } else {
        out.U16(static_cast<std::uint16_t>(code << 6 | 0x3F));
        out.U32(static_cast<std::uint32_t>(body.size()));
    }
    out.Append(body);
    return out.Data();
}

Bytes Movie(const TestRect& stage, const std::vector<Bytes>& tags, std::uint8_t version) {
    BitWriter body;
    WriteRect(body, stage);
    // The rate is 8.8 fixed point: 24 in the high byte, no fraction.
    body.U16(24 << 8);
    // The frame count is 1 however many ShowFrame tags are passed; End has to be among the tags,
    // as none is added.
    body.U16(1);
    for (const Bytes& tag : tags) {
        body.Append(tag);
    }
    BitWriter out;
    out.Append({'F', 'W', 'S', version});
    // The length counts the signature, version and length field too, hence the 8.
    out.U32(static_cast<std::uint32_t>(8 + body.Data().size()));
    out.Append(body.Data());
    return out.Data();
}

// The movie must have its 8-byte header. Only the first letter of it changes: the length stays
// that of the unpacked movie.
Bytes Compressed(const Bytes& movie) {
    uLongf size = compressBound(static_cast<uLong>(movie.size() - 8));
    Bytes packed(size);
    compress(packed.data(), &size, movie.data() + 8, static_cast<uLong>(movie.size() - 8));
    packed.resize(size);
    BitWriter out;
    out.Append({'C', movie[1], movie[2], movie[3], movie[4], movie[5], movie[6], movie[7]});
    out.Append(packed);
    return out.Data();
}

Bytes LzmaCompressed(const Bytes& movie) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.dict_size = 1 << 16;
    // LZMA1 as a raw stream carries no header of its own, so its properties are written separately
    // below; the second entry ends the filter list.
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
    // All input is there from the start, so the loop ends when the encoder reports the stream's
    // end or an error.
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
    out.Append({'Z', movie[1], movie[2], movie[3], movie[4], movie[5], movie[6], movie[7]});
    // This length leaves out the five properties bytes.
    out.U32(static_cast<std::uint32_t>(packed.size()));
    out.Append(properties);
    out.Append(packed);
    return out.Data();
}

Bytes RectangleShape(std::uint16_t id, const TestRect& r, std::uint32_t rgba) {
    BitWriter out;
    out.U16(id);
    WriteRect(out, r);
    out.U8(1);  // one fill style: solid RGBA
    out.U8(0x00);
    out.U8(rgba >> 24);
    out.U8((rgba >> 16) & 0xFF);
    out.U8((rgba >> 8) & 0xFF);
    out.U8(rgba & 0xFF);
    out.U8(0);  // no line styles
    // Style indexes take one bit for fills and none for lines, enough for a single fill.
    out.Ub(1, 4);
    out.Ub(0, 4);
    // Move to the top-left corner with fill 1, then four general straight edges clockwise.
    out.Ub(0b000101, 6);
    out.Ub(20, 5);
    out.Sb(r.xMin, 20);
    out.Sb(r.yMin, 20);
    // The flags above announced fill 1, so its one-bit index follows the move.
    out.Ub(1, 1);
    // The deltas add up to zero, which closes the outline: a 2000 square gives (2000, 0), (0,
    // 2000), (-2000, 0), (0, -2000). Each side must fit in 16 signed bits.
    const std::int32_t dx[4] = {r.xMax - r.xMin, 0, r.xMin - r.xMax, 0};
    const std::int32_t dy[4] = {0, r.yMax - r.yMin, 0, r.yMin - r.yMax};
    for (int i = 0; i < 4; ++i) {
        out.Ub(0b11, 2);
        out.Ub(14, 4);  // 16 bits
        out.Ub(1, 1);
        out.Sb(dx[i], 16);
        out.Sb(dy[i], 16);
    }
    out.Ub(0, 6);  // end of shape
    return Tag(32, out.Data());
}

Bytes PlaceObject2(std::uint16_t depth, std::uint16_t characterId, std::int32_t tx, std::int32_t ty,
                   std::uint16_t clipDepth) {
    BitWriter out;
    // The flags announce a character, a matrix and, if clipDepth is not 0, a clip depth; the
    // fields must follow in that order.
    out.U8(static_cast<std::uint8_t>(0x02 | 0x04 | (clipDepth != 0 ? 0x40 : 0)));
    out.U16(depth);
    out.U16(characterId);
    out.Ub(0, 1);  // no scale
    out.Ub(0, 1);  // no rotation
    out.Ub(20, 5);
    out.Sb(tx, 20);
    out.Sb(ty, 20);
    out.Align();
    if (clipDepth != 0) {
        out.U16(clipDepth);
    }
    return Tag(26, out.Data());
}

Bytes RemoveObject2(std::uint16_t depth) {
    BitWriter out;
    out.U16(depth);
    return Tag(28, out.Data());
}

Bytes ShowFrame() {
    return Tag(1, {});
}

Bytes End() {
    return Tag(0, {});
}

Bytes SetBackgroundColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Tag(9, {r, g, b});
}

// As in Movie, the frame count is fixed at 1 and the caller supplies the closing End.
Bytes DefineSprite(std::uint16_t id, const std::vector<Bytes>& tags) {
    BitWriter out;
    out.U16(id);
    out.U16(1);
    for (const Bytes& tag : tags) {
        out.Append(tag);
    }
    return Tag(39, out.Data());
}
