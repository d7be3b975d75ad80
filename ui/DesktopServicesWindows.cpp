#include "ui/BalloonNotifier.h"
#include "ui/DesktopServices.h"
#include "ui/SystemTrayHost.h"

std::vector<std::unique_ptr<TrayHost>> DesktopTrayHosts() {
    std::vector<std::unique_ptr<TrayHost>> hosts;
    hosts.push_back(std::make_unique<SystemTrayHost>());
    return hosts;
}

// The balloons come from the tray icon itself, which the tray holds as its child.
DesktopServices RealDesktop() {
    return {&DesktopTrayHosts, [](const TTrayIcon& tray) -> std::unique_ptr<TNotifier> {
                return std::make_unique<BalloonNotifier>(tray.findChild<SystemTrayHost*>()->Icon());
            }};
}
