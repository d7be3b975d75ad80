#pragma once

namespace swf {

// Lengths in the format are in twips.
inline constexpr int kTwipsPerPixel = 20;

// A gradient is defined on the square from -kGradientHalfSize to +kGradientHalfSize twips in
// its own space (linear along x, radial out from the centre); the fill's matrix maps that
// square onto the shape.
inline constexpr double kGradientHalfSize = 16384;

}  // namespace swf
