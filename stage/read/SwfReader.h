#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stage/read/SwfError.h"
#include "swf/Movie.h"

namespace stage {

// The outcome of reading a SWF file: the movie, or what went wrong and where.
struct SwfReadResult {
    std::shared_ptr<const swf::Movie> movie;
    SwfError error;

    bool Ok() const { return movie != nullptr; }
};

// Reads an uncompressed (FWS) or zlib-compressed (CWS) SWF file from memory.
SwfReadResult ReadSwf(const std::uint8_t* data, std::size_t size);
SwfReadResult ReadSwf(const std::vector<std::uint8_t>& bytes);
SwfReadResult ReadSwfFile(const std::string& path);

}  // namespace stage
