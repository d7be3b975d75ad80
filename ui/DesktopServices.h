#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/Notifier.h"
#include "ui/TrayHost.h"
#include "ui/TrayIcon.h"

// The kinds of notification area the window offers its icon to.
using TrayHostsMaker = std::function<std::vector<std::unique_ptr<TrayHost>>()>;
// How the window sends messages while out of sight; given the tray icon.
using NotifierMaker = std::function<std::unique_ptr<TNotifier>(const TTrayIcon&)>;

// The desktop's services the main window uses; tests give it fakes.
struct DesktopServices {
    TrayHostsMaker trayHosts;
    NotifierMaker notifier;
};

// The session bus's and the X server's, as the desktop has them.
DesktopServices RealDesktop();
