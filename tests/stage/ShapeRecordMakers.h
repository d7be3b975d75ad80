#pragma once

#include <cstdint>

#include "swf/Records.h"

// Shape records as a reader gives them, one call a record, for tests that build shapes by hand.
namespace stage {

inline swf::ShapeRecord Move(std::int32_t x, std::int32_t y) {
    swf::ShapeRecord r;
    r.hasMove = true;
    r.moveX = x;
    r.moveY = y;
    return r;
}

inline swf::ShapeRecord Styles(std::uint32_t fill0, std::uint32_t fill1, std::uint32_t line = 0) {
    swf::ShapeRecord r;
    r.hasFill0 = r.hasFill1 = r.hasLine = true;
    r.fill0 = fill0;
    r.fill1 = fill1;
    r.line = line;
    return r;
}

inline swf::ShapeRecord Line(std::int32_t dx, std::int32_t dy) {
    swf::ShapeRecord r;
    r.kind = swf::ShapeRecord::Kind::StraightEdge;
    r.anchorDx = dx;
    r.anchorDy = dy;
    return r;
}

inline swf::ShapeRecord Curve(std::int32_t cx, std::int32_t cy, std::int32_t ax, std::int32_t ay) {
    swf::ShapeRecord r;
    r.kind = swf::ShapeRecord::Kind::CurvedEdge;
    r.controlDx = cx;
    r.controlDy = cy;
    r.anchorDx = ax;
    r.anchorDy = ay;
    return r;
}

}  // namespace stage
