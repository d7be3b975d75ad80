/*
 * Blurs 8-bit pixels in place with a moving-average box, along the rows and then along the columns
 * in each pass. BoxFor turns an amount into the box for both BoxBlur and BlurReach, so the
 * reported reach matches the real spread. BlurLine handles a row or a column alike, because it
 * takes the distance between pixels in bytes.
 */
#include "stage/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage {

namespace {

// Flash caps each blur amount at 255 pixels and its quality at 15 passes.
constexpr double kMaxAmount = 255;
constexpr int kMaxPasses = 15;

// One box pass along a line of `count` pixels, `step` bytes apart, for each channel.
void BlurLine(std::uint8_t* line, int count, int step, int channels, const BlurBox& box,
              std::vector<std::uint8_t>& copy) {
    const int width = box.before + box.after + 1;
    // A 24-bit fixed-point 1 / width avoids a division per pixel. For width 3 it is 5592405, and a
    // sum of 765 still comes back as 255 thanks to the rounding half below.
    const std::uint32_t reciprocal = (1u << 24) / std::uint32_t(width);
    // The line is overwritten as the box moves, so the sums must read untouched values from a
    // copy.
    copy.resize(std::size_t(count) * channels);
    for (int i = 0; i < count; ++i) {
        std::copy_n(line + std::ptrdiff_t(i) * step, channels,
                    copy.data() + std::size_t(i) * channels);
    }
    for (int c = 0; c < channels; ++c) {
        std::uint32_t sum = 0;
        // Pixels beyond the ends count as 0 while the divisor stays the full width, so edges fade:
        // 90, 90, 90 with width 3 starts with 60.
        for (int i = -box.before; i < box.after && i < count; ++i) {
            if (i >= 0) {
                sum += copy[std::size_t(i) * channels + c];
            }
        }
        for (int i = 0; i < count; ++i) {
            const int enter = i + box.after;
            const int leave = i - box.before - 1;
            if (enter < count) {
                sum += copy[std::size_t(enter) * channels + c];
            }
            if (leave >= 0) {
                sum -= copy[std::size_t(leave) * channels + c];
            }
            line[std::ptrdiff_t(i) * step + c] =
                std::uint8_t((std::uint64_t(sum) * reciprocal + (1u << 23)) >> 24);
        }
    }
}

}  // namespace

BlurBox BoxFor(double amount) {
    const double clamped = std::clamp(amount, 0.0, kMaxAmount);
    // An odd width, centred: the box spans the amount rounded, and one more when even.
    const int width = std::max(1, int(std::lround(clamped))) | 1;
    // Amount 4 becomes width 5, 2 pixels on either side; amount 0 becomes width 1, which BoxBlur
    // skips.
    return BlurBox{width / 2, (width - 1) / 2};
}

int BlurReach(double amount, int passes) {
    const BlurBox box = BoxFor(amount);
    return std::max(box.before, box.after) * std::clamp(passes, 0, kMaxPasses);
}

void BoxBlur(std::uint8_t* pixels, int width, int height, int channels, int stride, double amountX,
             double amountY, int passes) {
    const BlurBox boxX = BoxFor(amountX);
    const BlurBox boxY = BoxFor(amountY);
    std::vector<std::uint8_t> copy;
    for (int pass = 0; pass < std::min(passes, kMaxPasses); ++pass) {
        if (boxX.before + boxX.after > 0) {
            for (int y = 0; y < height; ++y) {
                BlurLine(pixels + std::ptrdiff_t(y) * stride, width, channels, channels, boxX,
                         copy);
            }
        }
        if (boxY.before + boxY.after > 0) {
            for (int x = 0; x < width; ++x) {
                BlurLine(pixels + std::ptrdiff_t(x) * channels, height, stride, channels, boxY,
                         copy);
            }
        }
    }
}

}  // namespace stage
