#pragma once

#include <optional>
#include <string_view>

// Converts a value read from the save file to an integer: leading spaces
// skipped, then either a decimal number with an optional sign within the
// 32-bit range, or a hexadecimal one after "$", "x", "X", "0x" or "0X" with
// at most eight significant digits (from 80000000 up it wraps to negative).
// Anything else, including trailing characters, gives no value.
std::optional<int> ParseStoredInt(std::string_view text);
