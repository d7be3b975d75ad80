/*
 * Writes a tag's header and body for codes given as swf::TagCode.
 */
#include "movies/TagWriter.h"

namespace movies {

void WriteTag(BitWriter& out, swf::TagCode code, const std::vector<uint8_t>& body) {
    const auto shifted = static_cast<uint16_t>(static_cast<uint16_t>(code) << 6);
    // A body of exactly kLongTagLength needs the long form, because that value marks a 32-bit
    // length.
    if (body.size() < swf::kLongTagLength) {
        out.WriteU16(static_cast<uint16_t>(shifted | body.size()));
    } else {
        out.WriteU16(static_cast<uint16_t>(shifted | swf::kLongTagLength));
        out.WriteU32(static_cast<uint32_t>(body.size()));
    }
    out.WriteBytes(body);
}

}  // namespace movies
