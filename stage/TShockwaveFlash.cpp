#include "stage/TShockwaveFlash.h"

#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <optional>
#include <vector>

#include "stage/play/FrameWorker.h"
#include "stage/sound/SinkLoader.h"

namespace {

// The stage's frames are 100 x 100 logical pixels: a frame with its layers and masks fits in
// 16 MiB at three device pixels to one, and so do the pictures of a looping movie.
constexpr stage::FrameWorker::Limits kStageLimits{16u << 20, 16u << 20, 1.0};

}  // namespace

struct TShockwaveFlash::Stage {
    explicit Stage(TShockwaveFlash* owner)
        : worker(kStageLimits, [owner](stage::FrameAnswer answer) {
              QMetaObject::invokeMethod(
                  owner, [owner, answer = std::move(answer)] { owner->Take(answer); },
                  Qt::QueuedConnection);
          }) {}

    unsigned generation = 0;
    bool loaded = false;  // the worker has a movie that may move
    QSize pixels;         // the size asked of the worker
    QTimer timer;
    // A frame that was on its way when the stage was hidden, shown when it is shown again.
    std::optional<stage::FrameAnswer> held;
    QImage frame;                         // the picture showing, null for an empty stage
    std::vector<stage::FramePatch> loop;  // frames over `frame` while the movie loops
    std::vector<std::size_t> loopFrames;  // the root timeline's frame of each
    std::vector<std::vector<const swf::SoundStart*>> loopSpriteSounds;  // their sprites' sounds
    std::size_t loopAt = 0;
    std::shared_ptr<sound::MovieSound> sound;  // null: the movie plays nothing
    stage::FrameWorker worker;                 // last: answers may come as soon as it exists
};

TShockwaveFlash::TShockwaveFlash(QWidget* parent)
    : QWidget(parent), stage_(std::make_unique<Stage>(this)) {
    stage_->timer.setTimerType(Qt::PreciseTimer);
    connect(&stage_->timer, &QTimer::timeout, this, &TShockwaveFlash::NextFrame);
}

TShockwaveFlash::~TShockwaveFlash() {
    StopSound();
}

void TShockwaveFlash::SetMovie(const QString& path) {
    StopSound();
    ++stage_->generation;
    stage_->held.reset();
    stage_->loaded = false;
    stage_->loop.clear();
    UpdateTimer();
    stage_->pixels = Pixels();
    stage_->worker.Load(path.toStdString(), stage_->pixels, devicePixelRatioF(),
                        stage_->generation);
}

void TShockwaveFlash::Take(const stage::FrameAnswer& answer) {
    if (answer.generation != stage_->generation) {
        return;
    }
    const bool next = answer.kind == stage::FrameAnswer::Kind::Frame ||
                      answer.kind == stage::FrameAnswer::Kind::Loop;
    if (next && !isVisible()) {
        stage_->held = answer;
        return;
    }
    switch (answer.kind) {
        case stage::FrameAnswer::Kind::First:
            stage_->loaded = true;
            stage_->timer.setInterval(answer.intervalMs);
            StartSound(answer.sound);
            Show(answer.picture);
            ShowSoundFrame(answer.rootFrame, answer.spriteSounds);
            break;
        case stage::FrameAnswer::Kind::Frame:
            stage_->loop.clear();
            Show(answer.picture);
            ShowSoundFrame(answer.rootFrame, answer.spriteSounds);
            break;
        case stage::FrameAnswer::Kind::Loop:
            stage_->loop = answer.loop;
            stage_->loopFrames = answer.loopFrames;
            stage_->loopSpriteSounds = answer.loopSpriteSounds;
            stage_->loopAt = 0;
            ShowLoopSoundFrame();
            stage_->frame = answer.picture;
            setAttribute(Qt::WA_OpaquePaintEvent, !answer.picture.isNull());
            update();
            break;
        case stage::FrameAnswer::Kind::Empty:
            stage_->loaded = false;
            stage_->loop.clear();
            StopSound();
            Show(QImage());
            break;
    }
    UpdateTimer();
}

void TShockwaveFlash::NextFrame() {
    if (Pixels() != stage_->pixels) {
        UpdateSize();
        return;
    }
    if (stage_->loop.empty()) {
        stage_->worker.Next();
        return;
    }
    const stage::FramePatch& was = stage_->loop[stage_->loopAt];
    stage_->loopAt = (stage_->loopAt + 1) % stage_->loop.size();
    const stage::FramePatch& now = stage_->loop[stage_->loopAt];
    ShowLoopSoundFrame();
    // Only where the patches lie does the picture change.
    if (now.image.cacheKey() != was.image.cacheKey()) {
        update(was.LogicalRect() | now.LogicalRect());
    }
}

// The desktop's stream opens for a movie with sound; for a silent one it stays closed.
void TShockwaveFlash::StartSound(const std::shared_ptr<sound::MovieSound>& movieSound) {
    stage_->sound = movieSound;
    if (movieSound != nullptr) {
        sound::DesktopSoundSink()->Play(movieSound->Output());
    }
}

// Every sound of the movie ends at once, and the stream closes.
void TShockwaveFlash::StopSound() {
    if (stage_->sound == nullptr) {
        return;
    }
    stage_->sound.reset();
    sound::DesktopSoundSink()->Play(nullptr);
}

void TShockwaveFlash::ShowSoundFrame(std::size_t rootFrame,
                                     const std::vector<const swf::SoundStart*>& spriteSounds) {
    if (stage_->sound != nullptr) {
        stage_->sound->ShowFrame(rootFrame);
        stage_->sound->StartSounds(spriteSounds);
    }
}

void TShockwaveFlash::ShowLoopSoundFrame() {
    const std::size_t at = stage_->loopAt;
    if (at < stage_->loopFrames.size() && at < stage_->loopSpriteSounds.size()) {
        ShowSoundFrame(stage_->loopFrames[at], stage_->loopSpriteSounds[at]);
    }
}

// A frame covers the whole widget, so what lies behind it is not painted first.
void TShockwaveFlash::Show(const QImage& picture) {
    if (picture.cacheKey() == stage_->frame.cacheKey()) {
        return;
    }
    stage_->frame = picture;
    setAttribute(Qt::WA_OpaquePaintEvent, !picture.isNull());
    update();
}

void TShockwaveFlash::UpdateTimer() {
    const bool moves = stage_->loaded && (stage_->loop.empty() || stage_->loop.size() > 1);
    const bool run = moves && isVisible();
    if (run && !stage_->timer.isActive()) {
        stage_->timer.start();
    } else if (!run) {
        stage_->timer.stop();
    }
}

void TShockwaveFlash::UpdateSize() {
    const QSize pixels = Pixels();
    if (pixels == stage_->pixels) {
        return;
    }
    stage_->pixels = pixels;
    stage_->loop.clear();
    stage_->worker.Resize(pixels, devicePixelRatioF());
    UpdateTimer();
}

QSize TShockwaveFlash::Pixels() const {
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void TShockwaveFlash::paintEvent(QPaintEvent*) {
    if (stage_->frame.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, stage_->frame);
    if (!stage_->loop.empty()) {
        const stage::FramePatch& patch = stage_->loop[stage_->loopAt];
        painter.drawImage(QPointF(patch.at) / patch.image.devicePixelRatio(), patch.image);
    }
}

void TShockwaveFlash::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateSize();
}

void TShockwaveFlash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stage_->held) {
        const stage::FrameAnswer held = std::move(*stage_->held);
        stage_->held.reset();
        Take(held);
    }
    UpdateSize();
    UpdateTimer();
}

void TShockwaveFlash::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    UpdateTimer();
}
