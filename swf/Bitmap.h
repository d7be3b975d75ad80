#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A bitmap character as the file holds it; decoding into pixels is the renderer's job.
namespace swf {

struct Bitmap {
    enum class Kind : std::uint8_t {
        Encoded,   // DefineBits, DefineBitsJPEG2/3/4: a JPEG, PNG or GIF file
        Lossless,  // DefineBitsLossless/2: zlib-compressed pixels
    };
    enum class Format : std::uint8_t { ColorMapped = 3, Rgb15 = 4, Rgb32 = 5 };

    std::uint16_t id = 0;
    Kind kind = Kind::Encoded;
    // Encoded: the image as the tag holds it: a PNG or GIF file, or a JPEG stream that may
    // lack its tables and carry stray markers. Lossless: the zlib stream of the colour table
    // and pixel rows.
    std::vector<std::uint8_t> data;
    // DefineBits: the movie's JPEGTables, shared by all of its DefineBits; null when none.
    std::shared_ptr<const std::vector<std::uint8_t>> jpegTables;
    // Encoded (DefineBitsJPEG3/4): a zlib stream of one alpha byte per pixel; empty when none.
    std::vector<std::uint8_t> alpha;
    // Lossless only.
    Format format = Format::Rgb32;
    bool hasAlpha = false;  // DefineBitsLossless2: RGBA colour table, premultiplied ARGB pixels
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t colorTableSize = 0;  // entries, colour-mapped only
};

}  // namespace swf
