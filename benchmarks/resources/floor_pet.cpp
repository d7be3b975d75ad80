// The least a pet that plays its movie can do: the empty program's window,
// tray icon and timers, and a stage at the pet's place that shows
// frames drawn once at start-up, one after another at the movie's rate.
// The resource budget compares the pet's processor time against it.
//   pukh_floor_pet FRAMES_PER_SECOND
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/MainWindowLayout.h"

namespace {

constexpr int kFrames = 48;

class Stage : public QWidget {
public:
    Stage(QWidget* parent, int framesPerSecond) : QWidget(parent) {
        setGeometry(MainWindowLayout::BoxOf("ShockwaveFlash1"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        const qreal ratio = devicePixelRatioF();
        for (int i = 0; i < kFrames; ++i) {
            QImage frame(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            frame.fill(QColor(40 + 4 * i, 120, 200 - 3 * i));
            frame.setDevicePixelRatio(ratio);
            frames_.push_back(frame);
        }
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            shown_ = (shown_ + 1) % frames_.size();
            update();
        });
        timer_.start((1000 + framesPerSecond / 2) / framesPerSecond);  // as the pet rounds it
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, frames_[shown_]); }

private:
    std::vector<QImage> frames_;
    std::size_t shown_ = 0;
    QTimer timer_;
};

class FloorWindow : public QWidget {
public:
    explicit FloorWindow(int framesPerSecond)
        : QWidget(nullptr, Qt::FramelessWindowHint), stage_(this, framesPerSecond) {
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
    Stage stage_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const int framesPerSecond = argc == 2 ? std::atoi(argv[1]) : 0;
    if (framesPerSecond < 1 || framesPerSecond > 120) {
        std::fprintf(stderr, "usage: %s FRAMES_PER_SECOND\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    FloorWindow window(framesPerSecond);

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
