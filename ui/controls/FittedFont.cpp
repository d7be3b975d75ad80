/*
 * Shrinks a font by one pixel at a time until the caller's test accepts it.
 */
#include "ui/controls/FittedFont.h"

QFont FittedFont(QFont font, const std::function<bool(const QFontMetrics&)>& fits) {
    // A font sized in points reports a pixel size of -1 and comes back unchanged.
    while (!fits(QFontMetrics(font)) && font.pixelSize() > kSmallestFittedPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

QFont FittedFont(const QFont& font, const QString& text, int width) {
    return FittedFont(font, [&text, width](const QFontMetrics& metrics) {
        return metrics.horizontalAdvance(text) <= width;
    });
}
