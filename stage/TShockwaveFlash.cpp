#include "stage/TShockwaveFlash.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <string>

#include "stage/MoviePlayback.h"
#include "stage/SwfReader.h"

namespace {

// Frames per second used when the file asks for none or an absurd rate.
constexpr double kDefaultFrameRate = 12;
constexpr double kMaxFrameRate = 120;

bool IsAnimated(const swf::Movie& movie) {
    return movie.timeline.frames.size() > 1 ||
           std::any_of(movie.sprites.begin(), movie.sprites.end(), [](const auto& sprite) {
               return sprite.second->timeline.frames.size() > 1;
           });
}

stage::SwfReadResult ReadMovie(const QString& path) {
    return stage::ReadSwfFile(QFile::encodeName(path).toStdString());
}

}  // namespace

struct TShockwaveFlash::Stage {
    std::unique_ptr<stage::MoviePlayback> playback;
    bool animated = false;
    QTimer timer;
    QImage frame;       // the current frame at the widget's size
    std::string shown;  // the display-list state that frame shows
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
    ClearFrame();
    try {
        const stage::SwfReadResult read = ReadMovie(path);
        if (read.Ok()) {
            stage_->playback = std::make_unique<stage::MoviePlayback>(read.movie);
            stage_->animated = IsAnimated(*read.movie);
            const double rate =
                read.movie->frameRate > 0 ? read.movie->frameRate : kDefaultFrameRate;
            stage_->timer.setInterval(int(1000.0 / std::min(rate, kMaxFrameRate) + 0.5));
            RenderFrame();
        }
    } catch (const std::exception&) {
        stage_->playback.reset();
        ClearFrame();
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
        if (!RenderFrame()) {
            return;
        }
    } catch (const std::exception&) {
        stage_->playback.reset();
        ClearFrame();
        UpdateTimer();
    }
    update();
}

bool TShockwaveFlash::RenderFrame() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (!stage_->playback || pixels.isEmpty()) {
        ClearFrame();
        return true;
    }
    std::string state = stage_->playback->State();
    if (state == stage_->shown && stage_->frame.size() == pixels) {
        return false;
    }
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        ClearFrame();
        return true;
    }
    // Drawn in device pixels; the ratio is set afterwards so that the
    // renderer's painter does not scale a second time.
    stage_->playback->Render(picture, stage::RenderQuality::High);
    picture.setDevicePixelRatio(ratio);
    stage_->frame = picture;
    stage_->shown = std::move(state);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    return true;
}

void TShockwaveFlash::ClearFrame() {
    stage_->frame = QImage();
    stage_->shown.clear();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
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
        ClearFrame();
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
