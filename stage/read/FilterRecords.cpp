/*
 * Decodes filter lists and blend modes. ReadFilterList reads a count and calls ReadFilter for each
 * entry, which picks a layout by the type byte and fills only the fields that type has. Small
 * helpers read the runs of fields that several types share. Filters carry no length, so fields
 * must be read in exact order, or everything after them is misread.
 */
#include "stage/read/FilterRecords.h"

#include <bit>
#include <cstdint>
#include <string>

#include "stage/read/Structures.h"

namespace stage {

namespace {

double Fixed16(SwfBitReader& in) {
    // The cast to signed comes before the division, so 0x00018000 gives 1.5 and 0xFFFF8000 gives
    // -0.5.
    return static_cast<std::int32_t>(in.U32()) / 65536.0;
}

float Float(SwfBitReader& in) {
    // Reinterprets the 32 bits as an IEEE float; a plain conversion would turn the bit pattern
    // into a large number.
    return std::bit_cast<float>(in.U32());
}

// The flag byte that ends the blurred-silhouette filters. Bevels and gradient filters keep
// four bits for the passes, the others five.
void ReadShadowFlags(SwfBitReader& in, swf::Filter& filter, bool hasOnTop) {
    const std::uint8_t flags = in.U8();
    filter.inner = (flags & 0x80) != 0;
    filter.knockout = (flags & 0x40) != 0;
    filter.compositeSource = (flags & 0x20) != 0;
    filter.onTop = hasOnTop && (flags & 0x10) != 0;
    // Bit 0x10 is the on-top flag for some filters and part of the pass count for others. With
    // flags 0xB3 the first kind gets onTop and 3 passes, the second 19 passes.
    filter.passes = flags & (hasOnTop ? 0x0F : 0x1F);
}

void ReadBlurAmounts(SwfBitReader& in, swf::Filter& filter) {
    filter.blurX = Fixed16(in);
    filter.blurY = Fixed16(in);
}

void ReadOffset(SwfBitReader& in, swf::Filter& filter) {
    filter.angle = Fixed16(in);
    filter.distance = Fixed16(in);
}

void ReadGradientFilter(SwfBitReader& in, swf::Filter& filter) {
    const int count = in.U8();
    filter.gradient.resize(count);
    // All colours are stored before all ratios, so the stops are filled in two loops.
    for (swf::GradientStop& stop : filter.gradient) {
        stop.color = ReadRgba(in);
    }
    for (swf::GradientStop& stop : filter.gradient) {
        stop.ratio = in.U8();
    }
    ReadBlurAmounts(in, filter);
    ReadOffset(in, filter);
    filter.strength = in.Fixed8();
    ReadShadowFlags(in, filter, true);
}

}  // namespace

swf::Filter ReadFilter(SwfBitReader& in) {
    swf::Filter filter;
    const std::uint8_t type = in.U8();
    // The cast takes any byte; values with no case below end in the default branch.
    filter.type = static_cast<swf::FilterType>(type);
    switch (filter.type) {
        case swf::FilterType::DropShadow:
            filter.color = ReadRgba(in);
            ReadBlurAmounts(in, filter);
            ReadOffset(in, filter);
            filter.strength = in.Fixed8();
            ReadShadowFlags(in, filter, false);
            break;
        case swf::FilterType::Blur:
            ReadBlurAmounts(in, filter);
            // The passes sit in the upper five bits, so 0x18 means 3.
            filter.passes = in.U8() >> 3;
            break;
        case swf::FilterType::Glow:
            filter.color = ReadRgba(in);
            ReadBlurAmounts(in, filter);
            filter.strength = in.Fixed8();
            ReadShadowFlags(in, filter, false);
            break;
        case swf::FilterType::Bevel:
            // Flash writes the highlight first, whatever the published layout says.
            filter.highlight = ReadRgba(in);
            filter.color = ReadRgba(in);
            ReadBlurAmounts(in, filter);
            ReadOffset(in, filter);
            filter.strength = in.Fixed8();
            ReadShadowFlags(in, filter, true);
            break;
        case swf::FilterType::GradientGlow:
        case swf::FilterType::GradientBevel:
            ReadGradientFilter(in, filter);
            break;
        case swf::FilterType::Convolution: {
            filter.matrixX = in.U8();
            filter.matrixY = in.U8();
            filter.divisor = Float(in);
            filter.bias = Float(in);
            // Each side is one byte, so the matrix holds at most 255 x 255 = 65025 weights, and
            // none if either side is 0. On short data the remaining weights read as 0.
            filter.matrix.resize(std::size_t(filter.matrixX) * std::size_t(filter.matrixY));
            for (float& weight : filter.matrix) {
                weight = Float(in);
            }
            filter.defaultColor = ReadRgba(in);
            const std::uint8_t flags = in.U8();
            filter.clamp = (flags & 0x02) != 0;
            filter.preserveAlpha = (flags & 0x01) != 0;
            break;
        }
        case swf::FilterType::ColorMatrix:
            filter.matrix.resize(20);
            for (float& value : filter.matrix) {
                value = Float(in);
            }
            break;
        default:
            // The size of an unknown filter cannot be told, so nothing after it can be located and
            // the whole reader fails.
            in.Fail("unknown filter " + std::to_string(type));
            break;
    }
    return filter;
}

std::vector<swf::Filter> ReadFilterList(SwfBitReader& in) {
    const int count = in.U8();
    std::vector<swf::Filter> filters;
    // Stops at the first failure, but the filter that failed is still in the list, so callers
    // check the reader before using it.
    for (int i = 0; i < count && !in.Failed(); ++i) {
        filters.push_back(ReadFilter(in));
    }
    return filters;
}

swf::BlendMode ReadBlendMode(SwfBitReader& in) {
    const std::uint8_t mode = in.U8();
    // Keeps the cast within 1 to 14. A failed read gives 0 and so becomes Normal too.
    if (mode < 1 || mode > 14) {
        return swf::BlendMode::Normal;
    }
    return static_cast<swf::BlendMode>(mode);
}

}  // namespace stage
