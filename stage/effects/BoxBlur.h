#pragma once

#include <cstdint>

namespace stage {

// Flash's blur: a box filter across, then down, repeated once per pass (its quality), on
// 8-bit channels. Values beyond the buffer count as zero, so a buffer needs BlurReach of room
// around what it blurs.

// The box that a blur amount (in pixels) spans: `before` pixels before the centre and `after`
// after it.
struct BlurBox {
    int before = 0;
    int after = 0;
};
BlurBox BoxFor(double amount);

// How far `passes` boxes of this amount carry a pixel, on the wider side. Passes beyond 15,
// Flash's highest quality, count as 15.
int BlurReach(double amount, int passes);

// Blurs a buffer of width x height pixels, `channels` bytes each (1: alpha, 4: premultiplied
// ARGB), rows `stride` bytes apart.
void BoxBlur(std::uint8_t* pixels, int width, int height, int channels, int stride, double amountX,
             double amountY, int passes);

}  // namespace stage
