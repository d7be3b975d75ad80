#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <vector>

namespace stage {

// Anti-aliased coverage of a filled path of straight lines, as the exact share of each pixel
// the path covers: every edge adds its signed area to the cells it crosses, and a running sum
// along each row gives the winding, folded by the path's fill rule. Levels come out as Qt's
// anti-aliased fill gives them (0..255, a whole pixel 255).
class CoverageRaster {
public:
    // Writes the coverage of `path` (lines only; every subpath closed) mapped by toDevice
    // into `coverage` (8-bit alpha) within clip, which lies inside the image and was cleared.
    void Fill(const QPainterPath& path, const QTransform& toDevice, QImage& coverage,
              const QRect& clip);

    // The same for a line one pixel wide along each segment of `path` (lines only).
    void Hairline(const QPainterPath& path, const QTransform& toDevice, QImage& coverage,
                  const QRect& clip);

private:
    void Begin(const QRect& clip);
    void Sweep(QImage& coverage, const QRect& clip, bool oddEven);
    void AddLine(double x0, double y0, double x1, double y1);
    void Touch(int row, int first, int last) {
        firstCol_[std::size_t(row)] = std::min(firstCol_[std::size_t(row)], first);
        lastCol_[std::size_t(row)] = std::max(lastCol_[std::size_t(row)], last);
    }

    int width_ = 0;   // of the clip, in cells
    int height_ = 0;  // of the clip, in rows
    int stride_ = 0;  // cells per row, two beyond the clip
    int minRow_ = 0;
    int maxRow_ = -1;
    std::vector<float> cells_;
    std::vector<int> firstCol_;  // per row, the first and last cell the edges reached
    std::vector<int> lastCol_;
};

}  // namespace stage
