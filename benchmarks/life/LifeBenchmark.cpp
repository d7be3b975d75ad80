#include <benchmark/benchmark.h>

#include <array>
#include <string>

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

// A saved pet with a hand-added section, in its own temporary folder.
struct TypicalFile {
    TypicalFile() {
        TempFolder::Write(path,
                          "[param]\nnastr=64\nmed=88\neat=41\nfriend=97\nnight=72\n"
                          "gig=55\ntual=63\n\n[voz]\ng=7\ng2=412\n\n[z]\nz=498\n\n"
                          "[notes]\nname=Pukh\n");
    }
    TempFolder folder;
    const std::string path = folder.File("file.ini");
};

void BM_LoadPet(benchmark::State& benchState) {
    const TypicalFile file;
    for (auto _ : benchState) {
        PetState pet;
        LoadPet(pet, file.path);
        benchmark::DoNotOptimize(pet);
    }
}
BENCHMARK(BM_LoadPet)->Unit(benchmark::kMicrosecond);

// Includes flushing the file to disk, which dominates.
void BM_SavePet(benchmark::State& benchState) {
    const TypicalFile file;
    PetState pet;
    LoadPet(pet, file.path);
    for (auto _ : benchState) {
        SavePet(pet, file.path);
    }
}
BENCHMARK(BM_SavePet)->Unit(benchmark::kMicrosecond);

}  // namespace
