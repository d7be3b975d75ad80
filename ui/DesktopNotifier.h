#pragma once

#include <QDBusConnection>
#include <QSet>
#include <functional>
#include <memory>

#include "ui/Notifier.h"
#include "ui/TrayBalloon.h"

// Messages through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), named after the
// desktop entry so the desktop's own settings can mute them; a balloon
// beside the tray icon where there is no such service. Each message takes the
// place of the one before, so they never pile up.
class DesktopNotifier : public TNotifier {
    Q_OBJECT
public:
    // iconPlace tells where the tray icon is, for the balloon.
    DesktopNotifier(std::function<QRect()> iconPlace,
                    QDBusConnection bus = QDBusConnection::sessionBus());

    void Notify(const QString& text) override;

private slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    void PopBalloon(const QString& text);

    std::function<QRect()> iconPlace_;
    QDBusConnection bus_;
    QSet<uint> shown_;
    uint last_ = 0;
    std::unique_ptr<TrayBalloon> balloon_;
};
