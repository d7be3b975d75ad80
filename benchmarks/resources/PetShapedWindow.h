#pragma once

// What the resource budget's reference programs share with the pet and with
// each other: a frameless 297 x 332 window at the pet's place, filled blue,
// that prints a marker on its first paint and hides on a press, and a tray
// icon that brings it back, with the pet's two idle timers (1 s and 5 s).
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "ui/MainWindowLayout.h"

class PetShapedWindow : public QWidget {
public:
    PetShapedWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
        setFixedSize(MainWindowLayout::kClientSize);
        move(MainWindowLayout::kStartPosition);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), QColor(0, 0, 200));
        if (!painted_) {
            painted_ = true;
            std::printf("first frame painted\n");
            std::fflush(stdout);
        }
    }
    void mousePressEvent(QMouseEvent*) override { hide(); }

private:
    bool painted_ = false;
};

// Shows the window with the tray icon and the idle timers and runs the event loop.
inline int RunWithTrayAndTimers(QApplication& app, QWidget& window) {
    QPixmap face(32, 32);
    face.fill(QColor(255, 220, 0));
    QSystemTrayIcon tray{QIcon(face)};
    QObject::connect(&tray, &QSystemTrayIcon::activated, &window, [&window] {
        window.show();
        window.raise();
    });
    tray.show();

    QTimer fast;
    QTimer slow;
    QObject::connect(&fast, &QTimer::timeout, [] {});
    QObject::connect(&slow, &QTimer::timeout, [] {});
    fast.start(1000);
    slow.start(5000);

    window.show();
    return app.exec();
}
