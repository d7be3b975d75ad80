// The least a pet that plays its movie can do: the empty program's window,
// tray icon and timers, and a stage at the pet's place that shows
// frames drawn once at start-up, one after another at the movie's rate.
// The resource budget compares the pet's processor time against it.
//   pukh_floor_pet FRAMES_PER_SECOND
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchmarks/resources/PetShapedWindow.h"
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

class FloorWindow : public PetShapedWindow {
public:
    explicit FloorWindow(int framesPerSecond) : stage_(this, framesPerSecond) {}

private:
    Stage stage_;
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
    return RunWithTrayAndTimers(app, window);
}
