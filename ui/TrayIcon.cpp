#include "ui/TrayIcon.h"

#include "ui/ErrorMessage.h"
#include "ui/art/Pictures.h"

namespace {
constexpr int kWatchIntervalMs = 2000;
}

TTrayIcon::TTrayIcon(TrayProbe probe, QObject* parent)
    : QSystemTrayIcon(ApplicationIcon(), parent), probe_(probe), present_(probe()) {
    setToolTip(kApplicationTitle);
    show();
    connect(&watchTimer_, &QTimer::timeout, this, &TTrayIcon::Watch);
    watchTimer_.start(kWatchIntervalMs);
}

void TTrayIcon::Watch() {
    const bool present = probe_();
    if (present == present_) {
        return;
    }
    present_ = present;
    if (present) {
        hide();
        show();
    }
    emit PresenceChanged(present);
}
