#pragma once

#include <cstddef>
#include <string>

namespace stage {

// What went wrong while reading a SWF file, and the byte offset (in the uncompressed file) where.
struct SwfError {
    std::string message;
    std::size_t offset = 0;
};

}  // namespace stage
