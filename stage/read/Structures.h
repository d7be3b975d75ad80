#pragma once

#include <cstddef>

#include "stage/read/BitReader.h"
#include "swf/Limits.h"
#include "swf/Movie.h"

namespace stage {

// Counts of what the movie read so far holds, checked against swf/Limits.h.
struct SwfBudget {
    std::size_t shapeRecords = 0;
    std::size_t styles = 0;
    std::size_t controlTags = 0;
    std::size_t frames = 0;
    std::size_t textGlyphs = 0;
    std::size_t actions = 0;
    std::size_t filters = 0;
    std::size_t timelineBytes = 0;  // what the frames and their control tags hold
    std::size_t maxTimelineBytes = swf::kMinTimelineBytes;  // the reader sets it by the body
    int swfVersion = 0;  // of the movie: clip event flags are 16 bits before SWF 6
};

// Adds count to one of the budget's counts; past the limit the reader fails with "too many
// <what>". Returns whether the count is still within the limit.
bool Spend(SwfBitReader& in, std::size_t& used, std::size_t count, std::size_t limit,
           const char* what);

// How a shape tag encodes its styles: DefineShape1..4.
struct SwfShapeContext {
    int shapeVersion = 1;
    SwfBudget* budget = nullptr;
};

swf::Rect ReadRect(SwfBitReader& in);
swf::Rgba ReadRgb(SwfBitReader& in);
swf::Rgba ReadRgba(SwfBitReader& in);
swf::Matrix ReadMatrix(SwfBitReader& in);
swf::FixedMatrix ReadFixedMatrix(SwfBitReader& in);
swf::Cxform ReadCxform(SwfBitReader& in);
swf::Cxform ReadCxformWithAlpha(SwfBitReader& in);
swf::Gradient ReadGradient(SwfBitReader& in, const SwfShapeContext& shape, bool focal);
swf::FillStyle ReadFillStyle(SwfBitReader& in, const SwfShapeContext& shape);
std::vector<swf::FillStyle> ReadFillStyleArray(SwfBitReader& in, const SwfShapeContext& shape);
swf::LineStyle ReadLineStyle(SwfBitReader& in, const SwfShapeContext& shape);
std::vector<swf::LineStyle> ReadLineStyleArray(SwfBitReader& in, const SwfShapeContext& shape);
// Reads SHAPERECORDs up to the end record into shape.records (and shape.extraStyles).
void ReadShapeRecords(SwfBitReader& in, const SwfShapeContext& context, swf::Shape& shape,
                      int fillBits, int lineBits);

}  // namespace stage
