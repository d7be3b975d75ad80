#include "stage/TShockwaveFlash.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "stage/MoviePlayback.h"
#include "stage/SwfReader.h"

namespace {

// Frames per second used when the file asks for none or an absurd rate.
constexpr double kDefaultFrameRate = 12;
constexpr double kMaxFrameRate = 120;

bool IsAnimated(const SwfMovie& movie) {
    return movie.timeline.frames.size() > 1 ||
           std::any_of(movie.sprites.begin(), movie.sprites.end(), [](const auto& sprite) {
               return sprite.second->timeline.frames.size() > 1;
           });
}

}  // namespace

struct TShockwaveFlash::Stage {
    std::unique_ptr<MoviePlayback> playback;
    bool animated = false;
    QTimer timer;
    QImage frame;  // the current frame at the widget's size, drawn only when it changes
};

TShockwaveFlash::TShockwaveFlash(QWidget* parent)
    : QWidget(parent), stage_(std::make_unique<Stage>()) {
    stage_->timer.setTimerType(Qt::PreciseTimer);
    connect(&stage_->timer, &QTimer::timeout, this, &TShockwaveFlash::NextFrame);
}

TShockwaveFlash::~TShockwaveFlash() = default;

void TShockwaveFlash::SetMovie(const QString& path) {
    stage_->timer.stop();
    stage_->playback.reset();
    stage_->frame = QImage();
    try {
        const SwfReadResult read = ReadSwfFile(QFile::encodeName(path).toStdString());
        if (read.Ok()) {
            stage_->playback = std::make_unique<MoviePlayback>(read.movie);
            stage_->animated = IsAnimated(*read.movie);
            const double rate =
                read.movie->frameRate > 0 ? read.movie->frameRate : kDefaultFrameRate;
            stage_->timer.setInterval(int(1000.0 / std::min(rate, kMaxFrameRate) + 0.5));
            RenderFrame();
        }
    } catch (const std::exception&) {
        stage_->playback.reset();
        stage_->frame = QImage();
    }
    UpdateTimer();
    update();
}

void TShockwaveFlash::NextFrame() {
    if (!stage_->playback) {
        return;
    }
    try {
        stage_->playback->NextFrame();
        RenderFrame();
    } catch (const std::exception&) {
        stage_->playback.reset();
        stage_->frame = QImage();
        UpdateTimer();
    }
    update();
}

void TShockwaveFlash::RenderFrame() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (!stage_->playback || pixels.isEmpty()) {
        stage_->frame = QImage();
        return;
    }
    if (stage_->frame.size() != pixels) {
        stage_->frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        stage_->frame.setDevicePixelRatio(ratio);
    }
    if (!stage_->frame.isNull()) {
        stage_->playback->Render(stage_->frame, RenderQuality::High);
    }
}

void TShockwaveFlash::UpdateTimer() {
    const bool run = stage_->playback && stage_->animated && isVisible();
    if (run && !stage_->timer.isActive()) {
        stage_->timer.start();
    } else if (!run) {
        stage_->timer.stop();
    }
}

void TShockwaveFlash::paintEvent(QPaintEvent*) {
    if (stage_->frame.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, stage_->frame);
}

void TShockwaveFlash::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    try {
        RenderFrame();
    } catch (const std::exception&) {
        stage_->frame = QImage();
    }
}

void TShockwaveFlash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateTimer();
}

void TShockwaveFlash::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    UpdateTimer();
}
