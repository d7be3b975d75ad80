/*
 * Shows messages as balloons of a borrowed tray icon, which must outlive it, and relays clicks.
 */
#include "ui/BalloonNotifier.h"

#include "ui/ErrorMessage.h"

BalloonNotifier::BalloonNotifier(QSystemTrayIcon& icon) : icon_(icon) {
    connect(&icon_, &QSystemTrayIcon::messageClicked, this, &TNotifier::Clicked);
}

void BalloonNotifier::Notify(const QString& text) {
    icon_.showMessage(kApplicationTitle, text, icon_.icon());
}
