#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QBuffer>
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

#include "stage/TShockwaveFlash.h"
#include "stage/play/MoviePlayback.h"
#include "stage/read/SwfReader.h"
#include "tests/stage/HandMadeSwf.h"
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

// A 4000 x 4000 JPEG photograph-like picture filling a 550 x 400 stage through a smoothed,
// clipped bitmap fill: the bitmap drawn about ten times smaller than its size.
std::vector<std::uint8_t> LargeBitmapMovie() {
    constexpr int kSide = 4000;
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            line[x] = qRgb((x * 255) / kSide, (y * 255) / kSide, ((x ^ y) >> 3) & 0xFF);
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 90);
    std::vector<std::uint8_t> bitmap = {1, 0};
    bitmap.insert(bitmap.end(), jpeg.begin(), jpeg.end());
    const swf::Rect stage{0, 11000, 0, 8000};
    const std::int32_t twipsPerPixel = 2;  // 8000 twips of bitmap over 11000 of stage
    return stage::Movie(stage, {stage::Tag(swf::TagCode::DefineBitsJpeg2, bitmap),
                                stage::BitmapShape(2, stage, 1, 0x41, twipsPerPixel),
                                stage::PlaceObject2(1, 2), stage::ShowFrame(), stage::End()});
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
    // Bitmaps: one much larger than the stage (decoding it is part of loading), and the
    // conformance case of bitmap fills. Morph shapes: a gradient morph made over each frame.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pictures = {
        {"large-bitmap", LargeBitmapMovie()},
        {"acid-bitmap-fill", Load(QString(CONFORMANCE_DIR) + "/acid-bitmap-fill/test.swf")},
        {"morph-invalid-clip-depth",
         Load(QString(CONFORMANCE_DIR) + "/morph-invalid-clip-depth/test.swf")}};
    for (const auto& [name, bytes] : pictures) {
        if (bytes.empty()) {
            continue;
        }
        benchmark::RegisterBenchmark(("Load/" + name).c_str(), LoadMovie, bytes)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FrameOwnSizeHigh/" + name).c_str(), Frame, bytes, QSize(),
                                     stage::RenderQuality::High, true);
        benchmark::RegisterBenchmark(("Frame100High/" + name).c_str(), Frame, bytes,
                                     QSize(100, 100), stage::RenderQuality::High, true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
