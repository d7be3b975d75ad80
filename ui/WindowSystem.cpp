/*
 * Sorts Qt platform plugin names into X11, Wayland or neither; "wayland-egl" counts as Wayland
 * through its prefix, hyphen included.
 */
#include "ui/WindowSystem.h"

#include <QGuiApplication>

WindowSystem WindowSystemOf(const QString& platformName) {
    if (platformName == u"xcb") {
        return WindowSystem::X11;
    }
    if (platformName == u"wayland" || platformName.startsWith(u"wayland-")) {
        return WindowSystem::Wayland;
    }
    return WindowSystem::Other;
}

WindowSystem CurrentWindowSystem() {
    return WindowSystemOf(QGuiApplication::platformName());
}
