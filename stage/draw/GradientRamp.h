#pragma once

#include <QRgb>
#include <array>
#include <utility>
#include <vector>

#include "stage/draw/RecentCache.h"
#include "swf/ColorTransform.h"
#include "swf/Movie.h"

namespace stage {

// A gradient's colours as 256 entries, one per ratio, premultiplied ARGB.
using GradientRamp = std::array<QRgb, 256>;

// leading: each entry takes the colour of the ratio after it, as Flash's anti-aliased
// ("High") gradients do; aliased ones take the colour of their own ratio.
GradientRamp MakeGradientRamp(const swf::Gradient& gradient, const swf::ColorTransform& transform,
                              bool leading);

// The ramps of one gradient for the last few colour transforms and kinds it was asked for, so
// that a gradient drawn frame after frame, even in several places with colours of their own, is
// laid down once.
class GradientRampCache {
public:
    const GradientRamp& Get(const swf::Gradient& gradient, const swf::ColorTransform& transform,
                            bool leading);

private:
    RecentCache<std::pair<bool, swf::ColorTransform>, GradientRamp, 4> ramps_;
};

}  // namespace stage
