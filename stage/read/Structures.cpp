/*
 * Parses the SWF records that other tag readers build on: rectangles, colours, matrices, colour
 * transforms, styles and shape records. Bit-packed records give the width of their fields before
 * the fields themselves. The style functions take a SwfShapeContext, whose shapeVersion picks the
 * encoding and whose budget, when set, bounds the totals across calls. Errors stay in the reader,
 * so a function may return a partly filled value and the caller must check in.Failed().
 */
#include "stage/read/Structures.h"

#include <string>

#include "swf/Limits.h"

namespace stage {

namespace {

// Without a budget nothing is counted and the styles are accepted.
bool CountStyles(SwfBitReader& in, const SwfShapeContext& shape, std::size_t count) {
    return shape.budget == nullptr ||
           Spend(in, shape.budget->styles, count, swf::kMaxStyles, "styles");
}

// 0xFF announces a 16-bit count only where extendedAllowed is set, so FF 00 01 gives 256.
// Elsewhere it simply means 255 styles.
std::size_t ReadStyleCount(SwfBitReader& in, bool extendedAllowed) {
    std::size_t count = in.U8();
    if (count == 0xFF && extendedAllowed) {
        count = in.U16();
    }
    return count;
}

// The values 0 and 3 both give Round, so no bit pattern is rejected.
swf::Cap CapFromBits(std::uint32_t bits) {
    switch (bits) {
        case 1:
            return swf::Cap::None;
        case 2:
            return swf::Cap::Square;
        default:
            return swf::Cap::Round;
    }
}

swf::Join JoinFromBits(std::uint32_t bits) {
    switch (bits) {
        case 1:
            return swf::Join::Bevel;
        case 2:
            return swf::Join::Miter;
        default:
            return swf::Join::Round;
    }
}

// The add flag comes before the multiply flag, but the multiply terms come first in the data. One
// width serves both groups: with alpha, both groups and 9 bits, that is 6 + 8 * 9 = 78 bits, which
// the final alignment rounds up to 10 bytes.
swf::Cxform ReadCxformFields(SwfBitReader& in, bool withAlpha) {
    swf::Cxform cx;
    const bool hasAdd = in.Flag();
    const bool hasMult = in.Flag();
    const int bits = static_cast<int>(in.Ub(4));
    if (hasMult) {
        cx.rMul = in.Sb(bits);
        cx.gMul = in.Sb(bits);
        cx.bMul = in.Sb(bits);
        if (withAlpha) {
            cx.aMul = in.Sb(bits);
        }
    }
    if (hasAdd) {
        cx.rAdd = in.Sb(bits);
        cx.gAdd = in.Sb(bits);
        cx.bAdd = in.Sb(bits);
        if (withAlpha) {
            cx.aAdd = in.Sb(bits);
        }
    }
    in.AlignToByte();
    return cx;
}

}  // namespace

bool Spend(SwfBitReader& in, std::size_t& used, std::size_t count, std::size_t limit,
           const char* what) {
    // The total is raised even when it passes the limit, so later calls on the same counter fail
    // as well. Reaching the limit exactly is allowed: with a limit of 100 and 90 used, 10 more
    // pass and 11 fail.
    used += count;
    if (used > limit) {
        in.Fail(std::string("too many ") + what);
        return false;
    }
    return true;
}

// The order is both x values, then both y values. With 15-bit fields the record takes 5 + 4 * 15 =
// 65 bits, aligned up to 9 bytes.
swf::Rect ReadRect(SwfBitReader& in) {
    swf::Rect rect;
    const int bits = static_cast<int>(in.Ub(5));
    rect.xMin = in.Sb(bits);
    rect.xMax = in.Sb(bits);
    rect.yMin = in.Sb(bits);
    rect.yMax = in.Sb(bits);
    in.AlignToByte();
    return rect;
}

// Leaves alpha at the default of swf::Rgba; ReadRgba builds on this and then reads it.
swf::Rgba ReadRgb(SwfBitReader& in) {
    swf::Rgba color;
    color.r = in.U8();
    color.g = in.U8();
    color.b = in.U8();
    return color;
}

swf::Rgba ReadRgba(SwfBitReader& in) {
    swf::Rgba color = ReadRgb(in);
    color.a = in.U8();
    return color;
}

swf::Matrix ReadMatrix(SwfBitReader& in) {
    return ReadFixedMatrix(in).ToMatrix();
}

// The a/d and b/c pairs are optional, each behind its own flag and with its own width, and a
// missing pair keeps the defaults of FixedMatrix. The translation has no flag and is read in any
// case.
swf::FixedMatrix ReadFixedMatrix(SwfBitReader& in) {
    swf::FixedMatrix m;
    if (in.Flag()) {
        const int bits = static_cast<int>(in.Ub(5));
        m.a = in.Sb(bits);
        m.d = in.Sb(bits);
    }
    if (in.Flag()) {
        const int bits = static_cast<int>(in.Ub(5));
        m.b = in.Sb(bits);
        m.c = in.Sb(bits);
    }
    const int bits = static_cast<int>(in.Ub(5));
    m.tx = in.Sb(bits);
    m.ty = in.Sb(bits);
    in.AlignToByte();
    return m;
}

swf::Cxform ReadCxform(SwfBitReader& in) {
    return ReadCxformFields(in, false);
}

swf::Cxform ReadCxformWithAlpha(SwfBitReader& in) {
    return ReadCxformFields(in, true);
}

// Spread, interpolation and count share one byte: 0x92 gives spread 2 (Repeat), interpolation 1
// (LinearRgb) and 2 stops. The caller says through focal whether a focal point follows the stops,
// since the gradient itself does not tell.
swf::Gradient ReadGradient(SwfBitReader& in, const SwfShapeContext& shape, bool focal) {
    swf::Gradient gradient;
    const std::uint32_t spread = in.Ub(2);
    gradient.spread = spread == 1   ? swf::Spread::Reflect
                      : spread == 2 ? swf::Spread::Repeat
                                    : swf::Spread::Pad;
    gradient.interpolation =
        in.Ub(2) == 1 ? swf::Interpolation::LinearRgb : swf::Interpolation::Rgb;
    const std::uint32_t count = in.Ub(4);
    for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
        swf::GradientStop stop;
        stop.ratio = in.U8();
        // Stops have alpha from shape version 3 on; reading the wrong form would shift the bytes
        // that follow.
        stop.color = shape.shapeVersion >= 3 ? ReadRgba(in) : ReadRgb(in);
        gradient.stops.push_back(stop);
    }
    if (focal) {
        gradient.focalPoint = in.Fixed8();
    }
    return gradient;
}

