#pragma once

#include <cstddef>

// Bounds on what one input may make the reader and player allocate or do.
inline constexpr std::size_t kSwfMaxUncompressedLength = 64u * 1024u * 1024u;
inline constexpr std::size_t kSwfMaxShapeRecords = std::size_t{1} << 21;  // whole movie
inline constexpr std::size_t kSwfMaxStyles = std::size_t{1} << 18;        // whole movie
inline constexpr std::size_t kSwfMaxControlTags = std::size_t{1} << 20;   // whole movie
inline constexpr std::size_t kSwfMaxFrames = std::size_t{1} << 20;        // all timelines
inline constexpr int kSwfMaxSpriteNesting = 16;                           // sprites inside sprites
inline constexpr std::size_t kSwfMaxDisplayObjects = 10000;  // live objects in the whole tree
