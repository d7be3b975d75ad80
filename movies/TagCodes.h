#pragma once

#include <cstdint>
#include <vector>

#include "movies/BitWriter.h"

// The tag codes this writer produces.
enum TagCode : uint16_t {
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagSetBackgroundColor = 9,
    kTagPlaceObject2 = 26,
    kTagRemoveObject2 = 28,
    kTagDefineShape3 = 32,
    kTagDefineSprite = 39,
    kTagFileAttributes = 69,
    kTagDefineShape4 = 83,
};

// RECORDHEADER and body: the short form for bodies under 63 bytes.
void WriteTag(BitWriter& out, uint16_t code, const std::vector<uint8_t>& body);
