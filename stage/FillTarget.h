#pragma once

#include <QRect>
#include <QTransform>

// Where a fill is drawn: the transform from shape twips to device pixels (the painter itself
// draws in device pixels), the device pixels it may touch, and whether edges are anti-aliased
// ("High" quality).
struct FillTarget {
    QTransform shapeToDevice;
    QRect area;
    bool antialiased = true;
};
