#pragma once

#include <QSystemTrayIcon>
#include <QTimer>

// Tells whether the desktop has a notification area now.
using TrayProbe = bool (*)();

// The pet's icon in the notification area, with the application icon and
// title. It watches the desktop every two seconds: when a notification area
// appears (a tray host started or restarted), the icon registers itself anew,
// so a hidden window never loses its way back.
class TTrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    TTrayIcon(TrayProbe probe, QObject* parent);

    // Whether a notification area was there at the last look.
    bool Present() const { return present_; }

    // Looks at the desktop now; on a change re-registers the icon when the
    // area came back, then reports the change.
    void Watch();

signals:
    void PresenceChanged(bool present);

private:
    TrayProbe probe_;
    bool present_;
    QTimer watchTimer_;
};
