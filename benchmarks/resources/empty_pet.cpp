// The smallest program with the pet's shape on screen: one frameless 297 x 332
// window at the pet's place, a tray icon and two idle timers (1 s and 5 s).
// The resource budget compares the pet against it. It fills its window blue,
// prints a marker on its first paint, hides on a press and comes back from
// the tray.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "ui/MainWindowLayout.h"

namespace {

class EmptyWindow : public QWidget {
public:
    EmptyWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
        setFixedSize(MainWindowLayout::kClientSize);
        move(MainWindowLayout::kStartPosition);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0, 0, 200));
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    EmptyWindow window;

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
