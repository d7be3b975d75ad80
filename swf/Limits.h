#pragma once

#include <cstddef>

namespace swf {

// Field widths the format sets.
inline constexpr int kMaxEdgeBits = 17;                // an edge record's deltas: 4-bit width + 2
inline constexpr std::size_t kMaxGradientStops = 8;    // DefineShape1..3
inline constexpr std::size_t kMaxGradientStops4 = 15;  // DefineShape4: a 4-bit count

// Bounds on what one input may make a reader and player allocate or do.
inline constexpr std::size_t kMaxUncompressedLength = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxShapeRecords = std::size_t{1} << 21;  // whole movie
inline constexpr std::size_t kMaxStyles = std::size_t{1} << 18;        // whole movie
inline constexpr std::size_t kMaxControlTags = std::size_t{1} << 20;   // whole movie
inline constexpr std::size_t kMaxFrames = std::size_t{1} << 20;        // all timelines
inline constexpr std::size_t kMaxTextGlyphs = std::size_t{1} << 20;    // whole movie
inline constexpr std::size_t kMaxActions = std::size_t{1} << 20;       // whole movie
inline constexpr std::size_t kMaxFilters = std::size_t{1} << 16;       // whole movie
inline constexpr int kMaxBitmapSide = 8191;                            // pixels, as in Flash
inline constexpr std::size_t kMaxBitmapPixels = 16777215;              // one bitmap, as in Flash
inline constexpr std::size_t kMaxBitmapBytes = 128u * 1024u * 1024u;   // decoded, whole movie
inline constexpr int kMaxSpriteNesting = 16;                           // sprites inside sprites
inline constexpr std::size_t kMaxDisplayObjects = 10000;  // live objects in the whole tree
// The bytes a read movie's frames and control tags may hold: a few for each byte of its
// (decompressed) body, beyond a floor that no small movie reaches.
inline constexpr std::size_t kTimelineBytesPerBodyByte = 12;
inline constexpr std::size_t kMinTimelineBytes = std::size_t{4} << 20;

}  // namespace swf
