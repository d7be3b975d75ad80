#pragma once

#include <cstddef>

#include "stage/SwfBitReader.h"
#include "stage/SwfTypes.h"

// Counts of what the movie read so far holds, checked against SwfLimits.h.
struct SwfBudget {
    std::size_t shapeRecords = 0;
    std::size_t styles = 0;
    std::size_t controlTags = 0;
    std::size_t frames = 0;
};

// How a shape tag encodes its styles: DefineShape1..4.
struct SwfShapeContext {
    int shapeVersion = 1;
    SwfBudget* budget = nullptr;
};

SwfRect ReadRect(SwfBitReader& in);
SwfRgba ReadRgb(SwfBitReader& in);
SwfRgba ReadRgba(SwfBitReader& in);
SwfMatrix ReadMatrix(SwfBitReader& in);
SwfCxform ReadCxform(SwfBitReader& in);
SwfCxform ReadCxformWithAlpha(SwfBitReader& in);
SwfGradient ReadGradient(SwfBitReader& in, const SwfShapeContext& shape, bool focal);
SwfFillStyle ReadFillStyle(SwfBitReader& in, const SwfShapeContext& shape);
std::vector<SwfFillStyle> ReadFillStyleArray(SwfBitReader& in, const SwfShapeContext& shape);
SwfLineStyle ReadLineStyle(SwfBitReader& in, const SwfShapeContext& shape);
std::vector<SwfLineStyle> ReadLineStyleArray(SwfBitReader& in, const SwfShapeContext& shape);
// Reads SHAPERECORDs up to the end record into shape.records (and shape.extraStyles).
void ReadShapeRecords(SwfBitReader& in, const SwfShapeContext& context, SwfShape& shape,
                      int fillBits, int lineBits);
