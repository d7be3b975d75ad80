#pragma once

#include <algorithm>
#include <cstdint>

#include "swf/Records.h"

namespace swf {

// A colour transform as it works: channel * mul + add, clamped to 0..255, for r, g, b and a.
// Placements store it as a Cxform (8.8 fixed point); nested placements compose it.
struct ColorTransform {
    double mul[4] = {1, 1, 1, 1};
    double add[4] = {0, 0, 0, 0};  // in 0..255 units

    static ColorTransform Alpha(double alpha) {
        ColorTransform t;
        t.mul[3] = alpha;
        return t;
    }

    static ColorTransform From(const Cxform& cx) {
        const std::int32_t muls[4] = {cx.rMul, cx.gMul, cx.bMul, cx.aMul};
        const std::int32_t adds[4] = {cx.rAdd, cx.gAdd, cx.bAdd, cx.aAdd};
        ColorTransform t;
        for (int i = 0; i < 4; ++i) {
            t.mul[i] = muls[i] / 256.0;
            t.add[i] = adds[i];
        }
        return t;
    }

    // This after inner, for transforms nested down a display tree.
    ColorTransform operator*(const ColorTransform& inner) const {
        ColorTransform t;
        for (int i = 0; i < 4; ++i) {
            t.mul[i] = inner.mul[i] * mul[i];
            t.add[i] = inner.add[i] * mul[i] + add[i];
        }
        return t;
    }

    bool operator==(const ColorTransform&) const = default;

    Rgba Apply(const Rgba& c) const {
        const double in[4] = {double(c.r), double(c.g), double(c.b), double(c.a)};
        std::uint8_t out[4];
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<std::uint8_t>(std::clamp(in[i] * mul[i] + add[i], 0.0, 255.0));
        }
        return Rgba{out[0], out[1], out[2], out[3]};
    }
};

}  // namespace swf
