#pragma once

#include <QColor>
#include <QPen>

#include "stage/ColorTransform.h"
#include "stage/SwfTypes.h"

// SWF colours and line styles in Qt's terms.

QColor ToQColor(const SwfRgba& color, const ColorTransform& transform);
// The line's width (twips), caps and join, with a black brush.
QPen StrokeGeometry(const SwfLineStyle& line);
