/*
 * Keeps one bitmap and a chain of ever smaller copies: the constructor only counts the levels, and
 * Level halves the last one made until the requested one exists, keeping them for later calls.
 */
#include "stage/draw/BitmapPyramid.h"

#include <algorithm>

namespace stage {

namespace {

// The average of each 2 x 2 block of pixels (one or two at an odd edge).
QImage Halve(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    QImage half((w + 1) / 2, (h + 1) / 2, QImage::Format_ARGB32_Premultiplied);
    if (half.isNull()) {
        return half;
    }
    for (int y = 0; y < half.height(); ++y) {
        const auto* row0 = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y));
        // At an odd height the last row pairs with itself, so the sum still has four terms.
        const auto* row1 =
            reinterpret_cast<const QRgb*>(image.constScanLine(std::min(2 * y + 1, h - 1)));
        auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
        for (int x = 0; x < half.width(); ++x) {
            const int x0 = 2 * x;
            const int x1 = std::min(x0 + 1, w - 1);
            const QRgb p[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (const QRgb v : p) {
                sum[0] += qRed(v);
                sum[1] += qGreen(v);
                sum[2] += qBlue(v);
                sum[3] += qAlpha(v);
            }
            out[x] = qRgba(int((sum[0] + 2) / 4), int((sum[1] + 2) / 4), int((sum[2] + 2) / 4),
                           int((sum[3] + 2) / 4));
        }
    }
    return half;
}

}  // namespace

BitmapPyramid::BitmapPyramid(QImage image) {
    levels_.push_back(std::move(image));
    // Sides round up as in Halve: 5 goes to 3, 2, 1, which makes four levels.
    for (int side = std::max(Full().width(), Full().height()); side > 1; side = (side + 1) / 2) {
        ++levelCount_;
    }
}

// A returned reference holds only until a call adds a level, which may move the vector's images.
const QImage& BitmapPyramid::Level(int level) {
    level = std::clamp(level, 0, levelCount_ - 1);
    while (int(levels_.size()) <= level) {
        QImage next = Halve(levels_.back());
        // Callers must take the size from the image returned, as it may be larger than the level
        // asked for.
        if (next.isNull()) {
            return levels_.back();
        }
        levels_.push_back(std::move(next));
    }
    return levels_[std::size_t(level)];
}

}  // namespace stage
