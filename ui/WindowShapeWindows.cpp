#include "ui/WindowShape.h"

// Windows has no SHAPE extension: the caller cuts the window with its mask.
bool ShapeWindow(QWidget&, const QRegion&) {
    return false;
}
