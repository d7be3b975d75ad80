// The longest the event loop waits while the stage plays a movie: for each file, the stage
// plays it for a few seconds while a 1 ms timer notes the widest gap between its ticks.
//   pukh_stage_stalls [--seconds N] MOVIE...
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "stage/TShockwaveFlash.h"

namespace {

double WorstStallMs(const QString& movie, int seconds) {
    TShockwaveFlash stage;
    stage.resize(100, 100);
    stage.show();
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    clock.start();
    tick.start(1);
    stage.SetMovie(movie);
    loop.exec();
    return double(worst) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    int seconds = 5;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--seconds") == 0) {
        seconds = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--seconds N] MOVIE...\n", argv[0]);
        return 2;
    }
    std::printf("%-40s %s\n", "movie", "worst event-loop stall");
    // The same wait with no movie at all: what the machine itself adds.
    std::printf("%-40s %8.1f ms\n", "(none)", WorstStallMs(QString(), seconds));
    for (int i = first; i < argc; ++i) {
        std::printf("%-40s %8.1f ms\n", argv[i],
                    WorstStallMs(QString::fromLocal8Bit(argv[i]), seconds));
        std::fflush(stdout);
    }
    return 0;
}