// The type byte decides the layout of the rest, and only the fields of that type are set.
swf::FillStyle ReadFillStyle(SwfBitReader& in, const SwfShapeContext& shape) {
    swf::FillStyle fill;
    using Code = swf::FillStyleCode;
    const Code type = static_cast<Code>(in.U8());
    switch (type) {
        case Code::Solid:
            fill.type = swf::FillType::Solid;
            fill.color = shape.shapeVersion >= 3 ? ReadRgba(in) : ReadRgb(in);
            break;
        case Code::LinearGradient:
        case Code::RadialGradient:
        case Code::FocalGradient:
            fill.type = type == Code::LinearGradient   ? swf::FillType::LinearGradient
                        : type == Code::RadialGradient ? swf::FillType::RadialGradient
                                                       : swf::FillType::FocalGradient;
            fill.matrix = ReadMatrix(in);
            fill.gradient = ReadGradient(in, shape, type == Code::FocalGradient);
            break;
        case Code::RepeatingBitmap:
        case Code::ClippedBitmap:
        case Code::NonSmoothedRepeatingBitmap:
        case Code::NonSmoothedClippedBitmap:
            fill.type = swf::FillType::Bitmap;
            fill.bitmapId = in.U16();
            // The four codes combine two independent choices: NonSmoothedRepeatingBitmap, for
            // example, repeats but is not smoothed.
            fill.bitmapRepeat =
                type == Code::RepeatingBitmap || type == Code::NonSmoothedRepeatingBitmap;
            fill.bitmapSmoothed = type == Code::RepeatingBitmap || type == Code::ClippedBitmap;
            fill.matrix = ReadMatrix(in);
            break;
        default:
            // The size of an unknown style cannot be told, so the reader could not find the next
            // one.
            in.Fail("unknown fill style type");
            break;
    }
    return fill;
}

std::vector<swf::FillStyle> ReadFillStyleArray(SwfBitReader& in, const SwfShapeContext& shape) {
    // In version 1 a count byte of 0xFF means 255 fills, with no 16-bit count after it.
    const std::size_t count = ReadStyleCount(in, shape.shapeVersion >= 2);
    std::vector<swf::FillStyle> fills;
    // An empty result can mean a count of 0 or a spent budget; in the second case the reader has
    // failed.
    if (!CountStyles(in, shape, count)) {
        return fills;
    }
    for (std::size_t i = 0; i < count && !in.Failed(); ++i) {
        fills.push_back(ReadFillStyle(in, shape));
    }
    return fills;
}

