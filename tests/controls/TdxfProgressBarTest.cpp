/*
 * Checks the gauge's filled width and its red-to-green ramp, both through its static functions and
 * on grabbed pixels, and that it keeps mouse presses from its parent window.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QtTest/QTest>
#include <climits>
#include <cmath>

#include "tests/controls/PressRecorder.h"
#include "ui/controls/TdxfProgressBar.h"

namespace {

// Works out the ramp apart from the gauge's code for a width of 124: column 62 has a share of
// 127.5, and cutting both fractions gives (127, 127, 0).
QColor ExpectedColumn(int x) {
    const double share = 255.0 * x / 124;
    return QColor(static_cast<int>(std::trunc(255 - share)), static_cast<int>(std::trunc(share)),
                  0);
}

// The position is a percentage and the column count is cut, not rounded: 99 percent of 124 is
// 122.76, so 122. Positions below 0 fill nothing and those above 100 fill all; INT_MAX shows that
// the product must not overflow.
TEST(TdxfProgressBar, FilledColumnsAndColoursOnScreen) {
    const struct {
        int position, columns;
    } cases[] = {{10, 12}, {50, 62},   {99, 122},  {0, 0},
                 {-5, 0},  {100, 124}, {150, 124}, {INT_MAX, 124}};
    for (const auto& c : cases) {
        TdxfProgressBar gauge;
        gauge.resize(124, 9);
        gauge.SetPosition(c.position);
        EXPECT_EQ(TdxfProgressBar::FilledColumns(c.position, 124), c.columns);
        const QImage image = gauge.grab().toImage();
        for (int x = 0; x < 124; ++x) {
            const QColor expected = x < c.columns ? ExpectedColumn(x) : QColor(Qt::black);
            // The first and last of the nine rows, so a border drawn over the ramp would show.
            for (const int y : {0, 8}) {
                ASSERT_EQ(image.pixelColor(x, y), expected)
                    << "position " << c.position << " column " << x << " row " << y;
            }
        }
    }
}

TEST(TdxfProgressBar, RampBelongsToTheWholeGauge) {
    EXPECT_EQ(TdxfProgressBar::ColumnColor(0, 124), QColor(255, 0, 0));
    EXPECT_EQ(TdxfProgressBar::ColumnColor(62, 124), QColor(127, 127, 0));
    EXPECT_EQ(TdxfProgressBar::ColumnColor(123, 124), QColor(2, 252, 0));
}

TEST(TdxfProgressBar, PressNeverReachesTheWindow) {
    for (const bool autoDrag : {false, true}) {
        PressRecorder window;
        auto* gauge = new TdxfProgressBar(&window);
        gauge->setGeometry(10, 10, 124, 9);
        gauge->SetAutoDrag(autoDrag);
        QTest::mousePress(gauge, Qt::LeftButton, {}, {5, 4});
        QTest::mouseRelease(gauge, Qt::LeftButton, {}, {5, 4});
        QTest::mousePress(gauge, Qt::RightButton, {}, {5, 4});
        EXPECT_EQ(window.presses, 0) << "auto drag " << autoDrag;
    }
}

}  // namespace
