/*
 * Checks the gradient background by painting it into an in-memory image and reading pixels back,
 * and by calling GradientGreen directly. Painted prepares a marker-coloured canvas for the pixel
 * tests; kRows holds expected greens by height and row.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/controls/Background.h"

namespace {

// Differs from the painted colours, whose blue is 200, so an untouched pixel is recognisable.
const QColor kMarker(1, 2, 3);

// The canvas size is separate from the painted area, so an empty area still leaves pixels to
// inspect.
QImage Painted(int width, int height, QSize canvas) {
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(kMarker);
    QPainter painter(&image);
    PaintGradientBackground(painter, width, height);
    return image;
}

struct Row {
    int height, y, green;
};

// The three windows: top row, the five full-green middle rows and their
// neighbours, bottom row.
const Row kRows[] = {
    {332, 0, 0},   {332, 163, 250}, {332, 164, 255}, {332, 168, 255}, {332, 169, 253},
    {332, 331, 4}, {168, 0, 0},     {168, 82, 255},  {168, 86, 255},  {168, 167, 6},
    {228, 0, 0},   {228, 112, 255}, {228, 116, 255}, {228, 227, 5},   {1, 0, 255},
};

TEST(Background, RowsOfTheThreeWindows) {
    for (const Row& row : kRows) {
        const QImage image = Painted(297, row.height, {297, row.height});
        for (const int x : {0, 296}) {
            EXPECT_EQ(image.pixelColor(x, row.y), QColor(0, row.green, 200))
                << "height " << row.height << " row " << row.y << " column " << x;
        }
    }
}

TEST(Background, LowerHalfRunsBackDown) {
    for (const int height : {332, 168, 228}) {
        // Starts just past the full-green rows: for height 332 at 169, where 512 - 86190 / 332 =
        // 512 - 259 = 253.
        for (int y = height / 2 + 3; y < height; ++y) {
            EXPECT_EQ(GradientGreen(y, height), 512 - (510 * y) / height)
                << "height " << height << " row " << y;
        }
    }
}

TEST(Background, EmptyAreaDrawsNothing) {
    for (const QSize area : {QSize(0, 10), QSize(10, 0), QSize(0, 0)}) {
        const QImage image = Painted(area.width(), area.height(), {10, 10});
        EXPECT_EQ(image.pixelColor(0, 0), kMarker);
        EXPECT_EQ(image.pixelColor(9, 9), kMarker);
    }
    // Height 0 must give 0 rather than divide by it.
    EXPECT_EQ(GradientGreen(0, 0), 0);
}

}  // namespace
