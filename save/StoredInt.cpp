/*
 * Turns stored text into a 32-bit integer without exceptions, giving no value for malformed or
 * oversized input. The entry function skips leading spaces, picks the base from the prefix and
 * passes the remaining characters to one of two parsers, which must consume all of them.
 */
#include "save/StoredInt.h"

#include <cstdint>

namespace {

constexpr int kMaxHexDigits = 8;

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

std::optional<int> ParseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const std::optional<int> digit = HexDigit(c);
        if (!digit) {
            return std::nullopt;
        }
        // Leading zeros do not count towards the eight digits, so 000000001F still gives 31.
        if (value == 0 && *digit == 0) {
            continue;
        }
        if (++significant > kMaxHexDigits) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(*digit);
    }
    // Eight digits fill 32 bits exactly, so FFFFFFFF becomes -1.
    return static_cast<int>(value);
}

std::optional<int> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The negative side reaches one further, so -2147483648 is accepted while 2147483648 is not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checking after every digit also keeps the 64-bit value from overflowing on long input.
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

bool StartsWithHexPrefix(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

std::optional<int> ParseStoredInt(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    // The prefix must come first: "-$1F" falls through to the decimal parser and gives no value.
    if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') {
        return ParseHex(text.substr(1));
    }
    if (StartsWithHexPrefix(text)) {
        return ParseHex(text.substr(2));
    }
    return ParseDecimal(text);
}
