/*
 * Ages the pet, checks whether its life is over, then charges for neglect, applies periodic decay,
 * caps the stats and shows them. The order matters, because each step sees the values left by the
 * one before. Reaching an end does not cut the tick short, so the later steps still change the
 * state.
 */
#include "sim/LifeClock.h"

#include <algorithm>
#include <initializer_list>

#include "sim/LifeLimits.h"
#include "sim/Stats.h"
#include "sim/WrappingMath.h"

namespace {

// At five seconds a tick, 900 ticks make a year last 75 minutes.
constexpr int kTicksPerYear = 900;
constexpr int kHealthPenalty = 3;
constexpr int kDecayPhases = 3;
constexpr int kDecayPhase = 2;
constexpr int kStatCap = 100;

bool Neglected(int stat) {
    return stat < kNeglectThreshold;
}

// Locks everything but Exit, About and New, stops both clocks and shows the
// closing movie. The clocks are already stopped if the movie fails.
void EndLife(PetState& state, PetView& view, const MovieName& movie) {
    view.OtklBut();
    view.EnableNewButton();
    view.SetActionClock(false);
    view.SetLifeClock(false);
    view.PlayMovie(movie);
    state.SleepTicks = 0;
    state.AnimTicks = 0;
}

}  // namespace

void LifeClockTick(PetState& state, PetView& view) {
    state.AgeTicks = WrappingAdd(state.AgeTicks, 1);
    if (state.AgeTicks == kTicksPerYear) {
        state.AgeTicks = 0;
        state.Age = WrappingAdd(state.Age, 1);
        view.ShowAge(state.Age);
    }

    if (state.Age == kFinalAge) {
        EndLife(state, view, "End");
    }
    if (state.Life == 0) {
        EndLife(state, view, "Go");
    }

    // One point is lost per tick, however many life stats are neglected.
    if (std::any_of(kStats.begin(), kStats.end(), [&state](const StatInfo& info) {
            return info.lifeStat && Neglected(state.*info.field);
        })) {
        state.Life = WrappingAdd(state.Life, -1);
    }
    // The penalty is likewise taken once: with Satiety and Rest both at 4, Health 90 drops to 87.
    if (Neglected(state.Satiety) || Neglected(state.Relief) || Neglected(state.Rest)) {
        state.Health = WrappingAdd(state.Health, -kHealthPenalty);
    }

    // The phase cycles through 1, 2 and 3 and decay happens on 2, so every third tick. Rest is not
    // among the decaying stats.
    state.DecayPhase = WrappingAdd(state.DecayPhase, 1);
    if (state.DecayPhase == kDecayPhases + 1) {
        state.DecayPhase = 1;
    }
    if (state.DecayPhase == kDecayPhase) {
        for (int* stat : {&state.Company, &state.Mood, &state.Hygiene, &state.Health,
                          &state.Satiety, &state.Relief}) {
            *stat = WrappingAdd(*stat, -1);
        }
    }

    // Only the upper side is limited; a stat may fall below zero.
    for (const StatInfo& info : kStats) {
        int& stat = state.*info.field;
        if (stat > kStatCap) {
            stat = kStatCap;
        }
    }

    view.ShowStats(state);
}