swf::LineStyle ReadLineStyle(SwfBitReader& in, const SwfShapeContext& shape) {
    swf::LineStyle line;
    line.width = in.U16();
    // Before version 4 a line is just a width and a colour, with alpha in version 3.
    if (shape.shapeVersion < 4) {
        line.color = shape.shapeVersion >= 3 ? ReadRgba(in) : ReadRgb(in);
        return line;
    }
    // From here to endCap the fields take 16 bits, so the ones that are not kept must still be
    // read to leave the reader at a byte boundary.
    line.startCap = CapFromBits(in.Ub(2));
    line.join = JoinFromBits(in.Ub(2));
    line.hasFill = in.Flag();
    // The stored bits forbid scaling, hence the negation.
    line.scaleX = !in.Flag();
    line.scaleY = !in.Flag();
    in.Flag();  // pixel hinting
    in.Ub(5);   // reserved
    in.Flag();  // no-close
    line.endCap = CapFromBits(in.Ub(2));
    if (line.join == swf::Join::Miter) {
        line.miterLimit = in.Fixed8();
    }
    if (line.hasFill) {
        line.fill = ReadFillStyle(in, shape);
        // Lets code that looks only at color see the colour of a solid fill.
        line.color = line.fill.color;
    } else {
        line.color = ReadRgba(in);
    }
    return line;
}

std::vector<swf::LineStyle> ReadLineStyleArray(SwfBitReader& in, const SwfShapeContext& shape) {
    // Unlike fills, lines accept the 16-bit count in each shape version.
    const std::size_t count = ReadStyleCount(in, true);
    std::vector<swf::LineStyle> lines;
    if (!CountStyles(in, shape, count)) {
        return lines;
    }
    for (std::size_t i = 0; i < count && !in.Failed(); ++i) {
        lines.push_back(ReadLineStyle(in, shape));
    }
    return lines;
}

// Appends records until the end record or a failure. fillBits and lineBits are the index widths to
// start with, and a record with new styles replaces them for the records after it.
void ReadShapeRecords(SwfBitReader& in, const SwfShapeContext& context, swf::Shape& shape,
                      int fillBits, int lineBits) {
    while (!in.Failed()) {
        swf::ShapeRecord record;
        if (in.Flag()) {
            const bool straight = in.Flag();
            // The width is stored less 2: a stored 3 means 5-bit signed deltas, from -16 to 15.
            const int bits = static_cast<int>(in.Ub(4)) + 2;
            if (straight) {
                record.kind = swf::ShapeRecord::Kind::StraightEdge;
                // A set flag means both deltas are stored. Otherwise a second flag tells a
                // vertical line (set) from a horizontal one, and the delta that is not stored
                // keeps its default.
                if (in.Flag()) {
                    record.anchorDx = in.Sb(bits);
                    record.anchorDy = in.Sb(bits);
                } else if (in.Flag()) {
                    record.anchorDy = in.Sb(bits);
                } else {
                    record.anchorDx = in.Sb(bits);
                }
            } else {
                record.kind = swf::ShapeRecord::Kind::CurvedEdge;
                record.controlDx = in.Sb(bits);
                record.controlDy = in.Sb(bits);
                record.anchorDx = in.Sb(bits);
                record.anchorDy = in.Sb(bits);
            }
        } else {
            record.kind = swf::ShapeRecord::Kind::StyleChange;
            record.hasNewStyles = in.Flag();
            record.hasLine = in.Flag();
            record.hasFill1 = in.Flag();
            record.hasFill0 = in.Flag();
            record.hasMove = in.Flag();
            // A style change without any flag is the end record, which is neither stored nor
            // counted.
            if (!record.hasNewStyles && !record.hasLine && !record.hasFill1 && !record.hasFill0 &&
                !record.hasMove) {
                return;
            }
            // The values follow in the reverse order of their flags: move, fill0, fill1, line.
            if (record.hasMove) {
                const int bits = static_cast<int>(in.Ub(5));
                record.moveX = in.Sb(bits);
                record.moveY = in.Sb(bits);
            }
            // The indices use the widths in force before this record's new styles, so they must be
            // read before those widths are replaced below.
            if (record.hasFill0) {
                record.fill0 = in.Ub(fillBits);
            }
            if (record.hasFill1) {
                record.fill1 = in.Ub(fillBits);
            }
            if (record.hasLine) {
                record.line = in.Ub(lineBits);
            }
            if (record.hasNewStyles && context.shapeVersion >= 2) {
                swf::Styles styles;
                styles.fills = ReadFillStyleArray(in, context);
                styles.lines = ReadLineStyleArray(in, context);
                fillBits = static_cast<int>(in.Ub(4));
                lineBits = static_cast<int>(in.Ub(4));
                // Taken before the push, so the first new set gets index 0.
                record.newStylesIndex = static_cast<std::uint32_t>(shape.extraStyles.size());
                shape.extraStyles.push_back(std::move(styles));
            } else {
                // Version 1 reads no new styles, so the flag is cleared to keep users of the
                // record from looking for a set that was not stored.
                record.hasNewStyles = false;
            }
        }
        // Counted across the shapes that share the budget, and before the record is stored. A
        // record cut short by a read failure is still appended, and the loop ends after it.
        if (context.budget != nullptr && ++context.budget->shapeRecords > swf::kMaxShapeRecords) {
            in.Fail("too many shape records");
            return;
        }
        shape.records.push_back(record);
    }
}

}  // namespace stage
