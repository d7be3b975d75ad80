/*
 * Parses a morph shape tag into a swf::MorphShape made of two parallel halves, start and end.
 * Styles are stored interleaved, so the helpers read a start value and its end value together and
 * append one to each half, which keeps index i of both style lists describing the same style. The
 * two edge lists follow one after the other, the second located by an offset read before the
 * styles. Read failures are kept in the reader, so loops test in.Failed() and the caller must
 * check the reader before using the result.
 */
#include "stage/read/MorphTags.h"

#include "swf/Limits.h"

namespace stage {

namespace {

using Code = swf::FillStyleCode;

// Both ends of one fill, returned together because their bytes are interleaved and cannot be read
// one end at a time.
struct StylePair {
    swf::FillStyle start;
    swf::FillStyle end;
};

// One byte, or 0xFF followed by a 16-bit count: 12 gives 18, while FF 2C 01 gives 300.
std::size_t ReadCount(SwfBitReader& in) {
    std::size_t count = in.U8();
    if (count == 0xFF) {
        count = in.U16();
    }
    return count;
}

// Charged before the styles are read, so an excessive count fails the reader before anything is
// stored. A morph style counts once although both halves get an entry.
bool CountStyles(SwfBitReader& in, SwfBudget& budget, std::size_t count) {
    return Spend(in, budget.styles, count, swf::kMaxStyles, "styles");
}

// The values 0 and 3 both give Round.
swf::Cap CapFromBits(std::uint32_t bits) {
    return bits == 1 ? swf::Cap::None : bits == 2 ? swf::Cap::Square : swf::Cap::Round;
}

swf::Join JoinFromBits(std::uint32_t bits) {
    return bits == 1 ? swf::Join::Bevel : bits == 2 ? swf::Join::Miter : swf::Join::Round;
}

// MORPHGRADIENT: its count byte carries spread and interpolation as a GRADIENT's does, then
// each stop's start and end.
void ReadMorphGradient(SwfBitReader& in, swf::Gradient& start, swf::Gradient& end) {
    // The three fields fill one byte, so the stops start on a byte boundary. A byte of 0x43 gives
    // spread 1 (Reflect), interpolation 0 (Rgb) and 3 stops.
    const std::uint32_t spread = in.Ub(2);
    const std::uint32_t interpolation = in.Ub(2);
    const std::uint32_t count = in.Ub(4);
    start.spread = end.spread = spread == 1   ? swf::Spread::Reflect
                                : spread == 2 ? swf::Spread::Repeat
                                              : swf::Spread::Pad;
    start.interpolation = end.interpolation =
        interpolation == 1 ? swf::Interpolation::LinearRgb : swf::Interpolation::Rgb;
    // The count has four bits, so there are at most 15 stops, and both gradients get the same
    // number.
    for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
        swf::GradientStop a;
        a.ratio = in.U8();
        a.color = ReadRgba(in);
        swf::GradientStop b;
        b.ratio = in.U8();
        b.color = ReadRgba(in);
        start.stops.push_back(a);
        end.stops.push_back(b);
    }
}

// One type byte serves both ends, so a fill can change its colours, matrix or gradient between
// them but not its kind.
StylePair ReadMorphFillStyle(SwfBitReader& in) {
    StylePair pair;
    const auto type = static_cast<Code>(in.U8());
    switch (type) {
        case Code::Solid:
            pair.start.color = ReadRgba(in);
            pair.end.color = ReadRgba(in);
            break;
        case Code::LinearGradient:
        case Code::RadialGradient:
        case Code::FocalGradient:
            pair.start.type = pair.end.type =
                type == Code::LinearGradient   ? swf::FillType::LinearGradient
                : type == Code::RadialGradient ? swf::FillType::RadialGradient
                                               : swf::FillType::FocalGradient;
            pair.start.matrix = ReadMatrix(in);
            pair.end.matrix = ReadMatrix(in);
            ReadMorphGradient(in, pair.start.gradient, pair.end.gradient);
            // The focal points come after the whole stop list, start then end, and are present for
            // this type only.
            if (type == Code::FocalGradient) {
                pair.start.gradient.focalPoint = in.Fixed8();
                pair.end.gradient.focalPoint = in.Fixed8();
            }
            break;
        case Code::RepeatingBitmap:
        case Code::ClippedBitmap:
        case Code::NonSmoothedRepeatingBitmap:
        case Code::NonSmoothedClippedBitmap:
            pair.start.type = swf::FillType::Bitmap;
            pair.start.bitmapId = in.U16();
            pair.start.bitmapRepeat =
                type == Code::RepeatingBitmap || type == Code::NonSmoothedRepeatingBitmap;
            pair.start.bitmapSmoothed =
                type == Code::RepeatingBitmap || type == Code::ClippedBitmap;
            // Copied before the matrices are read, so both ends share the bitmap id and flags and
            // differ only in their matrix.
            pair.end = pair.start;
            pair.start.matrix = ReadMatrix(in);
            pair.end.matrix = ReadMatrix(in);
            break;
        default:
            // The length of an unknown style is unknown too, so nothing after it could be located.
            in.Fail("unknown morph fill style type");
            break;
    }
    return pair;
}

// Reads both widths, then in version 2 one set of flags for both ends, then either a fill pair or
// two colours, and appends one line to each half.
void ReadMorphLineStyle(SwfBitReader& in, int version, swf::Styles& start, swf::Styles& end) {
    swf::LineStyle a;
    swf::LineStyle b;
    a.width = in.U16();
    b.width = in.U16();
    if (version >= 2) {
        a.startCap = CapFromBits(in.Ub(2));
        a.join = JoinFromBits(in.Ub(2));
        a.hasFill = in.Flag();
        in.Ub(3);   // no-h-scale, no-v-scale, pixel hinting
        in.Ub(5);   // reserved
        in.Flag();  // no-close
        a.endCap = CapFromBits(in.Ub(2));
        if (a.join == swf::Join::Miter) {
            a.miterLimit = in.Fixed8();
        }
        // Caps, join, miter limit and hasFill are stored once, so b takes them from a and gets its
        // own width back. With widths 20 and 60, b becomes a copy of a that is 60 wide. This must
        // come before the fills or colours are set, or the copy would overwrite b's.
        const std::uint16_t width = b.width;
        b = a;
        b.width = width;
    }
    if (a.hasFill) {
        StylePair fill = ReadMorphFillStyle(in);
        a.fill = fill.start;
        b.fill = fill.end;
        a.color = a.fill.color;
        b.color = b.fill.color;
    } else {
        a.color = ReadRgba(in);
        b.color = ReadRgba(in);
    }
    start.lines.push_back(a);
    end.lines.push_back(b);
}

// An edge list: its field widths, then SHAPERECORDs up to the end record.
std::vector<swf::ShapeRecord> ReadEdges(SwfBitReader& in, SwfBudget& budget) {
    // Bit widths of the fill and line indices in the records that follow; each edge list has its
    // own pair.
    const int fillBits = static_cast<int>(in.Ub(4));
    const int lineBits = static_cast<int>(in.Ub(4));
    swf::Shape shape;
    ReadShapeRecords(in, SwfShapeContext{3, &budget}, shape, fillBits, lineBits);
    // The extraStyles of the local shape are dropped on return, so no record may go on pointing
    // into them.
    for (swf::ShapeRecord& record : shape.records) {
        record.hasNewStyles = false;  // a morph shape has one style array
    }
    // A member of a local is not moved implicitly, so without std::move the records would be
    // copied.
    return std::move(shape.records);
}

}  // namespace

