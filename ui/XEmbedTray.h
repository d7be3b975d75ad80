#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <memory>

#include "ui/TrayHost.h"
#include "ui/TrayIconWindow.h"

// The X11 system tray (the XEmbed protocol of trayer, stalonetray, XFCE's
// and LXDE's panels). It follows the owner of the screen's
// _NET_SYSTEM_TRAY_S<n> selection through XFixes selection events and docks
// a fresh icon window into each new owner.
class XEmbedTray : public TrayHost, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Whether the program runs on X11 with the XFixes extension.
    static bool Usable();

    XEmbedTray();
    ~XEmbedTray() override;

    bool Present() const override { return owner_ != XCB_NONE; }
    void Show(const TrayLook& look) override;
    void Update(const TrayLook& look) override;
    void Withdraw() override;
    QRect IconGeometry() const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void OwnerChanged(xcb_window_t owner);
    void IconReparented(const xcb_reparent_notify_event_t& event);
    void Dock();
    void AskForSize();

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    xcb_atom_t opcode_ = XCB_NONE;
    xcb_atom_t xembedInfo_ = XCB_NONE;
    uint8_t selectionNotify_ = 0;
    xcb_window_t owner_ = XCB_NONE;
    std::unique_ptr<TrayIconWindow> window_;
    TrayLook look_;
};
