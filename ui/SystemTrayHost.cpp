#include "ui/SystemTrayHost.h"

SystemTrayHost::SystemTrayHost() : icon_(this) {
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // Trigger is a left press, Context a right one; double clicks and the
                // middle button are not the pet's.
                if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::Context) {
                    emit Activated();
                }
            });
}

bool SystemTrayHost::Present() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayHost::Show(const TrayLook& look) {
    Update(look);
    icon_.show();
}

void SystemTrayHost::Update(const TrayLook& look) {
    icon_.setIcon(look.icon);
    icon_.setToolTip(look.toolTip);
}

void SystemTrayHost::Withdraw() {
    icon_.hide();
}

QRect SystemTrayHost::IconGeometry() const {
    return icon_.geometry();
}
