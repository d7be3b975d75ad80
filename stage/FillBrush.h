#pragma once

#include <QBrush>
#include <QPen>
#include "stage/ColorTransform.h"
#include "stage/FillTarget.h"
#include "stage/GradientRamp.h"
#include "stage/SwfTypes.h"

// Qt brushes and pens for SWF styles, with a colour transform. Brushes are in device pixels.

QColor ToQColor(const SwfRgba& color, const ColorTransform& transform);
// ramps keeps the gradient's colours from one frame to the next.
QBrush MakeFillBrush(const SwfFillStyle& fill, const ColorTransform& transform,
                     const FillTarget& target, GradientRampCache& ramps);
// The line's width (twips), caps and join; its brush is the stroke brush.
QPen StrokeGeometry(const SwfLineStyle& line);
QBrush MakeStrokeBrush(const SwfLineStyle& line, const ColorTransform& transform,
                       const FillTarget& target, GradientRampCache& ramps);
