/*
 * Decodes rectangles, colours, matrices, colour transforms, styles and shape records from a bit
 * stream. Fields are read in stored order, as each read moves the stream on. A failure stops the
 * loops but still returns what was read so far, so callers must check in.Failed() before using a
 * result. SwfShapeContext goes down through the style and shape readers: its version selects the
 * encoding, and its budget adds up records and styles over the shapes read with it.
 */
#include "stage/SwfStructures.h"

#include "stage/SwfLimits.h"

namespace {

// The count is charged before the styles are read, so a huge claimed count is refused before the
// loop starts. Against the limit of 262144, four arrays of 65535 pass and a fifth fails. Without a
// budget nothing is limited.
bool CountStyles(SwfBitReader& in, const SwfShapeContext& shape, std::size_t count) {
    if (shape.budget != nullptr) {
        shape.budget->styles += count;
        if (shape.budget->styles > kSwfMaxStyles) {
            in.Fail("too many styles");
            return false;
        }
    }
    return true;
}

// 0xFF means that a 16-bit count follows, where the encoding has that form; elsewhere it is simply
// 255.
std::size_t ReadStyleCount(SwfBitReader& in, bool extendedAllowed) {
    std::size_t count = in.U8();
    if (count == 0xFF && extendedAllowed) {
        count = in.U16();
    }
    return count;
}

// Codes other than 1 and 2 become Round.
SwfCap CapFromBits(std::uint32_t bits) {
    switch (bits) {
        case 1:
            return SwfCap::None;
        case 2:
            return SwfCap::Square;
        default:
            return SwfCap::Round;
    }
}

SwfJoin JoinFromBits(std::uint32_t bits) {
    switch (bits) {
        case 1:
            return SwfJoin::Bevel;
        case 2:
            return SwfJoin::Miter;
        default:
            return SwfJoin::Round;
    }
}

// The flags come add first, the values multiply first. Terms whose flag is clear keep the defaults
// of SwfCxform.
SwfCxform ReadCxformFields(SwfBitReader& in, bool withAlpha) {
    SwfCxform cx;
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

// One 5-bit width serves all four values. With a width of 11 that is 5 + 44 = 49 bits, and
// AlignToByte skips the remaining 7 to end on 7 bytes.
SwfRect ReadRect(SwfBitReader& in) {
    SwfRect rect;
    const int bits = static_cast<int>(in.Ub(5));
    rect.xMin = in.Sb(bits);
    rect.xMax = in.Sb(bits);
    rect.yMin = in.Sb(bits);
    rect.yMax = in.Sb(bits);
    in.AlignToByte();
    return rect;
}

SwfRgba ReadRgb(SwfBitReader& in) {
    SwfRgba color;
    color.r = in.U8();
    color.g = in.U8();
    color.b = in.U8();
    return color;
}

SwfRgba ReadRgba(SwfBitReader& in) {
    SwfRgba color = ReadRgb(in);
    color.a = in.U8();
    return color;
}

// Scale and skew are optional and keep SwfMatrix's defaults when their flag is clear. Translation
// has no flag; a width of 0 says there is none. The shortest matrix is therefore 1 + 1 + 5 = 7
// bits, one byte once aligned.
SwfMatrix ReadMatrix(SwfBitReader& in) {
    SwfMatrix m;
    if (in.Flag()) {
        const int bits = static_cast<int>(in.Ub(5));
        m.a = in.Fb(bits);
        m.d = in.Fb(bits);
    }
    if (in.Flag()) {
        const int bits = static_cast<int>(in.Ub(5));
        m.b = in.Fb(bits);
        m.c = in.Fb(bits);
    }
    const int bits = static_cast<int>(in.Ub(5));
    m.tx = in.Sb(bits);
    m.ty = in.Sb(bits);
    in.AlignToByte();
    return m;
}

SwfCxform ReadCxform(SwfBitReader& in) {
    return ReadCxformFields(in, false);
}

SwfCxform ReadCxformWithAlpha(SwfBitReader& in) {
    return ReadCxformFields(in, true);
}

// Spread, interpolation and count share one byte: 0x43 gives Reflect, Rgb and three stops. Spread
// values other than 1 and 2 become Pad. The focal point is stored after the stops, and only for a
// focal gradient.
SwfGradient ReadGradient(SwfBitReader& in, const SwfShapeContext& shape, bool focal) {
    SwfGradient gradient;
    const std::uint32_t spread = in.Ub(2);
    gradient.spread = spread == 1   ? SwfSpread::Reflect
                      : spread == 2 ? SwfSpread::Repeat
                                    : SwfSpread::Pad;
    gradient.interpolation = in.Ub(2) == 1 ? SwfInterpolation::LinearRgb : SwfInterpolation::Rgb;
    const std::uint32_t count = in.Ub(4);
    for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
        SwfGradientStop stop;
        stop.ratio = in.U8();
        stop.color = shape.shapeVersion >= 3 ? ReadRgba(in) : ReadRgb(in);
        gradient.stops.push_back(stop);
    }
    if (focal) {
        gradient.focalPoint = in.Fixed8();
    }
    return gradient;
}

SwfFillStyle ReadFillStyle(SwfBitReader& in, const SwfShapeContext& shape) {
    SwfFillStyle fill;
    const std::uint8_t type = in.U8();
    switch (type) {
        case 0x00:
            fill.type = SwfFillType::Solid;
            fill.color = shape.shapeVersion >= 3 ? ReadRgba(in) : ReadRgb(in);
            break;
        case 0x10:
        case 0x12:
        case 0x13:
            fill.type = type == 0x10   ? SwfFillType::LinearGradient
                        : type == 0x12 ? SwfFillType::RadialGradient
                                       : SwfFillType::FocalGradient;
            fill.matrix = ReadMatrix(in);
            fill.gradient = ReadGradient(in, shape, type == 0x13);
            break;
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43:
            fill.type = SwfFillType::Bitmap;
            // Must be read although the value is not kept, or the matrix would start two bytes
            // early.
            in.U16();
            fill.matrix = ReadMatrix(in);
            break;
        default:
            // The length of an unknown style can't be told, so nothing after it could be read.
            in.Fail("unknown fill style type");
            break;
    }
    return fill;
}

std::vector<SwfFillStyle> ReadFillStyleArray(SwfBitReader& in, const SwfShapeContext& shape) {
    const std::size_t count = ReadStyleCount(in, shape.shapeVersion >= 2);
    std::vector<SwfFillStyle> fills;
    if (!CountStyles(in, shape, count)) {
        return fills;
    }
    for (std::size_t i = 0; i < count && !in.Failed(); ++i) {
        fills.push_back(ReadFillStyle(in, shape));
    }
    return fills;
}

SwfLineStyle ReadLineStyle(SwfBitReader& in, const SwfShapeContext& shape) {
    SwfLineStyle line;
    line.width = in.U16();
    if (shape.shapeVersion < 4) {
        line.color = shape.shapeVersion >= 3 ? ReadRgba(in) : ReadRgb(in);
        return line;
    }
    line.startCap = CapFromBits(in.Ub(2));
    line.join = JoinFromBits(in.Ub(2));
    line.hasFill = in.Flag();
    // These bits are dropped but have to be consumed: with the caps, join and fill flag they make
    // 16 bits, so what follows starts on a whole byte.
    in.Ub(3);   // no-h-scale, no-v-scale, pixel hinting
    in.Ub(5);   // reserved
    in.Flag();  // no-close
    line.endCap = CapFromBits(in.Ub(2));
    if (line.join == SwfJoin::Miter) {
        line.miterLimit = in.Fixed8();
    }
    if (line.hasFill) {
        line.fill = ReadFillStyle(in, shape);
        line.color = line.fill.color;
    } else {
        line.color = ReadRgba(in);
    }
    return line;
}

std::vector<SwfLineStyle> ReadLineStyleArray(SwfBitReader& in, const SwfShapeContext& shape) {
    const std::size_t count = ReadStyleCount(in, true);
    std::vector<SwfLineStyle> lines;
    if (!CountStyles(in, shape, count)) {
        return lines;
    }
    for (std::size_t i = 0; i < count && !in.Failed(); ++i) {
        lines.push_back(ReadLineStyle(in, shape));
    }
    return lines;
}

void ReadShapeRecords(SwfBitReader& in, const SwfShapeContext& context, SwfShape& shape,
                      int fillBits, int lineBits) {
    while (!in.Failed()) {
        SwfShapeRecord record;
        if (in.Flag()) {
            const bool straight = in.Flag();
            // Widths are stored less 2, so 0 to 15 means 2 to 17 bits.
            const int bits = static_cast<int>(in.Ub(4)) + 2;
            if (straight) {
                record.kind = SwfShapeRecord::Kind::StraightEdge;
                // A straight edge stores both deltas, or one more flag and a single delta:
                // vertical if set, horizontal if clear. The other delta keeps its default.
                if (in.Flag()) {
                    record.anchorDx = in.Sb(bits);
                    record.anchorDy = in.Sb(bits);
                } else if (in.Flag()) {
                    record.anchorDy = in.Sb(bits);
                } else {
                    record.anchorDx = in.Sb(bits);
                }
            } else {
                record.kind = SwfShapeRecord::Kind::CurvedEdge;
                record.controlDx = in.Sb(bits);
                record.controlDy = in.Sb(bits);
                record.anchorDx = in.Sb(bits);
                record.anchorDy = in.Sb(bits);
            }
        } else {
            record.kind = SwfShapeRecord::Kind::StyleChange;
            record.hasNewStyles = in.Flag();
            record.hasLine = in.Flag();
            record.hasFill1 = in.Flag();
            record.hasFill0 = in.Flag();
            record.hasMove = in.Flag();
            // Five clear flags are the end record; it is neither stored nor counted.
            if (!record.hasNewStyles && !record.hasLine && !record.hasFill1 && !record.hasFill0 &&
                !record.hasMove) {
                return;
            }
            if (record.hasMove) {
                const int bits = static_cast<int>(in.Ub(5));
                record.moveX = in.Sb(bits);
                record.moveY = in.Sb(bits);
            }
            // The indices are read with the old widths, since the new arrays and widths come after
            // them in the record.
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
                SwfStyles styles;
                styles.fills = ReadFillStyleArray(in, context);
                styles.lines = ReadLineStyleArray(in, context);
                fillBits = static_cast<int>(in.Ub(4));
                lineBits = static_cast<int>(in.Ub(4));
                // Taken before the push, so the first extra set gets index 0.
                record.newStylesIndex = static_cast<std::uint32_t>(shape.extraStyles.size());
                shape.extraStyles.push_back(std::move(styles));
            } else {
                // Version 1 reads no new styles; clearing the flag keeps the record from pointing
                // to a set that does not exist.
                record.hasNewStyles = false;
            }
        }
        if (context.budget != nullptr && ++context.budget->shapeRecords > kSwfMaxShapeRecords) {
            in.Fail("too many shape records");
            return;
        }
        shape.records.push_back(record);
    }
}
