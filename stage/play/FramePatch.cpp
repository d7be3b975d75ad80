/*
 * Cuts a frame down to the rectangle in which it differs from a key frame, and rebuilds the whole
 * frame from the two. PatchAgainst compares rows and copies the rectangle out; Compose lays it
 * over a copy of the key. Both count four bytes to a pixel, so the images must be 32 bits deep.
 */
#include "stage/play/FramePatch.h"

#include <algorithm>
#include <cstring>

namespace stage {

QRect FramePatch::LogicalRect() const {
    if (image.isNull()) {
        return {};
    }
    const qreal ratio = image.devicePixelRatio();
    // Rounds outwards: at ratio 2, three pixels from x = 3 cover 1.5 to 3.0 and give 1 to 3.
    return QRectF(QPointF(at) / ratio, QSizeF(image.size()) / ratio).toAlignedRect();
}

FramePatch PatchAgainst(const QImage& key, const QImage& picture) {
    const int width = picture.width();
    const std::size_t rowBytes = std::size_t(width) * 4;
    int top = -1;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(key.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        if (std::memcmp(a, b, rowBytes) == 0) {
            continue;
        }
        top = top < 0 ? y : top;
        bottom = y;
        int x = 0;
        // Needs no bound: the rows are known to differ, so a differing pixel ends this scan and
        // the one from the right.
        while (a[x] == b[x]) {
            ++x;
        }
        left = std::min(left, x);
        x = width - 1;
        while (a[x] == b[x]) {
            --x;
        }
        right = std::max(right, x);
    }
    if (top < 0) {
        return {};
    }
    // Both corners lie inside a QRect, so one differing pixel gives a 1 x 1 area.
    const QRect area(QPoint(left, top), QPoint(right, bottom));
    QImage image = picture.copy(area);
    image.setDevicePixelRatio(picture.devicePixelRatio());
    return FramePatch{image, area.topLeft()};
}

QImage Compose(const QImage& key, const FramePatch& patch) {
    if (patch.image.isNull()) {
        return key;
    }
    QImage whole = key.copy();
    const std::size_t rowBytes = std::size_t(patch.image.width()) * 4;
    for (int y = 0; y < patch.image.height(); ++y) {
        std::memcpy(whole.scanLine(patch.at.y() + y) + std::size_t(patch.at.x()) * 4,
                    patch.image.constScanLine(y), rowBytes);
    }
    return whole;
}

}  // namespace stage
