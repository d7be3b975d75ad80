#pragma once

#include "RecordingView.h"
#include "sim/ActionClock.h"
#include "sim/LifeClock.h"

// Plays the main window's two timers second by second: the action clock
// fires every second and the life clock every fifth second while they run; a
// stopped clock that is turned on starts a full new period. When both fire in
// the same second the action clock goes first.
class SimulatedTimers {
public:
    SimulatedTimers(PetState& state, RecordingView& view) : state_(state), view_(view) {}

    int lifeTicks = 0;  // life-clock ticks delivered so far

    void RunSecond() {
        ++now_;
        if (view_.actionClockOn && now_ >= nextAction_) {
            nextAction_ = now_ + 1;
            ActionClockTick(state_, view_);
            NoteRestarts();
        }
        if (view_.lifeClockOn && now_ >= nextLife_) {
            nextLife_ = now_ + 5;
            ++lifeTicks;
            LifeClockTick(state_, view_);
            NoteRestarts();
        }
    }

    void Run(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            RunSecond();
        }
    }

    // Calls f(state), as a button press would, between two seconds.
    template <typename F>
    void Press(F f) {
        f(state_);
        NoteRestarts();
    }

private:
    void NoteRestarts() {
        if (view_.actionClockStarts != actionStarts_) {
            actionStarts_ = view_.actionClockStarts;
            nextAction_ = now_ + 1;
        }
        if (view_.lifeClockStarts != lifeStarts_) {
            lifeStarts_ = view_.lifeClockStarts;
            nextLife_ = now_ + 5;
        }
    }

    PetState& state_;
    RecordingView& view_;
    int now_ = 0;
    int nextAction_ = 1;
    int nextLife_ = 5;
    int actionStarts_ = 0;
    int lifeStarts_ = 0;
};
