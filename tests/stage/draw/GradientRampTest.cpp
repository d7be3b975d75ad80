/*
 * Checks the colour table MakeGradientRamp builds from a gradient's stops by comparing chosen
 * entries with exact colours, so a failure names both the case and the entry.
 */
#include <gtest/gtest.h>

#include "stage/draw/GradientRamp.h"

namespace stage {
namespace {

// Stops go in as given, neither sorted nor merged, because the cases rely on repeated and backward
// ratios. A ratio has to lie in 0 to 255 or the cast wraps it.
swf::Gradient Gradient(std::initializer_list<std::pair<int, std::uint32_t>> stops) {
    swf::Gradient gradient;
    for (const auto& [ratio, rgb] : stops) {
        gradient.stops.push_back(
            {std::uint8_t(ratio),
             {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255}});
    }
    return gradient;
}

QRgb Opaque(std::uint32_t rgb) {
    return 0xFF000000u | rgb;
}

// The ramp is laid down in the file's order, as Flash lays it down.
TEST(GradientRamp, FollowsTheFileOrderOfItsStops) {
    // In the backward case, sorting the stops would put white at 100 and black at 200, making
    // entry 199 a dark grey instead of black. In the leading case black to white gives 1 at entry
    // 0 and 255 at entry 254, one step ahead of the index.
    const struct {
        const char* name;
        swf::Gradient gradient;
        bool leading;
        std::vector<std::pair<int, QRgb>> entries;
    } cases[] = {
        {"two stops",
         Gradient({{0, 0xFF0000}, {255, 0x0000FF}}),
         false,
         {{0, Opaque(0xFF0000)}, {255, Opaque(0x0000FF)}}},
        {"before the first and after the last",
         Gradient({{100, 0x00FF00}, {200, 0x0000FF}}),
         false,
         {{0, Opaque(0x00FF00)}, {99, Opaque(0x00FF00)}, {200, Opaque(0x0000FF)}}},
        {"a repeated ratio takes an entry of its own",
         Gradient({{10, 0xFF0000}, {10, 0x00FF00}, {10, 0x0000FF}, {255, 0x0000FF}}),
         false,
         {{9, Opaque(0xFF0000)}, {10, Opaque(0xFF0000)}, {11, Opaque(0x00FF00)}}},
        {"a stop going backwards only starts the next segment",
         Gradient({{0, 0x000000}, {200, 0x000000}, {100, 0xFFFFFF}, {255, 0xFFFFFF}}),
         false,
         {{199, Opaque(0x000000)}, {254, Opaque(0xFFFFFF)}, {255, Opaque(0xFFFFFF)}}},
        {"anti-aliased entries lead by one",
         Gradient({{0, 0x000000}, {255, 0xFFFFFF}}),
         true,
         {{0, Opaque(0x010101)}, {254, Opaque(0xFFFFFF)}}},
    };
    for (const auto& c : cases) {
        const GradientRamp ramp = MakeGradientRamp(c.gradient, swf::ColorTransform{}, c.leading);
        for (const auto& [index, expected] : c.entries) {
            EXPECT_EQ(ramp[std::size_t(index)], expected) << c.name << ", entry " << index;
        }
    }
}

}  // namespace
}  // namespace stage