// On failure the shape holds what was read so far, and the reader holds the error.
swf::MorphShape ReadDefineMorphShape(SwfBitReader& in, int version, SwfBudget& budget) {
    swf::MorphShape morph;
    morph.id = in.U16();
    morph.startBounds = ReadRect(in);
    morph.endBounds = ReadRect(in);
    if (version >= 2) {
        ReadRect(in);  // start edge bounds
        ReadRect(in);  // end edge bounds
        in.U8();       // stroke scaling flags
    }
    // The offset counts from the byte after this field, so the position is taken once the field is
    // read. If the field ends at 60 and holds 200, the end edges start at 260.
    const std::uint32_t endEdgesOffset = in.U32();
    const std::size_t endEdgesAt = in.Offset() + endEdgesOffset;
    const std::size_t fills = ReadCount(in);
    if (!CountStyles(in, budget, fills)) {
        return morph;
    }
    for (std::size_t i = 0; i < fills && !in.Failed(); ++i) {
        StylePair pair = ReadMorphFillStyle(in);
        morph.startStyles.fills.push_back(pair.start);
        morph.endStyles.fills.push_back(pair.end);
    }
    const std::size_t lines = ReadCount(in);
    if (!CountStyles(in, budget, lines)) {
        return morph;
    }
    for (std::size_t i = 0; i < lines && !in.Failed(); ++i) {
        ReadMorphLineStyle(in, version, morph.startStyles, morph.endStyles);
    }
    morph.startRecords = ReadEdges(in, budget);
    // Shape records are packed in bits and may end inside a byte, while the next edge list starts
    // on a whole one.
    in.AlignToByte();
    // The end edges start where the offset says, which may lie past the start edges' padding.
    if (endEdgesOffset != 0 && in.Offset() < endEdgesAt) {
        // With the end edges at 260 and the reader at 258, this skips 2 bytes. An offset of 0, or
        // one already passed, leaves the reader where it is.
        in.Bytes(endEdgesAt - in.Offset());
    }
    if (!in.Failed() && in.AtEnd()) {
        morph.endRecords = morph.startRecords;  // no end edges: the shape does not change
        return morph;
    }
    morph.endRecords = ReadEdges(in, budget);
    return morph;
}

}  // namespace stage
