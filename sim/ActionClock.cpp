/*
 * Advances the running animation and sleep counters, ends those that are due, then starts a
 * pending action. A counter of 0 means nothing is running. Ending comes before starting, so an
 * action that begins in the same tick has its movie played after the default one and its buttons
 * locked last.
 */
#include "sim/ActionClock.h"

#include <cstddef>

#include "sim/Actions.h"
#include "sim/Stats.h"
#include "sim/WrappingMath.h"

namespace {

// Counters start at 1, so an animation ends 11 ticks after its start and a sleep 249 ticks after.
constexpr int kAnimationEnd = 12;
constexpr int kSleepEnd = 250;

void ApplyChanges(PetState& state, const Action& action) {
    // Changes pair with stats by index, so both arrays must keep the same order.
    for (std::size_t i = 0; i < kStats.size(); ++i) {
        int& stat = state.*kStats[i].field;
        const StatChange& change = action.changes[i];
        switch (change.kind) {
            case StatChange::Kind::Keep:
                break;
            case StatChange::Kind::Add:
                // Sums are not capped here: 70 plus 50 stays 120 until the life clock trims it.
                stat = WrappingAdd(stat, change.value);
                break;
            case StatChange::Kind::Set:
                stat = change.value;
                break;
        }
    }
}

bool IsTimedAction(int code) {
    return code >= 1 && code < kSleepAction;
}

}  // namespace

void ActionClockTick(PetState& state, PetView& view) {
    if (state.SleepTicks > 0) {
        ++state.SleepTicks;
    }
    if (state.AnimTicks > 0) {
        ++state.AnimTicks;
    }

    if (state.AnimTicks == kAnimationEnd) {
        state.AnimTicks = 0;
        view.PlayMovie("Default");
        view.VklBut();
    }
    if (state.SleepTicks == kSleepEnd) {
        state.SleepTicks = 0;
        view.PlayMovie("Default");
        view.VklBut();
        view.SetLifeClock(true);
    }

    if (IsTimedAction(state.PendingAction)) {
        const Action& action = *FindAction(state.PendingAction);
        state.AnimTicks = 1;
        view.OtklBut();
        state.PendingAction = 0;
        view.PlayMovie(MovieName(action.movie));
        ApplyChanges(state, action);
    }
    if (state.PendingAction == kSleepAction) {
        const Action& sleep = *FindAction(kSleepAction);
        state.SleepTicks = 1;
        view.OtklBut();
        state.PendingAction = 0;
        view.PlayMovie(MovieName(sleep.movie));
        // Stats do not decay during sleep, because the life clock stays off until the sleep
        // counter runs out.
        view.SetLifeClock(false);
        ApplyChanges(state, sleep);
    }
}
