#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "stage/MoviePlayback.h"
#include "stage/SwfReader.h"
#include "stage/TShockwaveFlash.h"
#include "tests/stage/SwfTextBytes.h"

namespace {

std::vector<std::uint8_t> Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void Parse(benchmark::State& state, std::vector<std::uint8_t> bytes) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage::ReadSwf(bytes));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}

// What the stage does once per movie: read it and build its shapes' paths.
void LoadMovie(benchmark::State& state, std::vector<std::uint8_t> bytes) {
    for (auto _ : state) {
        const stage::SwfReadResult read = stage::ReadSwf(bytes);
        if (!read.Ok()) {
            state.SkipWithError(read.error.message.c_str());
            return;
        }
        stage::MoviePlayback playback(read.movie);
        benchmark::DoNotOptimize(playback);
    }
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One tick of the stage: the next frame, drawn into the cached image. With redraw, each
// frame is drawn in full (the image's height alternates by a pixel, so that nothing drawn
// before is kept), as a movie of a single still frame is drawn when the stage first shows it.
void Frame(benchmark::State& state, std::vector<std::uint8_t> bytes, QSize size,
           stage::RenderQuality quality, bool redraw) {
    const stage::SwfReadResult read = stage::ReadSwf(bytes);
    if (!read.Ok()) {
        state.SkipWithError(read.error.message.c_str());
        return;
    }
    stage::MoviePlayback playback(read.movie);
    const QSize first = size.isEmpty() ? playback.StageSize() : size;
    QImage images[2] = {
        QImage(first, QImage::Format_ARGB32_Premultiplied),
        QImage(first + QSize(0, redraw ? 1 : 0), QImage::Format_ARGB32_Premultiplied)};
    int which = 0;
    const double cpuBefore = CpuSeconds();
    for (auto _ : state) {
        playback.NextFrame();
        playback.Render(images[which], quality);
        which = redraw ? 1 - which : 0;
        benchmark::ClobberMemory();
    }
    // The process's processor time per frame, whatever threads it ran on.
    state.counters["process_cpu_us"] =
        (CpuSeconds() - cpuBefore) * 1e6 / double(std::max<std::int64_t>(1, state.iterations()));
}

// A field of device text in Liberation Sans, HTML with a few styles, wrapped over the stage.
std::vector<std::uint8_t> DeviceTextMovie() {
    const swf::Rect stage{0, 11000, 0, 8000};
    stage::TestEditText field;
    field.bounds = stage;
    field.fontId = 1;
    field.height = 360;
    field.html = field.multiline = field.wordWrap = true;
    field.useOutlines = false;
    for (int i = 0; i < 12; ++i) {
        field.text +=
            "<p align=\"justify\">The pet eats, <b>sleeps</b> and plays; "
            "<font color=\"#336699\" size=\"20\">its owner</font> looks after it "
            "<i>every day</i>.</p>";
    }
    return stage::Movie(
        stage, {stage::DefineFont2(2, 1, "_sans", {}, false), stage::DefineEditText(1, field),
                stage::PlaceObject2(1, 1), stage::ShowFrame(), stage::End()});
}

// Processor share of the event loop running for the given time.
double ShareWhileRunning(int milliseconds) {
    const double cpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return (CpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
}

// The stage as the main window has it, shown and playing: through the first loop of the
// movie and then for five seconds more.
void PlayingShare(benchmark::State& state, QString path, int loopMilliseconds) {
    for (auto _ : state) {
        TShockwaveFlash stage;
        stage.resize(100, 100);
        stage.show();
        stage.SetMovie(path);
        state.counters["first_loop_core_percent"] = ShareWhileRunning(loopMilliseconds) * 100;
        state.counters["core_percent"] = ShareWhileRunning(5000) * 100;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(MOVIE_DIR);
    // Every movie in the folder: the build's pic/ holds the pet's own.
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.swf"}, QDir::Files, QDir::Name)) {
        const std::string name = file.completeBaseName().toStdString();
        const QString path = file.filePath();
        const std::vector<std::uint8_t> bytes = Load(path);
        if (bytes.empty()) {
            continue;
        }
        benchmark::RegisterBenchmark((std::string("Parse/") + name).c_str(), Parse, bytes);
        benchmark::RegisterBenchmark((std::string("Load/") + name).c_str(), LoadMovie, bytes);
        benchmark::RegisterBenchmark((std::string("Frame100High/") + name).c_str(), Frame, bytes,
                                     QSize(100, 100), stage::RenderQuality::High, false);
        if (name == "Default") {
            const stage::SwfReadResult read = stage::ReadSwf(bytes);
            const int loop = read.Ok() && read.movie->frameRate > 0
                                 ? int(1000.0 * double(read.movie->timeline.frames.size()) /
                                       read.movie->frameRate)
                                 : 5000;
            benchmark::RegisterBenchmark("PlayingShare/Default", PlayingShare, path, loop)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    }
    const std::vector<std::uint8_t> heavy = Load(HEAVY_TESSELATION);
    if (!heavy.empty()) {
        benchmark::RegisterBenchmark("Parse/heavy_tesselation", Parse, heavy);
        benchmark::RegisterBenchmark("FrameOwnSizeLow/heavy_tesselation", Frame, heavy, QSize(),
                                     stage::RenderQuality::Low, true);
        benchmark::RegisterBenchmark("FrameOwnSizeHigh/heavy_tesselation", Frame, heavy, QSize(),
                                     stage::RenderQuality::High, true);
    }
    // Text: embedded glyphs of static texts, and a field of device text. Loading lays the
    // text out and builds its glyphs' paths; a frame draws them.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> texts = {
        {"acid-chars", Load(QString(CONFORMANCE_DIR) + "/acid-chars/test.swf")},
        {"acid-text-3", Load(QString(CONFORMANCE_DIR) + "/acid-text-3/test.swf")},
        {"device-text", DeviceTextMovie()}};
    for (const auto& [name, bytes] : texts) {
        if (bytes.empty()) {
            continue;
        }
        benchmark::RegisterBenchmark(("Load/" + name).c_str(), LoadMovie, bytes);
        benchmark::RegisterBenchmark(("FrameOwnSizeHigh/" + name).c_str(), Frame, bytes, QSize(),
                                     stage::RenderQuality::High, true);
        benchmark::RegisterBenchmark(("Frame100High/" + name).c_str(), Frame, bytes,
                                     QSize(100, 100), stage::RenderQuality::High, true);
    }
    // Frames with filters and blend modes, drawn in full each time, at the movie's own size
    // and at the pet's stage size.
    for (const char* name : {"filter-blur-size", "filter-drop-shadow-angles", "acid-filter-2",
                             "blend-multiply", "blend-layer-alpha"}) {
        const std::vector<std::uint8_t> bytes =
            Load(QString(CONFORMANCE_DIR) + "/" + name + "/test.swf");
        if (bytes.empty()) {
            continue;
        }
        benchmark::RegisterBenchmark((std::string("FrameOwnSizeHigh/") + name).c_str(), Frame,
                                     bytes, QSize(), stage::RenderQuality::High, true);
        benchmark::RegisterBenchmark((std::string("Frame100High/") + name).c_str(), Frame, bytes,
                                     QSize(100, 100), stage::RenderQuality::High, true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
