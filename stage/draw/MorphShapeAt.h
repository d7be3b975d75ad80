#pragma once

#include <cstdint>

#include "swf/Morph.h"
#include "swf/Movie.h"

namespace stage {

// The morph shape at a placement's ratio (0: its start, 65535: its end): every style and every
// point of the start and end edges mixed in that proportion, edge by edge. A straight edge that
// meets a curve is taken as a curve with its control point halfway along. Points are rounded to
// whole twips from their absolute positions, so that rounding does not add up along a path.
swf::Shape MorphShapeAt(const swf::MorphShape& morph, std::uint16_t ratio);

}  // namespace stage
