#pragma once

#include <QBrush>
#include <QPen>
#include "stage/ColorTransform.h"
#include "stage/FillTarget.h"
#include "stage/SwfTypes.h"

// Qt brushes and pens for SWF styles, with a colour transform. Brushes are in device pixels;
// pens in shape twips, for a painter transformed by target.shapeToDevice.

QColor ToQColor(const SwfRgba& color, const ColorTransform& transform);
QBrush MakeFillBrush(const SwfFillStyle& fill, const ColorTransform& transform,
                     const FillTarget& target);
// Lines thinner than a pixel draw one pixel wide.
QPen MakeStrokePen(const SwfLineStyle& line, const ColorTransform& transform,
                   const FillTarget& target);
