#include <gtest/gtest.h>

#include "stage/draw/ShapeConverter.h"
#include "tests/stage/ShapeRecordMakers.h"

namespace stage {
namespace {

swf::Shape ShapeWithFills(int fills, int lines = 0) {
    swf::Shape shape;
    shape.styles.fills.resize(static_cast<std::size_t>(fills));
    shape.styles.lines.resize(static_cast<std::size_t>(lines));
    for (int i = 0; i < fills; ++i) {
        shape.styles.fills[static_cast<std::size_t>(i)].color.r = static_cast<std::uint8_t>(i + 1);
    }
    return shape;
}

// Two squares side by side, drawn the way authoring tools do: each edge once, the shared
// middle edge with the left square's fill on its right side (fill 1) and the right square's
// on its left (fill 0), edges out of contour order.
TEST(ShapeConverter, SharedEdgesCloseAContourForEachFill) {
    swf::Shape shape = ShapeWithFills(2);
    shape.records = {
        Move(100, 0),   Styles(2, 1), Line(0, 100),  // middle, downwards
        Move(0, 0),     Styles(0, 1), Line(100, 0),  // left square's top
        Move(100, 100), Styles(0, 1), Line(-100, 0), Line(0, -100), Move(100, 0),
        Styles(0, 2),   Line(100, 0), Line(0, 100),  Line(-100, 0),
    };
    const ConvertedShape converted = ConvertShape(shape);
    ASSERT_EQ(converted.layers.size(), 1u);
    const ShapeLayer& layer = converted.layers[0];
    ASSERT_EQ(layer.fills.size(), 2u);
    for (const ShapeFill& fill : layer.fills) {
        ASSERT_EQ(fill.contours.size(), 1u) << int(fill.style.color.r);
        EXPECT_TRUE(fill.contours[0].closed);
        EXPECT_EQ(fill.contours[0].segments.size(), 4u);
    }
    EXPECT_EQ(layer.fills[0].contours[0].startY, 0);    // the middle edge as drawn
    EXPECT_EQ(layer.fills[1].contours[0].startY, 100);  // the middle edge reversed
}

TEST(ShapeConverter, NewStyleArraysStartLayersAndLinesKeepTheirOrder) {
    swf::Shape shape = ShapeWithFills(1, 1);
    swf::Styles second;
    second.fills.resize(1);
    second.fills[0].color.r = 9;
    shape.extraStyles.push_back(second);
    swf::ShapeRecord newStyles;
    newStyles.hasNewStyles = true;
    newStyles.newStylesIndex = 0;
    shape.records = {
        Move(0, 0),   Styles(0, 1, 1), Line(10, 0),  Line(0, 10), Line(-10, 0),
        Line(0, -10), Styles(0, 0, 1), Move(50, 50), Line(5, 0),  // an open stroke
        newStyles,    Styles(1, 0),    Move(0, 0),   Line(0, 10), Line(10, 0),
        Line(0, -10), Line(-10, 0),
    };
    const ConvertedShape converted = ConvertShape(shape);
    ASSERT_EQ(converted.layers.size(), 2u);
    const ShapeLayer& first = converted.layers[0];
    ASSERT_EQ(first.strokes.size(), 1u);
    ASSERT_EQ(first.strokes[0].contours.size(), 2u);
    EXPECT_TRUE(first.strokes[0].contours[0].closed);
    EXPECT_FALSE(first.strokes[0].contours[1].closed);
    ASSERT_EQ(converted.layers[1].fills.size(), 1u);
    EXPECT_EQ(converted.layers[1].fills[0].style.color.r, 9);
    EXPECT_TRUE(converted.layers[1].fills[0].contours[0].closed);
}

TEST(ShapeConverter, StyleIndicesOutOfRangeDrawNothing) {
    swf::Shape shape = ShapeWithFills(1);
    shape.records = {Move(0, 0), Styles(7, 0, 3), Line(10, 0), Line(0, 10), Line(-10, -10)};
    const ConvertedShape converted = ConvertShape(shape);
    ASSERT_EQ(converted.layers.size(), 1u);
    EXPECT_TRUE(converted.layers[0].fills.empty());
    EXPECT_TRUE(converted.layers[0].strokes.empty());
}

}  // namespace
}  // namespace stage
