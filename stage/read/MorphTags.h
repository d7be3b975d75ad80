#pragma once

#include "stage/read/BitReader.h"
#include "stage/read/Structures.h"
#include "swf/Morph.h"

namespace stage {

// DefineMorphShape (version 1) and DefineMorphShape2 (version 2), from a reader bounded by the
// tag's length; styles and records count against the budget as a shape's do.
swf::MorphShape ReadDefineMorphShape(SwfBitReader& in, int version, SwfBudget& budget);

}  // namespace stage
