#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "save/SaveFile.h"
#include "sim/ActionClock.h"
#include "sim/LifeClock.h"
#include "sim/NewPet.h"
#include "tests/save/TempFolder.h"

namespace {

// A view that does nothing but count, so only the simulation is measured.
class CountingView : public PetView {
public:
    long calls = 0;
    void ShowStats(const PetState&) override { ++calls; }
    void ShowAge(int) override { ++calls; }
    void OtklBut() override { ++calls; }
    void VklBut() override { ++calls; }
    void EnableNewButton() override { ++calls; }
    void PlayMovie(const MovieName&) override { ++calls; }
    void SetActionClock(bool) override { ++calls; }
    void SetLifeClock(bool) override { ++calls; }
};

constexpr int kLifeTicks = 18000;
constexpr int kSecondsPerLifeTick = 5;
constexpr int kSecondsPerChoice = 7;
constexpr std::array<int, 13> kChoices{11, 4, 12, 10, 6, 1, 2, 3, 5, 7, 8, 9, 13};

// A whole 20-year life: 90,000 action-clock ticks with a life-clock tick every
// fifth one and a new action chosen every seven seconds.
void BM_WholeLife(benchmark::State& benchState) {
    for (auto _ : benchState) {
        PetState pet;
        CountingView view;
        NewPet(pet, view);
        std::size_t choice = 0;
        for (int second = 1; second <= kLifeTicks * kSecondsPerLifeTick; ++second) {
            if (second % kSecondsPerChoice == 0) {
                pet.PendingAction = kChoices[choice++ % kChoices.size()];
            }
            ActionClockTick(pet, view);
            if (second % kSecondsPerLifeTick == 0) {
                LifeClockTick(pet, view);
            }
        }
        benchmark::DoNotOptimize(pet);
        benchmark::DoNotOptimize(view.calls);
    }
}
BENCHMARK(BM_WholeLife)->Unit(benchmark::kMillisecond);

// A saved pet after a hand-added section, in its own temporary folder. A
// size above that of the pet alone fills the section with foreign lines up to
// it, so each look-up runs through all of them; past the size limit the file
// is made sparse, as it is never read.
struct PetFile {
    explicit PetFile(std::size_t size) {
        const std::string pet =
            "[param]\nnastr=64\nmed=88\neat=41\nfriend=97\nnight=72\n"
            "gig=55\ntual=63\n\n[voz]\ng=7\ng2=412\n\n[z]\nz=498\n";
        std::string text = "[notes]\nname=Pukh\n";
        const std::size_t filled = std::min(size, kMaxSaveFileSize);
        while (text.size() + kForeignLine.size() + pet.size() + 1 <= filled) {
            text += kForeignLine;
        }
        TempFolder::Write(path, text + "\n" + pet);
        if (size > kMaxSaveFileSize) {
            std::filesystem::resize_file(path, size);
        }
    }
    static constexpr std::string_view kForeignLine = "note = a line another program keeps\n";
    TempFolder folder;
    const std::string path = folder.File("file.ini");
};

// The pet alone, a file just under the limit (room left for a save), and
// 1 GiB, which is not read.
constexpr std::int64_t kPetAlone = 0;
constexpr std::int64_t kLimitSized = kMaxSaveFileSize - 256;
constexpr std::int64_t kGibibyte = std::int64_t{1} << 30;

void BM_LoadPet(benchmark::State& benchState) {
    const PetFile file(static_cast<std::size_t>(benchState.range(0)));
    for (auto _ : benchState) {
        PetState pet;
        LoadPet(pet, file.path);
        benchmark::DoNotOptimize(pet);
    }
}
BENCHMARK(BM_LoadPet)
    ->Arg(kPetAlone)
    ->Arg(kLimitSized)
    ->Arg(kGibibyte)
    ->Unit(benchmark::kMicrosecond);

// Includes flushing the file to disk, which dominates for a small file.
void BM_SavePet(benchmark::State& benchState) {
    const PetFile file(static_cast<std::size_t>(benchState.range(0)));
    PetState pet;
    LoadPet(pet, file.path);
    for (auto _ : benchState) {
        SavePet(pet, file.path);
    }
}
BENCHMARK(BM_SavePet)->Arg(kPetAlone)->Arg(kLimitSized)->Unit(benchmark::kMicrosecond);

}  // namespace
