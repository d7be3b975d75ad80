#pragma once

#include <QColor>
#include <QPen>

#include "swf/ColorTransform.h"
#include "swf/Movie.h"

namespace stage {

// SWF colours and line styles in Qt's terms.

QColor ToQColor(const swf::Rgba& color, const swf::ColorTransform& transform);
// The line's width (twips), caps and join, with a black brush.
QPen StrokeGeometry(const swf::LineStyle& line);

}  // namespace stage
