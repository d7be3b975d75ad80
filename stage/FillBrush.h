#pragma once

#include <QBrush>
#include <QPen>
#include "stage/ColorTransform.h"
#include "stage/FillTarget.h"
#include "stage/SwfTypes.h"

// Qt brushes and pens for SWF styles, in shape coordinates (twips), with a colour transform.

QColor ToQColor(const SwfRgba& color, const ColorTransform& transform);
QBrush MakeFillBrush(const SwfFillStyle& fill, const ColorTransform& transform,
                     const FillTarget& target);
// Lines thinner than a pixel draw as one-pixel hairlines.
QPen MakeStrokePen(const SwfLineStyle& line, const ColorTransform& transform,
                   const FillTarget& target);
