#include "stage/MoviePlayback.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <exception>

MoviePlayback::MoviePlayback(std::shared_ptr<const SwfMovie> movie)
    : movie_(std::move(movie)),
      renderer_(movie_),
      root_(std::make_unique<TimelineInstance>(*movie_, movie_->timeline, budget_, 0)) {}

void MoviePlayback::NextFrame() {
    root_->Advance();
}

// Qt's raster engine hands the spans of a large fill to threads of the global pool unless it
// runs on one of them already. For a stage this small the hand-offs cost far more than the
// drawing, so the whole frame is drawn on one pool thread while this one waits.
void MoviePlayback::Render(QImage& target, RenderQuality quality) const {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        renderer_.Render(target, *root_, quality);
        return;
    }
    QSemaphore done;
    std::exception_ptr failure;
    pool->start([&] {
        try {
            renderer_.Render(target, *root_, quality);
        } catch (...) {
            failure = std::current_exception();
        }
        done.release();
    });
    done.acquire();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QSize MoviePlayback::StageSize() const {
    const SwfRect& stage = movie_->stage;
    const double width = (double(stage.xMax) - stage.xMin) / 20.0;
    const double height = (double(stage.yMax) - stage.yMin) / 20.0;
    return QSize(int(std::clamp(std::round(width), 1.0, 16384.0)),
                 int(std::clamp(std::round(height), 1.0, 16384.0)));
}
