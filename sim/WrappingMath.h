#pragma once

#include <cstdint>

// Stats are 32-bit integers with no lower bound, and a hand-edited save file
// can hold any of them. Sums wrap around as 32-bit arithmetic does instead of
// overflowing.
constexpr int WrappingAdd(int value, int amount) {
    return static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}
