#include "stage/draw/CoverageRaster.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Twips to the clip's cells, inline: QTransform::map is a call per point.
struct Affine {
    Affine(const QTransform& t, const QRect& clip)
        : m11(t.m11()),
          m12(t.m12()),
          m21(t.m21()),
          m22(t.m22()),
          dx(t.dx() - clip.x()),
          dy(t.dy() - clip.y()) {}
    QPointF operator()(const QPainterPath::Element& e) const {
        return QPointF(m11 * e.x + m21 * e.y + dx, m12 * e.x + m22 * e.y + dy);
    }
    double m11, m12, m21, m22, dx, dy;
};

}  // namespace

void CoverageRaster::Begin(const QRect& clip) {
    width_ = clip.width();
    height_ = clip.height();
    stride_ = width_ + 2;
    // Cells are all zero between calls: the sweep clears what the edges put in.
    cells_.resize(std::max(cells_.size(), std::size_t(stride_) * std::size_t(height_)), 0.0f);
    minRow_ = height_;
    maxRow_ = -1;
    firstCol_.assign(std::size_t(height_), stride_);
    lastCol_.assign(std::size_t(height_), -1);
}

void CoverageRaster::Fill(const QPainterPath& path, const QTransform& toDevice, QImage& coverage,
                          const QRect& clip) {
    if (clip.isEmpty()) {
        return;
    }
    Begin(clip);
    const Affine toCells(toDevice, clip);
    QPointF start;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = toCells(e);
        if (e.isMoveTo()) {
            if (i > 0) {
                AddLine(last.x(), last.y(), start.x(), start.y());
            }
            start = p;
        } else {
            AddLine(last.x(), last.y(), p.x(), p.y());
        }
        last = p;
    }
    if (path.elementCount() > 0) {
        AddLine(last.x(), last.y(), start.x(), start.y());
    }
    Sweep(coverage, clip, path.fillRule() == Qt::OddEvenFill);
}

void CoverageRaster::Hairline(const QPainterPath& path, const QTransform& toDevice,
                              QImage& coverage, const QRect& clip) {
    if (clip.isEmpty()) {
        return;
    }
    Begin(clip);
    const Affine toCells(toDevice, clip);
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = toCells(e);
        const QPointF d = p - last;
        const double length = std::hypot(d.x(), d.y());
        if (!e.isMoveTo() && length > 0) {
            // Half a pixel to the side across the line's main direction, as Flash draws its
            // hairlines: each column a mostly level line crosses, or each row a mostly upright
            // one does, covered by a pixel's worth in all. Always the same way round, so that
            // pieces overlapping at the joins add up rather than cancel.
            const QPointF side = std::abs(d.x()) >= std::abs(d.y())
                                     ? QPointF(0, d.x() > 0 ? 0.5 : -0.5)
                                     : QPointF(d.y() > 0 ? -0.5 : 0.5, 0);
            const QPointF a = last + side;
            const QPointF b = p + side;
            const QPointF c = p - side;
            const QPointF f = last - side;
            AddLine(a.x(), a.y(), b.x(), b.y());
            AddLine(b.x(), b.y(), c.x(), c.y());
            AddLine(c.x(), c.y(), f.x(), f.y());
            AddLine(f.x(), f.y(), a.x(), a.y());
        }
        if (e.isMoveTo() || length > 0) {
            last = p;
        }
    }
    Sweep(coverage, clip, false);
}

void CoverageRaster::Sweep(QImage& coverage, const QRect& clip, bool oddEven) {
    uchar* bits = coverage.bits();
    // Before a row's first touched cell the sum is zero, and from its last on nothing shows:
    // those pixels stay as cleared.
    for (int row = minRow_; row <= maxRow_; ++row) {
        float* cell = cells_.data() + std::size_t(row) * std::size_t(stride_);
        uchar* out = bits + (clip.y() + row) * coverage.bytesPerLine() + clip.x();
        const int last = std::min(lastCol_[std::size_t(row)], width_ - 1);
        float sum = 0;
        for (int col = firstCol_[std::size_t(row)]; col <= last; ++col) {
            sum += cell[col];
            cell[col] = 0;
            float winding = std::abs(sum);
            if (winding > 2) {  // only the whole windings beyond here, kept within int's range
                winding = oddEven ? std::fmod(winding, 2.0f) : 1;
            }
            int level = int(winding * 256.0f);
            if (oddEven) {
                level &= 511;
                level = level > 256 ? 512 - level : level;
            }
            out[col] = uchar(std::min(level, 255));
        }
        cell[width_] = 0;
        cell[width_ + 1] = 0;
    }
}

// Adds the edge from (x0, y0) to (x1, y1), in clip cells: each piece of it within one cell
// puts its height, signed by direction, into that cell and the next, split by where the
// piece lies across the cell, so that the row's running sum is the area to the edge's right.
void CoverageRaster::AddLine(double x0, double y0, double x1, double y1) {
    if (!(y0 != y1) || !std::isfinite(x0 + y0 + x1 + y1)) {
        return;
    }
    const float direction = y1 > y0 ? 1.0f : -1.0f;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const double top = std::max(y0, 0.0);
    const double bottom = std::min(y1, double(height_));
    if (top >= bottom) {
        return;
    }
    const double slope = (x1 - x0) / (y1 - y0);
    const int firstRow = int(top);
    const int lastRow = std::min(int(std::ceil(bottom)) - 1, height_ - 1);
    minRow_ = std::min(minRow_, firstRow);
    maxRow_ = std::max(maxRow_, lastRow);
    const double right = width_;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double ya = std::max(top, double(row));
        const double yb = std::min(bottom, double(row) + 1);
        double xa = x0 + (ya - y0) * slope;
        double xb = x0 + (yb - y0) * slope;
        float* cell = cells_.data() + std::size_t(row) * std::size_t(stride_);
        const double height = yb - ya;
        if (xa > xb) {
            std::swap(xa, xb);
        }
        if (xb - xa < 1e-12) {
            const double x = std::clamp((xa + xb) / 2, 0.0, right);
            const int col = int(x);
            cell[col] += float(height * (1 - (x - col))) * direction;
            cell[col + 1] += float(height * (x - col)) * direction;
            Touch(row, col, col + 1);
            continue;
        }
        // Left of the clip the edge covers the whole row from its left; right of it, nothing.
        const double perX = height / (xb - xa);
        if (xa < 0) {
            cell[0] += float((std::min(xb, 0.0) - xa) * perX) * direction;
            Touch(row, 0, 0);
            xa = 0;
        }
        if (xb > right) {
            Touch(row, width_, width_);  // what lies right of the edge shows to the clip's end
            xb = right;
        }
        if (xa >= xb) {
            continue;
        }
        const int colA = int(xa);
        const int colB = int(xb);
        if (colA == colB) {
            const double piece = (xb - xa) * perX;
            const double middle = (xa + xb) / 2 - colA;
            cell[colA] += float(piece * (1 - middle)) * direction;
            cell[colA + 1] += float(piece * middle) * direction;
            Touch(row, colA, colA + 1);
            continue;
        }
        // Across several cells: the height shared out by the width in each.
        Touch(row, colA, colB + 1);
        double x = xa;
        for (int col = colA; col <= colB && x < xb; ++col) {
            const double next = std::min(xb, double(col) + 1);
            const double piece = (next - x) * perX;
            const double middle = (x + next) / 2 - col;
            cell[col] += float(piece * (1 - middle)) * direction;
            cell[col + 1] += float(piece * middle) * direction;
            x = next;
        }
    }
}

}  // namespace stage
