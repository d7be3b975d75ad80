/*
 * Keeps the icon in one host at a time. Host signals lead to MoveToPreferred, which asks the hosts
 * in list order, withdraws the icon from the old one before showing it in the new, and reports a
 * change of presence. look_ is kept even with no host, so the next one gets the latest look.
 */
#include "ui/TrayIcon.h"

#include <QGuiApplication>

TTrayIcon::TTrayIcon(std::vector<std::unique_ptr<TrayHost>> hosts, const TrayLook& look,
                     QObject* parent)
    : QObject(parent), look_(look) {
    for (auto& owned : hosts) {
        // Ownership passes from the unique_ptr to the QObject parent.
        TrayHost* host = owned.release();
        host->setParent(this);
        hosts_.push_back(host);
        connect(host, &TrayHost::Appeared, this, [this, host] { HostAppeared(host); });
        connect(host, &TrayHost::Vanished, this, [this, host] { HostVanished(host); });
        connect(host, &TrayHost::Activated, this, &TTrayIcon::Activated);
    }
    MoveToPreferred(false);
}

void TTrayIcon::HostAppeared(TrayHost* host) {
    if (host == active_) {
        // A new host replaced the one that held the icon.
        active_->Show(look_);
        return;
    }
    MoveToPreferred(Present());
}

void TTrayIcon::HostVanished(TrayHost* host) {
    if (host != active_) {
        return;
    }
    // Cleared first so that MoveToPreferred does not call Withdraw on the vanished host; Present()
    // is now false, hence the explicit true.
    active_ = nullptr;
    MoveToPreferred(true);
}

void TTrayIcon::MoveToPreferred(bool wasPresent) {
    TrayHost* preferred = nullptr;
    for (TrayHost* host : hosts_) {
        if (host->Present()) {
            preferred = host;
            break;
        }
    }
    if (preferred != active_) {
        if (active_ != nullptr) {
            active_->Withdraw();
        }
        active_ = preferred;
        if (active_ != nullptr) {
            active_->Show(look_);
        }
    }
    // A move from one host to another leaves presence true before and after, so nothing is
    // emitted.
    if (wasPresent != Present()) {
        emit PresenceChanged(Present());
    }
}

void TTrayIcon::SetLook(const TrayLook& look) {
    look_ = look;
    if (active_ != nullptr) {
        active_->Update(look_);
    }
}

QRect TTrayIcon::IconGeometry() const {
    return active_ != nullptr ? active_->IconGeometry() : QRect();
}
