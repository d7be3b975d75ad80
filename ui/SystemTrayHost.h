#pragma once

#include <QSystemTrayIcon>

#include "ui/TrayHost.h"

// The notification area as Qt's own tray icon reaches it: Windows' taskbar,
// where Qt adds the icon again when Explorer restarts. Its balloon messages
// are the notifier's (BalloonNotifier).
class SystemTrayHost : public TrayHost {
    Q_OBJECT
public:
    SystemTrayHost();

    bool Present() const override;
    void Show(const TrayLook& look) override;
    void Update(const TrayLook& look) override;
    void Withdraw() override;
    QRect IconGeometry() const override;

    QSystemTrayIcon& Icon() { return icon_; }

private:
    QSystemTrayIcon icon_;
};
