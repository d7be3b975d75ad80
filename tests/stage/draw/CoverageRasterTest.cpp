#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>

#include "stage/draw/CoverageRaster.h"

namespace stage {
namespace {

QPainterPath Polygon(std::initializer_list<QPointF> points, Qt::FillRule rule) {
    QPainterPath path;
    path.setFillRule(rule);
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// The largest difference in alpha between our coverage and Qt's anti-aliased fill.
int LargestDifference(const QPainterPath& path, const QTransform& toDevice, const QRect& clip) {
    QImage qt(40, 30, QImage::Format_ARGB32_Premultiplied);
    qt.fill(Qt::transparent);
    {
        QPainter painter(&qt);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(clip);
        painter.setTransform(toDevice);
        painter.fillPath(path, Qt::black);
    }
    QImage own(qt.size(), QImage::Format_Alpha8);
    own.fill(Qt::transparent);
    CoverageRaster raster;
    raster.Fill(path, toDevice, own, clip);
    int largest = 0;
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            largest = std::max(largest, std::abs(qAlpha(qt.pixel(x, y)) - qAlpha(own.pixel(x, y))));
        }
    }
    return largest;
}

// Edges across pixels at any slope, overlaps under both rules, shapes reaching past the clip
// and a scaled, rotated transform all come out as Qt draws them, within rounding.
TEST(CoverageRaster, MatchesQtsAntiAliasedFill) {
    QPainterPath twoSquares = Polygon({{3, 3}, {20, 3}, {20, 20}, {3, 20}}, Qt::OddEvenFill);
    twoSquares.addPolygon(QPolygonF(
        {QPointF(10.3, 8.6), QPointF(30.7, 8.6), QPointF(30.7, 26.2), QPointF(10.3, 26.2)}));
    twoSquares.closeSubpath();
    QPainterPath twoSquaresWinding = twoSquares;
    twoSquaresWinding.setFillRule(Qt::WindingFill);
    const struct {
        const char* name;
        QPainterPath path;
        QTransform toDevice;
        QRect clip;
    } cases[] = {
        {"thin sliver", Polygon({{1.2, 2.1}, {38.9, 5.3}, {1.2, 2.6}}, Qt::WindingFill),
         QTransform(), QRect(0, 0, 40, 30)},
        {"star", Polygon({{20, 1}, {26, 28}, {2, 10}, {38, 10}, {14, 28}}, Qt::OddEvenFill),
         QTransform(), QRect(0, 0, 40, 30)},
        {"star non-zero",
         Polygon({{20, 1}, {26, 28}, {2, 10}, {38, 10}, {14, 28}}, Qt::WindingFill), QTransform(),
         QRect(0, 0, 40, 30)},
        {"overlapping squares even-odd", twoSquares, QTransform(), QRect(0, 0, 40, 30)},
        {"overlapping squares non-zero", twoSquaresWinding, QTransform(), QRect(0, 0, 40, 30)},
        {"past every side of the clip",
         Polygon({{-15, 4.5}, {60, -7.25}, {33.3, 45}}, Qt::WindingFill), QTransform(),
         QRect(5, 3, 27, 21)},
        {"twips scaled and turned",
         Polygon({{0, 0}, {400, 0}, {400, 300}, {0, 300}}, Qt::WindingFill),
         QTransform(0.04, 0.03, -0.03, 0.04, 18.2, 3.7), QRect(0, 0, 40, 30)},
    };
    for (const auto& c : cases) {
        EXPECT_LE(LargestDifference(c.path, c.toDevice, c.clip), 4) << c.name;
    }
}

// A line one pixel wide: whole pixels along a pixel row, halves when it runs between two
// columns, and nothing where the path only moves.
TEST(CoverageRaster, HairlinesArePixelWide) {
    QPainterPath path;
    path.moveTo(2, 10.5);
    path.lineTo(30, 10.5);
    path.moveTo(35, 2);
    path.lineTo(35, 20);
    path.moveTo(20, 25.5);
    QImage image(40, 30, QImage::Format_Alpha8);
    image.fill(0);
    CoverageRaster raster;
    raster.Hairline(path, QTransform(), image, image.rect());
    const struct {
        int x, y, alpha;
    } pixels[] = {{10, 10, 255}, {10, 9, 0},  {10, 11, 0}, {34, 12, 128},
                  {35, 12, 128}, {33, 12, 0}, {20, 25, 0}};
    for (const auto& p : pixels) {
        EXPECT_NEAR(qAlpha(image.pixel(p.x, p.y)), p.alpha, 1) << p.x << "," << p.y;
    }
}

// A slanted hairline covers a pixel's worth in each column (mostly level) or each row (mostly
// upright) it crosses, as Flash draws it, rather than a pixel across the line's own direction.
TEST(CoverageRaster, SlantedHairlinesCoverAPixelPerColumnOrRow) {
    const struct {
        QPointF from, to;
        bool byColumn;
    } lines[] = {
        {{2, 5}, {38, 23}, true},   // two across, one down
        {{5, 2}, {23, 38}, false},  // one across, two down
        {{2, 2}, {38, 38}, true},   // diagonal
        {{38, 2}, {2, 38}, true},   // diagonal, the other way
    };
    for (const auto& line : lines) {
        QPainterPath path;
        path.moveTo(line.from);
        path.lineTo(line.to);
        QImage image(40, 40, QImage::Format_Alpha8);
        image.fill(0);
        CoverageRaster raster;
        raster.Hairline(path, QTransform(), image, image.rect());
        for (int i = 10; i < 20; ++i) {
            int sum = 0;
            for (int j = 0; j < 40; ++j) {
                sum += line.byColumn ? qAlpha(image.pixel(i, j)) : qAlpha(image.pixel(j, i));
            }
            EXPECT_NEAR(sum, 255, 3) << line.to.x() << "," << line.to.y() << " at " << i;
        }
    }
}

}  // namespace
}  // namespace stage
