#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stage {

// Reads a whole movie file without ever blocking or reading without bound: only a regular file
// is read (a device, FIFO or socket is refused before a byte is read, and opening one does not
// wait for a writer), and never more than limit + 1 bytes, so a file that grows while it is read
// is refused too.
struct MovieFileBytes {
    std::vector<std::uint8_t> bytes;
    std::string error;  // what went wrong (without the path); empty when all is read

    bool Ok() const { return error.empty(); }
};

MovieFileBytes ReadMovieFile(const std::string& path, std::size_t limit);

}  // namespace stage
