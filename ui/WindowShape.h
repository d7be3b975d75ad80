#pragma once

#include <QRegion>
#include <QWidget>

// Cuts the window's native X11 window to a region in device pixels, through
// the SHAPE extension: as fine as the screen, where a widget's mask, given in
// logical pixels, steps in blocks of the scale factor. The window keeps the
// shape until its native window is made anew. False, and nothing done, where
// the desktop is not X11 or the server has no SHAPE.
bool ShapeWindow(QWidget& window, const QRegion& devicePixels);
