#pragma once

#include <algorithm>

#include "stage/SwfTypes.h"

// A colour transform in effect at one point of the display tree: channel * mul + add.
struct ColorTransform {
    double mul[4] = {1, 1, 1, 1};  // r, g, b, a
    double add[4] = {0, 0, 0, 0};  // in 0..255 units

    static ColorTransform From(const SwfCxform& cx) {
        ColorTransform t;
        const std::int32_t muls[4] = {cx.rMul, cx.gMul, cx.bMul, cx.aMul};
        const std::int32_t adds[4] = {cx.rAdd, cx.gAdd, cx.bAdd, cx.aAdd};
        for (int i = 0; i < 4; ++i) {
            t.mul[i] = muls[i] / 256.0;
            t.add[i] = adds[i];
        }
        return t;
    }

    // The transform that applies `inner` first, then this one.
    ColorTransform Compose(const ColorTransform& inner) const {
        ColorTransform t;
        for (int i = 0; i < 4; ++i) {
            t.mul[i] = inner.mul[i] * mul[i];
            t.add[i] = inner.add[i] * mul[i] + add[i];
        }
        return t;
    }

    bool operator==(const ColorTransform&) const = default;

    SwfRgba Apply(const SwfRgba& c) const {
        const double in[4] = {double(c.r), double(c.g), double(c.b), double(c.a)};
        std::uint8_t out[4];
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<std::uint8_t>(std::clamp(in[i] * mul[i] + add[i], 0.0, 255.0));
        }
        return SwfRgba{out[0], out[1], out[2], out[3]};
    }
};
