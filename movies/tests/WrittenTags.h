#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "swf/TagCode.h"

namespace movies {

// A tag as the writer put it down, read back with the stage's own reader.
struct WrittenTag {
    swf::TagCode code = swf::TagCode::End;
    std::vector<uint8_t> body;
};

// The tags from `offset` up to and including End; fails the test on anything malformed.
std::vector<WrittenTag> WrittenTags(const std::vector<uint8_t>& data, size_t offset);
// The tags of an uncompressed (FWS) file.
std::vector<WrittenTag> WrittenFileTags(const std::vector<uint8_t>& file);

}  // namespace movies
