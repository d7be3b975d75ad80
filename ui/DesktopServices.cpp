#include "ui/DesktopServices.h"

#include "ui/DesktopNotifier.h"

DesktopServices RealDesktop() {
    return {&DesktopTrayHosts, [](const TTrayIcon& tray) -> std::unique_ptr<TNotifier> {
                return std::make_unique<DesktopNotifier>([&tray] { return tray.IconGeometry(); });
            }};
}
