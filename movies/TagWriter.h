#pragma once

#include <cstdint>
#include <vector>

#include "movies/BitWriter.h"
#include "swf/TagCode.h"

namespace movies {

// RECORDHEADER and body: the short form for bodies under 63 bytes.
void WriteTag(BitWriter& out, swf::TagCode code, const std::vector<uint8_t>& body);

}  // namespace movies
