#pragma once

#include <QString>

// The kind of window system the program runs on, told apart at run time: a
// build has both X11 and Wayland support, and only one of them is live.
enum class WindowSystem { X11, Wayland, Other };

// The window system of a Qt platform plugin's name ("xcb", "wayland",
// "wayland-egl", "offscreen").
WindowSystem WindowSystemOf(const QString& platformName);

// The window system of the running application.
WindowSystem CurrentWindowSystem();
