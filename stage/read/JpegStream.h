#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

// SWF files keep JPEG streams in pieces: DefineBits holds only the image, its tables are in
// the movie's JPEGTables, and files from old tools start with an extra end-and-start marker
// pair (FF D9 FF D8). Joins tables and image into one stream a JPEG decoder reads: one
// start-of-image marker, every start or end marker of the pieces before the scan dropped, the scan
// copied as it is. Bytes that are not JPEG marker segments are copied as they are.
std::vector<std::uint8_t> JoinJpegStream(const std::vector<std::uint8_t>& tables,
                                         const std::uint8_t* image, std::size_t imageSize);

}  // namespace stage
