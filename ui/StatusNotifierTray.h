#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QString>

#include "ui/TrayHost.h"

class StatusNotifierItemAdaptor;

// The notification area of the freedesktop StatusNotifierItem protocol, which
// KDE Plasma, GNOME's AppIndicator extension, XFCE and waybar show. It watches
// the session bus for the watcher service, exports the item on the
// application's one bus connection, and registers it with each watcher that
// appears.
class StatusNotifierTray : public TrayHost {
    Q_OBJECT
public:
    explicit StatusNotifierTray(QDBusConnection bus = QDBusConnection::sessionBus());
    ~StatusNotifierTray() override;

    bool Present() const override { return present_; }
    void Show(const TrayLook& look) override;
    void Update(const TrayLook& look) override;
    void Withdraw() override;

    // The bus name the item is exported under.
    const QString& ServiceName() const { return serviceName_; }

private:
    friend class StatusNotifierItemAdaptor;

    void OwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);
    bool Export();

    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    StatusNotifierItemAdaptor* adaptor_ = nullptr;
    QString serviceName_;
    bool present_ = false;
    bool exported_ = false;
    TrayLook look_;
};
