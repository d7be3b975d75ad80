#pragma once

#include "stage/read/BitReader.h"
#include "stage/read/Structures.h"
#include "swf/Actions.h"

namespace stage {

// Reads the action records of a DoAction body up to its end action (or the body's end).
// Each record is walked by its own length, so an action not understood is passed over whole.
swf::ActionBlock ReadDoAction(SwfBitReader& in, SwfBudget& budget);

}  // namespace stage
