#include "ui/controls/Background.h"

#include <QImage>
#include <cstdlib>

int GradientGreen(int y, int height) {
    if (height <= 0) {
        return 0;
    }
    const int half = height / 2;
    if (std::abs(y - half) < 3) {
        return 255;
    }
    const int ramp = (510 * y) / height;
    if (y <= half) {
        return ramp;
    }
    // The lower half runs back down: -ramp taken modulo 256 into 0..255.
    return ((-ramp) % 256 + 256) % 256;
}

namespace {

constexpr int kBandRows = 16;

}  // namespace

void PaintGradientBackground(QPainter& painter, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        const auto green = static_cast<uchar>(GradientGreen(y, height));
        uchar* pixel = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            *pixel++ = 0;
            *pixel++ = green;
            *pixel++ = 200;
        }
    }
    // Qt's painter hands a picture of more than a few dozen rows to a pool of
    // threads that lingers for half a minute; in bands it stays on this one.
    for (int top = 0; top < height; top += kBandRows) {
        painter.drawImage(QPoint(0, top), image, QRect(0, top, width, kBandRows));
    }
}
