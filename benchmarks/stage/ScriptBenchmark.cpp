#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>
#include <utility>

#include "stage/play/MoviePlayback.h"
#include "stage/read/SwfReader.h"
#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/script/Assembler.h"

namespace {

// A two-frame movie whose first frame runs a loop of `iterations` steps each time it is
// shown: arithmetic, a variable on the root and a property of the root clip.
std::shared_ptr<const swf::Movie> ScriptHeavyMovie(int iterations) {
    Assembler as;
    as.Push("i").Push(0.0).Op(0x1D);
    const std::size_t loop = as.Size();
    as.Push("s").Push("s").Op(0x1C).Push("i").Op(0x1C).Push(2.0).Op(0x0C).Op(0x47).Op(0x1D);
    as.Push("_root").Op(0x1C).Push("_alpha").Push("i").Op(0x1C).Push(100.0).Op(0x3F).Op(0x4F);
    as.Push("i").Push("i").Op(0x1C).Op(0x50).Op(0x1D);
    as.Push("i").Op(0x1C).Push(double(iterations)).Op(0x48);
    as.If(std::int16_t(std::int64_t(loop) - std::int64_t(as.Size() + 5)));
    as.Op(0);
    const stage::Bytes doAction = stage::Tag(swf::TagCode::DoAction, as.Bytes());
    const stage::Bytes bytes =
        stage::Movie({0, 8000, 0, 6000}, {stage::RectangleShape(1, {0, 2000, 0, 2000}, 0x3060C0FF),
                                          stage::PlaceObject2(1, 1), doAction, stage::ShowFrame(),
                                          stage::ShowFrame(), stage::End()});
    return stage::ReadSwf(bytes.data(), bytes.size()).movie;
}

// Frames of a two-frame movie whose first frame runs the script: each the script's work (every
// other frame), then the picture.
void PlayFrames(benchmark::State& state, std::shared_ptr<const swf::Movie> movie) {
    stage::MoviePlayback playback(std::move(movie));
    QImage image(playback.StageSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        playback.NextFrame();
        playback.Render(image, stage::RenderQuality::High);
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}

void BM_ScriptHeavyFrame(benchmark::State& state) {
    PlayFrames(state, ScriptHeavyMovie(int(state.range(0))));
}
BENCHMARK(BM_ScriptHeavyFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A frame whose script fills an array with `length` numbers, reads each back, then reverses
// and sorts it: the elements are properties of the array, as Flash keeps them.
std::shared_ptr<const swf::Movie> ArrayHeavyMovie(int length) {
    Assembler as;
    as.Push("a").Push(0.0).Op(0x42).Op(0x1D);
    as.Push("i").Push(0.0).Op(0x1D);
    const std::size_t fill = as.Size();
    as.Push("i").Op(0x1C).Push(1.0).Push("a").Op(0x1C).Push("push").Op(0x52).Op(0x17);
    as.Push("i").Push("i").Op(0x1C).Op(0x50).Op(0x1D);
    as.Push("i").Op(0x1C).Push(double(length)).Op(0x48);
    as.If(std::int16_t(std::int64_t(fill) - std::int64_t(as.Size() + 5)));
    as.Push("i").Push(0.0).Op(0x1D);
    const std::size_t read = as.Size();
    as.Push("s").Push("s").Op(0x1C).Push("a").Op(0x1C).Push("i").Op(0x1C).Op(0x4E).Op(0x47);
    as.Op(0x1D);
    as.Push("i").Push("i").Op(0x1C).Op(0x50).Op(0x1D);
    as.Push("i").Op(0x1C).Push(double(length)).Op(0x48);
    as.If(std::int16_t(std::int64_t(read) - std::int64_t(as.Size() + 5)));
    as.Push(0.0).Push("a").Op(0x1C).Push("reverse").Op(0x52).Op(0x17);
    as.Push(16.0).Push(1.0).Push("a").Op(0x1C).Push("sort").Op(0x52).Op(0x17);
    as.Op(0);
    const stage::Bytes doAction = stage::Tag(swf::TagCode::DoAction, as.Bytes());
    const stage::Bytes bytes = stage::Movie(
        {0, 8000, 0, 6000}, {doAction, stage::ShowFrame(), stage::ShowFrame(), stage::End()});
    return stage::ReadSwf(bytes.data(), bytes.size()).movie;
}

void BM_ArrayHeavyFrame(benchmark::State& state) {
    PlayFrames(state, ArrayHeavyMovie(int(state.range(0))));
}
BENCHMARK(BM_ArrayHeavyFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
