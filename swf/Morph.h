#pragma once

#include <cstdint>
#include <vector>

#include "swf/Records.h"

namespace swf {

// DefineMorphShape/2: a shape that changes from its start to its end as a placement's ratio
// goes from 0 to 65535. Both ends have the same styles, pairwise in `start` and `end`, and
// edges that correspond record by record; the end's style changes only move the pen.
struct MorphShape {
    std::uint16_t id = 0;
    Rect startBounds;
    Rect endBounds;
    Styles startStyles;
    Styles endStyles;
    std::vector<ShapeRecord> startRecords;
    std::vector<ShapeRecord> endRecords;

    bool operator==(const MorphShape&) const = default;
};

}  // namespace swf
