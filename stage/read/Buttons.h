#pragma once

#include "stage/read/BitReader.h"
#include "stage/read/Structures.h"
#include "swf/Movie.h"

namespace stage {

// Button definitions, kept as the up state's records: the picture a button shows while the
// pointer is away. Each record counts as a control tag against the budget.
swf::Button ReadDefineButton(SwfBitReader& in, SwfBudget& budget);
swf::Button ReadDefineButton2(SwfBitReader& in, SwfBudget& budget);
// DefineButtonCxform: the colour transform of every character of a DefineButton.
swf::Button WithButtonCxform(const swf::Button& button, const swf::Cxform& cxform);

}  // namespace stage
