/*
 * Writes a tag as header and body, packing code and length into 16 bits for short bodies.
 */
#include "movies/TagCodes.h"

void WriteTag(BitWriter& out, uint16_t code, const std::vector<uint8_t>& body) {
    if (body.size() < 0x3f) {
        out.WriteU16(static_cast<uint16_t>(code << 6 | body.size()));
    } else {
        out.WriteU16(static_cast<uint16_t>(code << 6 | 0x3f));
        out.WriteU32(static_cast<uint32_t>(body.size()));
    }
    out.WriteBytes(body);
}
