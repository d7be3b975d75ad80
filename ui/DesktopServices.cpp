/*
 * Puts together the tray hosts, in a fixed order, and the message sender for the main window.
 */
#include "ui/DesktopServices.h"

#include "ui/DesktopNotifier.h"
#include "ui/StatusNotifierTray.h"
#include "ui/XEmbedTray.h"

std::vector<std::unique_ptr<TrayHost>> DesktopTrayHosts() {
    std::vector<std::unique_ptr<TrayHost>> hosts;
    hosts.push_back(std::make_unique<StatusNotifierTray>());
    if (XEmbedTray::Usable()) {
        hosts.push_back(std::make_unique<XEmbedTray>());
    }
    return hosts;
}

DesktopServices RealDesktop() {
    return {&DesktopTrayHosts, [](const TTrayIcon& tray) -> std::unique_ptr<TNotifier> {
                // The notifier holds a reference and asks for the geometry on demand, so the tray
                // icon must outlive it.
                return std::make_unique<DesktopNotifier>([&tray] { return tray.IconGeometry(); });
            }};
}
