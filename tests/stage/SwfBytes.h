#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Hand-made SWF bytes for tests: a bit writer and the few tags the tests need.

using Bytes = std::vector<std::uint8_t>;

class BitWriter {
public:
    void Ub(std::uint32_t value, int bits);
    void Sb(std::int32_t value, int bits) { Ub(static_cast<std::uint32_t>(value), bits); }
    void U8(std::uint8_t value);
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void Align();
    void Append(const Bytes& more);
    const Bytes& Data();

private:
    Bytes bytes_;
    int used_ = 0;  // bits used in the last byte
};

struct TestRect {
    std::int32_t xMin, xMax, yMin, yMax;
};

void WriteRect(BitWriter& out, const TestRect& rect, int bits = 16);
Bytes Tag(std::uint16_t code, const Bytes& body);
// An uncompressed movie: header with the stage, 24 fps, then the tags.
Bytes Movie(const TestRect& stage, const std::vector<Bytes>& tags, std::uint8_t version = 10);
Bytes Compressed(const Bytes& uncompressedMovie);
// ZWS: compressed length, five LZMA properties bytes, raw LZMA stream.
Bytes LzmaCompressed(const Bytes& uncompressedMovie);

// DefineShape3 of one rectangle filled with a solid colour (fill 1 on the right of its edges).
Bytes RectangleShape(std::uint16_t id, const TestRect& rect, std::uint32_t rgba);
Bytes PlaceObject2(std::uint16_t depth, std::uint16_t characterId, std::int32_t tx = 0,
                   std::int32_t ty = 0, std::uint16_t clipDepth = 0);
Bytes RemoveObject2(std::uint16_t depth);
Bytes ShowFrame();
Bytes End();
Bytes SetBackgroundColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
Bytes DefineSprite(std::uint16_t id, const std::vector<Bytes>& tags);
