/*
 * Blurs an 8-bit buffer in place with running sums, so the cost per pixel does not grow with the
 * width of the box. BoxFor turns an amount into a box, and BlurReach uses the same box to tell how
 * much room a blur needs. BoxBlur runs the passes, rows first and then columns, each working from
 * a copy of what the step before left. The scratch vectors are shared by the passes to save
 * allocations.
 */
#include "stage/effects/BoxBlur.h"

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
    // Division by the width becomes a multiplication by a 24-bit fixed-point reciprocal. It is
    // rounded down, so a full box cannot exceed 255: for width 3 it is 5592405, and a sum of 765
    // comes out as 255.
    const std::uint32_t reciprocal = (1u << 24) / std::uint32_t(width);
    // The line is overwritten as the box moves along, while pixels leaving the box must be
    // subtracted with their old values, hence the copy.
    copy.resize(std::size_t(count) * channels);
    for (int i = 0; i < count; ++i) {
        std::copy_n(line + std::ptrdiff_t(i) * step, channels,
                    copy.data() + std::size_t(i) * channels);
    }
    for (int c = 0; c < channels; ++c) {
        std::uint32_t sum = 0;
        // Primes the sum for the box just before pixel 0 takes its last member; the main loop adds
        // that one first. With 1 before and 1 after, only pixel 0 is summed here, and step 0 then
        // adds pixel 1. The test against count covers lines shorter than the box.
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

// One box pass down every column at once, row by row, so that memory is read in order; the
// same sums as BlurLine.
void BlurColumns(std::uint8_t* pixels, int width, int height, int channels, int stride,
                 const BlurBox& box, std::vector<std::uint8_t>& copy,
                 std::vector<std::uint32_t>& sums) {
    const int boxWidth = box.before + box.after + 1;
    const std::uint32_t reciprocal = (1u << 24) / std::uint32_t(boxWidth);
    const std::size_t rowBytes = std::size_t(width) * channels;
    copy.resize(rowBytes * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels + std::ptrdiff_t(y) * stride, rowBytes, copy.data() + y * rowBytes);
    }
    // One running sum for each byte of a row, so channels stay apart without a loop over them.
    // They are reset here because the vector still holds the previous pass's sums.
    sums.assign(rowBytes, 0);
    for (int y = 0; y < box.after && y < height; ++y) {
        const std::uint8_t* row = copy.data() + y * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            sums[i] += row[i];
        }
    }
    for (int y = 0; y < height; ++y) {
        const int enter = y + box.after;
        const int leave = y - box.before - 1;
        if (enter < height) {
            const std::uint8_t* row = copy.data() + std::size_t(enter) * rowBytes;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                sums[i] += row[i];
            }
        }
        if (leave >= 0) {
            const std::uint8_t* row = copy.data() + std::size_t(leave) * rowBytes;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                sums[i] -= row[i];
            }
        }
        std::uint8_t* out = pixels + std::ptrdiff_t(y) * stride;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            out[i] = std::uint8_t((std::uint64_t(sums[i]) * reciprocal + (1u << 23)) >> 24);
        }
    }
}

}  // namespace

// An amount of 4 becomes 5 pixels wide, 2 on either side of the centre. Amounts that round to 0 or
// 1 give a box of one pixel, which BoxBlur skips.
BlurBox BoxFor(double amount) {
    const double clamped = std::clamp(amount, 0.0, kMaxAmount);
    // An odd width, centred: the box spans the amount rounded, and one more when even.
    const int width = std::max(1, int(std::lround(clamped))) | 1;
    return BlurBox{width / 2, (width - 1) / 2};
}

// Each pass spreads the result of the one before, so the reach adds up: amount 4 over 3 passes
// reaches 2 * 3 = 6 pixels. Zero or negative passes reach nowhere, just as BoxBlur's loop then
// does not run.
int BlurReach(double amount, int passes) {
    const BlurBox box = BoxFor(amount);
    return std::max(box.before, box.after) * std::clamp(passes, 0, kMaxPasses);
}

void BoxBlur(std::uint8_t* pixels, int width, int height, int channels, int stride, double amountX,
             double amountY, int passes) {
    const BlurBox boxX = BoxFor(amountX);
    const BlurBox boxY = BoxFor(amountY);
    std::vector<std::uint8_t> copy;
    std::vector<std::uint32_t> sums;
    for (int pass = 0; pass < std::min(passes, kMaxPasses); ++pass) {
        if (boxX.before + boxX.after > 0) {
            for (int y = 0; y < height; ++y) {
                BlurLine(pixels + std::ptrdiff_t(y) * stride, width, channels, channels, boxX,
                         copy);
            }
        }
        if (boxY.before + boxY.after > 0) {
            BlurColumns(pixels, width, height, channels, stride, boxY, copy, sums);
        }
    }
}

}  // namespace stage
