#pragma once

#include <QWidget>

// Asks the window manager to leave the window out of the taskbar, or to put
// it back. Call it just before the window is mapped (from a non-spontaneous
// show event): the toolkit keeps the request when it maps the window. Does
// nothing where the desktop is not X11.
void SetSkipTaskbar(QWidget& window, bool skip);

// Whether the window manager shows the desktop now (_NET_SHOWING_DESKTOP):
// the windows it minimised for that come back when it stops. False where the
// desktop is not X11.
bool ShowingDesktop();
