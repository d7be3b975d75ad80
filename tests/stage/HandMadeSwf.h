#pragma once

#include <cstdint>
#include <vector>

#include "movies/BitWriter.h"
#include "swf/Records.h"
#include "swf/TagCode.h"

// Movies put together tag by tag for the stage's tests, including files no writer of ours
// makes (unknown tags, sprites inside themselves), from the writer's own records.
namespace stage {

using Bytes = std::vector<std::uint8_t>;

Bytes Tag(swf::TagCode code, const Bytes& body);
// An uncompressed movie: header with the stage and frame rate, then the tags.
Bytes Movie(const swf::Rect& stage, const std::vector<Bytes>& tags, double frameRate = 24,
            std::uint8_t version = 10);
Bytes Compressed(const Bytes& uncompressedMovie);
// ZWS: compressed length, five LZMA properties bytes, raw LZMA stream.
Bytes LzmaCompressed(const Bytes& uncompressedMovie);

// DefineShape3 of one rectangle filled with a solid colour given as 0xRRGGBBAA.
Bytes RectangleShape(std::uint16_t id, const swf::Rect& rect, std::uint32_t rgba);
// DefineShape3 of one rectangle filled with a bitmap (fill type 0x40..0x43), the bitmap's
// pixels twipsPerPixel wide from the rectangle's top-left corner, or placed by bitmapToShape.
Bytes BitmapShape(std::uint16_t id, const swf::Rect& rect, std::uint16_t bitmapId,
                  std::uint8_t fillType, std::int32_t twipsPerPixel = 20);
Bytes BitmapShape(std::uint16_t id, const swf::Rect& rect, std::uint16_t bitmapId,
                  std::uint8_t fillType, const swf::Matrix& bitmapToShape);
// A rectangle's edges in a shape's bit stream: a style change that moves to its top-left
// corner (taking fill style 1, in one fill bit, when withFill), four straight edges
// clockwise, the end record.
void WriteRectangleEdges(movies::BitWriter& out, const swf::Rect& rect, bool withFill);
Bytes Zlib(const Bytes& data);
// DefineBitsLossless (version 1) or DefineBitsLossless2 (2); tableAndPixels are compressed
// here, tableEntries counts the colour table of format 3.
Bytes DefineBitsLossless(int version, std::uint16_t id, std::uint8_t format, std::uint16_t width,
                         std::uint16_t height, int tableEntries, const Bytes& tableAndPixels);
Bytes PlaceObject2(std::uint16_t depth, std::uint16_t characterId, std::int32_t tx = 0,
                   std::int32_t ty = 0, std::uint16_t clipDepth = 0);
Bytes RemoveObject2(std::uint16_t depth);
Bytes ShowFrame();
Bytes End();
Bytes SetBackgroundColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
Bytes DefineSprite(std::uint16_t id, const std::vector<Bytes>& tags);

}  // namespace stage
