#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "stage/read/BitReader.h"
#include "swf/Bitmap.h"

namespace stage {

// Tag bodies of the bitmap characters, each read from a reader bounded by the tag's length.

// JPEGTables: the encoding tables that every DefineBits of the movie shares.
std::shared_ptr<const std::vector<std::uint8_t>> ReadJpegTables(SwfBitReader& in);
swf::Bitmap ReadDefineBits(SwfBitReader& in,
                           std::shared_ptr<const std::vector<std::uint8_t>> jpegTables);
// DefineBitsJPEG2 (version 2), JPEG3 (3) and JPEG4 (4): a JPEG, PNG or GIF file, the last two
// with an alpha plane; JPEG4's deblocking strength is read and not used.
swf::Bitmap ReadDefineBitsJpeg(SwfBitReader& in, int version);
// DefineBitsLossless (version 1) and DefineBitsLossless2 (version 2).
swf::Bitmap ReadDefineBitsLossless(SwfBitReader& in, int version);

// Whether image data of DefineBitsJPEG2/3/4 is a PNG or GIF file rather than a JPEG stream.
bool IsPngOrGif(const std::vector<std::uint8_t>& data);

}  // namespace stage
