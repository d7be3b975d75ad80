/*
 * Drawings are built with pen calls, then checked for their bounds and for the stamp that tells
 * one state of a drawing from another.
 */
#include <gtest/gtest.h>

#include <functional>

#include "stage/script/Drawing.h"

namespace {

using script::Drawing;

TEST(ScriptDrawing, BoundsHoldThePointsCurvesAndStrokesDrawn) {
    swf::LineStyle wide;
    wide.width = 200;
    // The triangle has no MoveTo, so its pen starts at 0,0. The curve's middle lies at y = 0.5 x
    // 2000 = 1000. The stroke is 200 wide and reaches 100 past its line: x runs from 100 - 100 = 0
    // to 500 + 100 = 600.
    const struct {
        const char* name;
        std::function<void(Drawing&)> draw;
        swf::Rect bounds;  // twips
    } cases[] = {
        {"a filled triangle",
         [](Drawing& d) {
             d.BeginFill({});
             d.LineTo(2000, 2000);
             d.LineTo(2000, 0);
             d.EndFill();
         },
         {0, 2000, 0, 2000}},
        {"a curve reaches half way to its control point",
         [](Drawing& d) {
             d.MoveTo(0, 0);
             d.CurveTo(1000, 2000, 2000, 0);
         },
         {0, 2000, 0, 1000}},
        {"a stroke adds half its width around",
         [&wide](Drawing& d) {
             d.SetLine(wide);
             d.MoveTo(100, 100);
             d.LineTo(500, 100);
         },
         {0, 600, 0, 200}},
    };
    for (const auto& c : cases) {
        Drawing d;
        c.draw(d);
        EXPECT_FALSE(d.Empty()) << c.name;
        EXPECT_EQ(d.Shape().bounds, c.bounds) << c.name;
    }
}

TEST(ScriptDrawing, EveryEditGivesANewStampAndClearEmpties) {
    Drawing d;
    d.LineTo(100, 100);
    const std::uint64_t drawn = d.Stamp();
    // A copy keeps the stamp until it is edited; the edit must change the copy's stamp and leave
    // the original's alone.
    Drawing copy = d;
    EXPECT_EQ(copy.Stamp(), drawn);
    copy.LineTo(200, 0);
    EXPECT_NE(copy.Stamp(), drawn);
    EXPECT_EQ(d.Stamp(), drawn);
    // Clearing counts as an edit too, so the emptied drawing can't be taken for the one drawn
    // before.
    d.Clear();
    EXPECT_TRUE(d.Empty());
    EXPECT_NE(d.Stamp(), drawn);
}

}  // namespace
