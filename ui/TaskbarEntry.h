#pragma once

#include <QWidget>

// Asks the window manager to leave the window out of the taskbar, or to put
// it back. Call it just before the window is mapped (from a non-spontaneous
// show event): the toolkit keeps the request when it maps the window. Does
// nothing where the desktop is not X11.
void SetSkipTaskbar(QWidget& window, bool skip);
