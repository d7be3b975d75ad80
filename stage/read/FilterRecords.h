#pragma once

#include <vector>

#include "stage/read/BitReader.h"
#include "swf/Effects.h"

namespace stage {

// The filter list and blend mode of a PlaceObject3.
swf::Filter ReadFilter(SwfBitReader& in);
std::vector<swf::Filter> ReadFilterList(SwfBitReader& in);
// Values Flash does not know (0, 15 and above) draw as Normal, as Flash draws them.
swf::BlendMode ReadBlendMode(SwfBitReader& in);

}  // namespace stage
