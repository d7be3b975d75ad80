#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "ui/TrayHost.h"

// The pet's icon in the notification area. It holds the kinds of tray host
// in order of preference and shows the icon in the first one present; when a
// host appears, vanishes or restarts, it moves the icon, registering it once
// for each appearance. It learns of hosts from their events, never by polling.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    TTrayIcon(std::vector<std::unique_ptr<TrayHost>> hosts, const TrayLook& look, QObject* parent);

    // Whether some notification area holds the icon now.
    bool Present() const { return active_ != nullptr; }
    const TrayLook& Look() const { return look_; }
    void SetLook(const TrayLook& look);
    // Where the icon is on the screen, when the host says so.
    QRect IconGeometry() const;

signals:
    void PresenceChanged(bool present);
    // A left or right press on the icon.
    void Activated();

private:
    void HostAppeared(TrayHost* host);
    void HostVanished(TrayHost* host);
    // Shows the icon in the first host present, if it is not there already.
    void MoveToPreferred(bool wasPresent);

    std::vector<TrayHost*> hosts_;  // children of the icon
    TrayHost* active_ = nullptr;
    TrayLook look_;
};

// The hosts of this desktop: StatusNotifierItem on the session bus, then the
// X11 system tray where the platform is X11.
std::vector<std::unique_ptr<TrayHost>> DesktopTrayHosts();
