/*
 * Turns colours, rectangles, matrices and colour transforms into SWF records. The bit-packed ones
 * look for the narrowest signed width that holds their values, write that width and then the
 * values, so a reader knows how many bits to take. They align at both ends, which lets callers
 * splice them between whole-byte fields.
 */
#include "movies/SwfRecords.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace movies {

namespace {

int SignedBitsOf(std::initializer_list<int32_t> values) {
    int bits = 0;
    for (int32_t value : values) {
        bits = std::max(bits, SignedBits(value));
    }
    return bits;
}

int32_t Twips(double value) {
    return static_cast<int32_t>(std::lround(value));
}

// Colour transform terms share one field width of at most 15 bits.
int32_t ColorTerm(double value) {
    // Clamping comes before the narrowing cast: a multiplier of 100 arrives as 25600 and is stored
    // as 16383, just under 64.
    return static_cast<int32_t>(std::clamp<long>(std::lround(value), -16384, 16383));
}

}  // namespace

void WriteRgb(BitWriter& out, const Rgba& color) {
    out.WriteU8(color.r);
    out.WriteU8(color.g);
    out.WriteU8(color.b);
}

void WriteRgba(BitWriter& out, const Rgba& color) {
    WriteRgb(out, color);
    out.WriteU8(color.a);
}

void WriteRect(BitWriter& out, const Rect& rect) {
    const int bits = SignedBitsOf({rect.xMin, rect.xMax, rect.yMin, rect.yMax});
    out.Align();
    out.WriteUB(5, static_cast<uint32_t>(bits));
    out.WriteSB(bits, rect.xMin);
    out.WriteSB(bits, rect.xMax);
    out.WriteSB(bits, rect.yMin);
    out.WriteSB(bits, rect.yMax);
    out.Align();
}

void WriteMatrix(BitWriter& out, const Matrix& m) {
    out.Align();
    const int32_t a = ToFixed16(m.a), b = ToFixed16(m.b), c = ToFixed16(m.c), d = ToFixed16(m.d);
    // The test uses the fixed-point values, where 0x10000 is 1.0, so it judges exactly what would
    // be stored.
    const bool hasScale = a != 0x10000 || d != 0x10000;
    out.WriteUB(1, hasScale);
    if (hasScale) {
        const int bits = SignedBitsOf({a, d});
        out.WriteUB(5, static_cast<uint32_t>(bits));
        out.WriteSB(bits, a);
        out.WriteSB(bits, d);
    }
    const bool hasRotate = b != 0 || c != 0;
    out.WriteUB(1, hasRotate);
    if (hasRotate) {
        const int bits = SignedBitsOf({b, c});
        out.WriteUB(5, static_cast<uint32_t>(bits));
        out.WriteSB(bits, b);
        out.WriteSB(bits, c);
    }
    const int32_t tx = Twips(m.tx), ty = Twips(m.ty);
    // The translation has no presence flag, so its width field is written even when both values
    // are zero.
    const int bits = SignedBitsOf({tx, ty});
    out.WriteUB(5, static_cast<uint32_t>(bits));
    out.WriteSB(bits, tx);
    out.WriteSB(bits, ty);
    out.Align();
}

void WriteColorTransformWithAlpha(BitWriter& out, const ColorTransform& t) {
    int32_t mult[4];
    int32_t add[4];
    for (int i = 0; i < 4; ++i) {
        // Multipliers are stored in 256ths, so 0.5 becomes 128, while the add terms are only
        // rounded.
        mult[i] = ColorTerm(t.mul[i] * 256);
        add[i] = ColorTerm(t.add[i]);
    }
    const bool hasMult =
        std::any_of(std::begin(mult), std::end(mult), [](int32_t v) { return v != 256; });
    const bool hasAdd =
        std::any_of(std::begin(add), std::end(add), [](int32_t v) { return v != 0; });
    int bits = 0;
    for (int i = 0; i < 4; ++i) {
        // Both groups share one width. An absent group counts as 0 so that it cannot widen the
        // other.
        bits = std::max({bits, hasMult ? SignedBits(mult[i]) : 0, hasAdd ? SignedBits(add[i]) : 0});
    }
    out.Align();
    // The add flag goes before the multiply flag, yet the multiply terms go before the add terms
    // below.
    out.WriteUB(1, hasAdd);
    out.WriteUB(1, hasMult);
    out.WriteUB(4, static_cast<uint32_t>(bits));
    for (int i = 0; hasMult && i < 4; ++i) {
        out.WriteSB(bits, mult[i]);
    }
    for (int i = 0; hasAdd && i < 4; ++i) {
        out.WriteSB(bits, add[i]);
    }
    out.Align();
}

}  // namespace movies
