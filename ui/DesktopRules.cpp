#include "ui/DesktopRules.h"

#include <QWindow>

#include "ui/TaskbarEntry.h"
#include "ui/WindowShape.h"

namespace {

Qt::WindowFlags MainWindowFlags(bool trayPresent) {
    // With a tray the window is a tool window: no taskbar entry, the tray icon
    // brings it back. Without one it keeps its taskbar entry.
    return Qt::FramelessWindowHint | (trayPresent ? Qt::Tool : Qt::Window);
}

}  // namespace

DesktopRules::DesktopRules(QWidget& window, WindowSystem system)
    : window_(window), system_(system) {}

// On X11 the window is cut in device pixels as it is mapped, so the slanted
// edges are as fine as the screen; a widget mask, in logical pixels, would
// step in blocks of the scale factor.
void DesktopRules::SetOutline(const QPolygon& outline) {
    outline_ = outline;
    if (system_ != WindowSystem::X11) {
        window_.setMask(QRegion(outline, Qt::WindingFill));
    }
    // A Wayland compositor takes the mask as the input region only: the
    // corners must be transparent in the picture itself.
    if (PaintsOutlineOnly()) {
        window_.setAttribute(Qt::WA_TranslucentBackground);
    }
}

void DesktopRules::CutToOutline() {
    if (system_ != WindowSystem::X11 || outline_.isEmpty()) {
        return;
    }
    const qreal ratio = window_.devicePixelRatioF();
    QPolygon device;
    for (const QPoint& point : outline_) {
        device.append((QPointF(point) * ratio).toPoint());
    }
    if (!ShapeWindow(window_, QRegion(device, Qt::WindingFill))) {
        window_.setMask(QRegion(outline_, Qt::WindingFill));
    }
}

bool DesktopRules::PaintsOutlineOnly() const {
    return system_ == WindowSystem::Wayland;
}

void DesktopRules::CreateTray(std::vector<std::unique_ptr<TrayHost>> hosts, const TrayLook& look) {
    tray_ = new TTrayIcon(std::move(hosts), look, &window_);
    connect(tray_, &TTrayIcon::Activated, this, &DesktopRules::ShowWindow);
    connect(tray_, &TTrayIcon::PresenceChanged, this, &DesktopRules::ApplyTrayPresence);
    window_.setWindowFlags(MainWindowFlags(tray_->Present()));
}

bool DesktopRules::TrayPresent() const {
    return tray_ != nullptr && tray_->Present();
}

// X11 desktops keep a minimised window in their taskbar or window list; a
// Wayland compositor may show it nowhere, and the program can't tell.
bool DesktopRules::CanMinimise() const {
    return TrayPresent() || system_ != WindowSystem::Wayland;
}

void DesktopRules::Minimise() {
    if (TrayPresent()) {
        window_.hide();
    } else if (CanMinimise()) {
        window_.showMinimized();
    }
}

void DesktopRules::ShowWindow() {
    window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void DesktopRules::ApplyTrayPresence(bool present) {
    const bool shown = window_.isVisible();
    window_.setWindowFlags(MainWindowFlags(present));
    // A window hidden to a tray that has gone would be out of reach: bring it back.
    if (shown || !present) {
        window_.show();
    }
}

void DesktopRules::StartDrag(const QPoint& globalPress) {
    QWindow* window = window_.windowHandle();
    if (window != nullptr && window->startSystemMove()) {
        return;
    }
    manualMove_ = true;
    manualMoveOffset_ = globalPress - window_.pos();
}

void DesktopRules::ContinueDrag(const QPoint& globalPosition) {
    if (manualMove_) {
        window_.move(globalPosition - manualMoveOffset_);
    }
}

void DesktopRules::EndDrag() {
    manualMove_ = false;
}

// Each mapping of the window renews its request to stay off the taskbar while
// the tray holds the way back, and its outline: a new native window has none.
void DesktopRules::WindowAboutToShow() {
    SetSkipTaskbar(window_, TrayPresent());
    CutToOutline();
}

// With a tray, a minimise from the desktop (taskbar, key, the window
// manager's button) hides the window to it instead, as the triangle does.
// The minimised state is cleared while the window is still shown: Qt maps a
// window whose minimised state it clears, and a hidden window mapped that way
// is on screen unpainted. Cleared first, the mapping is the window manager's
// restore, which the hide right after withdraws. A window minimised while the
// desktop is shown stays so: the window manager restores it when it stops.
void DesktopRules::WindowStateChanged() {
    if (!window_.isMinimized() || (TrayPresent() && ShowingDesktop())) {
        return;
    }
    if (TrayPresent() || !CanMinimise()) {
        window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    }
    if (TrayPresent()) {
        window_.hide();
    }
}
