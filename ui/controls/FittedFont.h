#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <functional>

// Text that must fit its control gets the control's font at its own pixel
// size, or the largest smaller one at which it fits, down to a floor: the
// font substituted for the window font may be wider than the one the layout
// was drawn for.
inline constexpr int kSmallestFittedPixelSize = 8;

// The font, shrunk until `fits` accepts its metrics or the floor is reached.
QFont FittedFont(QFont font, const std::function<bool(const QFontMetrics&)>& fits);

// The font, shrunk until the line of text is at most `width` pixels wide.
QFont FittedFont(const QFont& font, const QString& text, int width);
