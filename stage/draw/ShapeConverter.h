#pragma once

#include <cstdint>
#include <vector>

#include "swf/Movie.h"

namespace stage {

// A shape's edges assembled into paths: closed contours per fill style and strokes per line
// style, in layers (each new style array of the shape starts a layer drawn above the last).

struct ShapeSegment {
    bool curve = false;
    std::int64_t controlX = 0;  // curves only
    std::int64_t controlY = 0;
    std::int64_t x = 0;  // end point
    std::int64_t y = 0;
};

struct ShapeContour {
    std::int64_t startX = 0;
    std::int64_t startY = 0;
    std::vector<ShapeSegment> segments;
    bool closed = false;  // ends where it starts
};

struct ShapeFill {
    swf::FillStyle style;
    std::vector<ShapeContour> contours;
};

struct ShapeStroke {
    swf::LineStyle style;
    std::vector<ShapeContour> contours;
};

struct ShapeLayer {
    std::vector<ShapeFill> fills;      // in style order
    std::vector<ShapeStroke> strokes;  // drawn above the fills, in style order
};

struct ConvertedShape {
    bool nonZeroWinding = false;
    std::vector<ShapeLayer> layers;
};

// Fill 0 lies to the left of an edge and fill 1 to its right; both edges of a region are
// turned to run the same way round it, then linked end to start into contours.
ConvertedShape ConvertShape(const swf::Shape& shape);

}  // namespace stage
