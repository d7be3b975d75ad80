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
    painter.drawImage(0, 0, image);
}
