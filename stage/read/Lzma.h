#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

// The body of a ZWS file: after the 8-byte header come the compressed length (UI32), the five
// LZMA properties bytes and a raw LZMA stream. Decodes it into at most `expected` bytes; a
// stream that ends early keeps what it has. False when nothing could be decoded.
bool InflateLzma(const std::uint8_t* data, std::size_t size, std::size_t expected,
                 std::vector<std::uint8_t>& out);

}  // namespace stage
