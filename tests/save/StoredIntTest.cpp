/*
 * Pins down which texts ParseStoredInt accepts and what number it gives, by running one table of
 * text and result pairs through it. An empty optional stands for a rejected text.
 */
#include "save/StoredInt.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

TEST(StoredInt, ConvertsLikeTheLoaderAlwaysHas) {
    struct Case {
        std::string text;
        std::optional<int> value;
    };
    // Hex digits fill 32 bits and are read as two's complement, so 0xFFFFFFFF is -1, while a ninth
    // significant digit is rejected. Leading zeros do not count towards that. A sign goes with
    // decimal only, and leading spaces pass where a tab or trailing text does not.
    const Case cases[] = {
        {"30", 30},
        {"0x1E", 30},
        {"0X1e", 30},
        {"$1E", 30},
        {"x1E", 30},
        {"X1e", 30},
        {"+30", 30},
        {"-12", -12},
        {"   42", 42},
        {" 0x1E", 30},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"0000000000002147483647", INT_MAX},
        {"0xFFFFFFFF", -1},
        {"$80000000", INT_MIN},
        {"x7fffffff", INT_MAX},
        {"0x00000000000000FF", 255},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"0x100000000", std::nullopt},
        {"-0x1E", std::nullopt},
        {"+$1E", std::nullopt},
        {"$-1", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"x", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"30 ", std::nullopt},
        {"30abc", std::nullopt},
        {"1.5", std::nullopt},
        {"0x1G", std::nullopt},
        {"0x 1E", std::nullopt},
        {"\t30", std::nullopt},
        {std::string("30\0", 3), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseStoredInt(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
