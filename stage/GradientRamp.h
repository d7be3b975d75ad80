#pragma once

#include <QRgb>
#include <array>

#include "stage/ColorTransform.h"
#include "stage/SwfTypes.h"

// A gradient's colours as 256 entries, one per ratio, premultiplied ARGB.
using GradientRamp = std::array<QRgb, 256>;

// leading: each entry takes the colour of the ratio after it, as Flash's anti-aliased
// ("High") gradients do; aliased ones take the colour of their own ratio.
GradientRamp MakeGradientRamp(const SwfGradient& gradient, const ColorTransform& transform,
                              bool leading);

// The ramp of one gradient for the colour transform and kind it was last asked for, so that a
// gradient drawn frame after frame is laid down once.
class GradientRampCache {
public:
    const GradientRamp& Get(const SwfGradient& gradient, const ColorTransform& transform,
                            bool leading);

private:
    bool valid_ = false;
    bool leading_ = false;
    ColorTransform transform_;
    GradientRamp ramp_{};
};
