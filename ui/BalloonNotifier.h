#pragma once

#include <QSystemTrayIcon>

#include "ui/Notifier.h"

// Messages as the tray icon's balloons, the way Windows shows a program's
// notices; a click on one is reported.
class BalloonNotifier : public TNotifier {
    Q_OBJECT
public:
    explicit BalloonNotifier(QSystemTrayIcon& icon);

    void Notify(const QString& text) override;

private:
    QSystemTrayIcon& icon_;
};
