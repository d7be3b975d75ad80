#pragma once

#include <QObject>
#include <QPoint>
#include <QPolygon>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/TrayIcon.h"
#include "ui/WindowSystem.h"

// How the main window lives on the desktop. With a notification area the
// window is a tool window without a taskbar entry, minimising hides it to the
// tray and the tray icon brings it back; without one it is a normal window
// that minimises to its taskbar entry. A window hidden to a tray that goes
// away is shown again. The frameless window is dragged by the window system
// where it can, else by following the pointer.
//
// On Wayland a minimised window has no way back but the tray: without one
// the window stays shown. There the outline only takes the input; the window
// is translucent and paints inside its outline alone.
//
// The window calls in from its event handlers; the rules act on it.
class DesktopRules : public QObject {
    Q_OBJECT
public:
    explicit DesktopRules(QWidget& window, WindowSystem system = CurrentWindowSystem());

    // Cuts the window to the outline. Call before the window is first shown.
    void SetOutline(const QPolygon& outline);
    // Whether the window must leave the outside of its outline unpainted,
    // being see-through there.
    bool PaintsOutlineOnly() const;

    // Makes the tray icon, offered to the given kinds of host, and gives the
    // window the flags that go with the desktop as it is now. Call once,
    // before the window is first shown.
    void CreateTray(std::vector<std::unique_ptr<TrayHost>> hosts, const TrayLook& look);

    // Whether the tray holds the way back to a hidden window.
    bool TrayPresent() const;
    // The tray icon, once made.
    TTrayIcon* Tray() const { return tray_; }

    // Brings the window back, from the tray or a message: shown, restored, in front.
    void ShowWindow();

    // Whether a minimised window could be brought back.
    bool CanMinimise() const;
    // The window's own "minimise" control.
    void Minimise();

    // A press on a bare part of the window starts a drag; the pointer's moves
    // carry the window until the button is released.
    void StartDrag(const QPoint& globalPress);
    void ContinueDrag(const QPoint& globalPosition);
    void EndDrag();

    // From the window's show event, before it is mapped.
    void WindowAboutToShow();
    // From the window's change event, on a window state change.
    void WindowStateChanged();

private:
    void ApplyTrayPresence(bool present);
    void CutToOutline();

    QWidget& window_;
    WindowSystem system_;
    QPolygon outline_;
    TTrayIcon* tray_ = nullptr;
    bool manualMove_ = false;
    QPoint manualMoveOffset_;
};
