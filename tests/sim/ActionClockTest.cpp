/*
 * Drives ActionClockTick one tick at a time and checks the pet's fields together with the calls a
 * RecordingView has noted. A tick takes the action in PendingAction, starts its movie and changes
 * the stats, while AnimTicks and SleepTicks count how long the pet stays busy or asleep. Those two
 * counters run side by side, so several tests overlap an action with sleep. Expected call lists
 * are in order, as the order of calls is part of what is checked.
 */
#include "sim/ActionClock.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "sim/LifeClock.h"

namespace {

using Calls = std::vector<std::string>;
using Stats = std::array<int, 7>;  // Mood, Health, Satiety, Company, Rest, Hygiene, Relief

Stats StatsOf(const PetState& pet) {
    return {pet.Mood, pet.Health, pet.Satiety, pet.Company, pet.Rest, pet.Hygiene, pet.Relief};
}

// With the stats at 50, expected values read as distances from it: after action 1, Mood 65 means
// +15 and Relief 40 means -10.
PetState IdlePet() {
    PetState pet;
    pet.Mood = pet.Health = pet.Satiety = pet.Company = pet.Rest = pet.Hygiene = pet.Relief = 50;
    pet.Age = 4;
    pet.AgeTicks = 321;
    pet.Life = 480;
    return pet;
}

// Runs ticks until just before the given one, returning the calls made.
Calls RunTicks(PetState& pet, RecordingView& view, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        ActionClockTick(pet, view);
    }
    // Taking the calls also empties the record, so the next batch shows just its own calls.
    return view.TakeCalls();
}

TEST(ActionClock, EachActionShowsItsMovieAndChangesTheStats) {
    struct Case {
        int code;
        const char* movie;
        Stats after;
    };
    const Case cases[] = {
        {1, "Eat", {65, 45, 60, 50, 50, 50, 40}},   {2, "Eat", {60, 50, 55, 50, 50, 50, 35}},
        {3, "Eat", {40, 50, 100, 50, 50, 50, 30}},  {4, "Eat", {50, 50, 100, 50, 50, 50, 25}},
        {5, "Eat", {70, 48, 55, 50, 50, 50, 45}},   {6, "ucol", {0, 100, 50, 50, 50, 50, 50}},
        {7, "tabl", {45, 80, 50, 50, 50, 50, 50}},  {8, "comp", {100, 45, 35, 50, 25, 50, 50}},
        {9, "game", {100, 75, 25, 50, 20, 50, 50}}, {10, "friend", {90, 50, 50, 100, 35, 50, 20}},
        {11, "tu", {60, 50, 45, 50, 50, 20, 100}},  {12, "tu", {50, 50, 50, 50, 50, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.code));
        PetState pet = IdlePet();
        pet.PendingAction = c.code;
        RecordingView view;
        ActionClockTick(pet, view);
        EXPECT_EQ(view.TakeCalls(), (Calls{"OtklBut", std::string("PlayMovie ") + c.movie}));
        EXPECT_EQ(StatsOf(pet), c.after);
        EXPECT_EQ(pet.AnimTicks, 1);
        EXPECT_EQ(pet.SleepTicks, 0);
        EXPECT_EQ(pet.PendingAction, 0);
    }
}

TEST(ActionClock, EffectsAreNotLimitedUntilTheNextLifeTick) {
    PetState pet = IdlePet();
    pet.Satiety = 60;
    pet.PendingAction = 3;
    RecordingView view;
    ActionClockTick(pet, view);
    // 60 + 50 goes past 100 and stays there, since the cap is applied by LifeClockTick.
    EXPECT_EQ(pet.Satiety, 110);
    EXPECT_EQ(pet.Mood, 40);
    EXPECT_EQ(pet.Relief, 30);
    LifeClockTick(pet, view);
    EXPECT_EQ(pet.Satiety, 100);
}

TEST(ActionClock, InjectionSetsHealthToExactlyHundred) {
    // No fixed amount added to these four would give 100 each time, so the action has to assign
    // Health.
    for (int health : {-30, 0, 99, 250}) {
        PetState pet = IdlePet();
        pet.Health = health;
        pet.PendingAction = 6;
        RecordingView view;
        ActionClockTick(pet, view);
        EXPECT_EQ(pet.Health, 100);
        EXPECT_EQ(pet.Mood, 0);
    }
}

TEST(ActionClock, IdlePetWithNothingPendingMakesNoCalls) {
    PetState pet = IdlePet();
    RecordingView view;
    EXPECT_TRUE(RunTicks(pet, view, 30).empty());
    EXPECT_EQ(StatsOf(pet), StatsOf(IdlePet()));
}

TEST(ActionClock, TimedActionEndsElevenTicksAfterItBegan) {
    PetState pet = IdlePet();
    pet.PendingAction = 10;
    RecordingView view;
    RunTicks(pet, view, 1);
    // The first tick sets AnimTicks to 1, ten silent ticks bring it to 11, and the tick that finds
    // 11 ends the action.
    EXPECT_TRUE(RunTicks(pet, view, 10).empty());
    EXPECT_EQ(pet.AnimTicks, 11);
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"PlayMovie Default", "VklBut"}));
    EXPECT_EQ(pet.AnimTicks, 0);
}

TEST(ActionClock, ActionPendingWhenBusyPeriodEndsStartsAtOnce) {
    PetState pet = IdlePet();
    pet.PendingAction = 4;
    RecordingView view;
    RunTicks(pet, view, 11);
    pet.PendingAction = 12;
    // The old action is ended before PendingAction is looked at, so a single tick calls VklBut and
    // then OtklBut, and already counts as tick 1 of the new action.
    EXPECT_EQ(RunTicks(pet, view, 1),
              (Calls{"PlayMovie Default", "VklBut", "OtklBut", "PlayMovie tu"}));
    EXPECT_EQ(pet.AnimTicks, 1);
    EXPECT_EQ(pet.Hygiene, 100);
}

TEST(ActionClock, ActionChosenWhileBusyRestartsTheElevenTicks) {
    PetState pet = IdlePet();
    pet.PendingAction = 2;
    RecordingView view;
    RunTicks(pet, view, 6);
    // AnimTicks stands at 6 here. Starting action 7 sets it back to 1 without the Default movie in
    // between, so ten silent ticks follow again.
    pet.PendingAction = 7;
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"OtklBut", "PlayMovie tabl"}));
    EXPECT_TRUE(RunTicks(pet, view, 10).empty());
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"PlayMovie Default", "VklBut"}));
}

TEST(ActionClock, SleepResetsSixStatsStopsLifeAndWakesAfter249Ticks) {
    PetState pet = IdlePet();
    pet.Hygiene = 3;
    pet.PendingAction = 13;
    RecordingView view;
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"OtklBut", "PlayMovie night", "SetLifeClock off"}));
    // Hygiene keeps the 3 set above; the other six stats get their values for sleep in this first
    // tick, not on waking.
    EXPECT_EQ(StatsOf(pet), (Stats{70, 90, 30, 90, 100, 3, 20}));
    EXPECT_EQ(pet.SleepTicks, 1);
    EXPECT_EQ(pet.Age, 4);
    EXPECT_EQ(pet.AgeTicks, 321);
    EXPECT_EQ(pet.Life, 480);

    // SleepTicks is 1 after the first tick, so 248 more make 249, and the tick that finds 249
    // wakes the pet.
    EXPECT_TRUE(RunTicks(pet, view, 248).empty());
    EXPECT_EQ(pet.SleepTicks, 249);
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"PlayMovie Default", "VklBut", "SetLifeClock on"}));
    EXPECT_EQ(pet.SleepTicks, 0);
    EXPECT_TRUE(view.lifeClockOn);
}

TEST(ActionClock, TimedActionDuringSleepUnlocksButtonsWhileThePetSleepsOn) {
    PetState pet = IdlePet();
    pet.PendingAction = 13;
    RecordingView view;
    RunTicks(pet, view, 100);
    pet.PendingAction = 12;
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"OtklBut", "PlayMovie tu"}));
    EXPECT_TRUE(RunTicks(pet, view, 10).empty());
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"PlayMovie Default", "VklBut"}));
    // Sleep kept counting under the action: 100 ticks before it, 1 to start it, 10 silent and 1 to
    // end it. Another 137 reach 249, and the tick after that wakes the pet.
    EXPECT_EQ(pet.SleepTicks, 112);
    EXPECT_FALSE(view.lifeClockOn);
    EXPECT_TRUE(RunTicks(pet, view, 137).empty());
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"PlayMovie Default", "VklBut", "SetLifeClock on"}));
}

TEST(ActionClock, SleepDuringTimedActionLetsTheAnimationEndAsleep) {
    PetState pet = IdlePet();
    pet.PendingAction = 9;
    RecordingView view;
    RunTicks(pet, view, 5);
    pet.PendingAction = 13;
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"OtklBut", "PlayMovie night", "SetLifeClock off"}));
    // Falling asleep does not touch the count of action 9, which goes from 5 to 6 while SleepTicks
    // starts at 1. Six ticks later the animation has ended and SleepTicks is 7.
    EXPECT_EQ(pet.AnimTicks, 6);
    RunTicks(pet, view, 5);
    EXPECT_EQ(RunTicks(pet, view, 1), (Calls{"PlayMovie Default", "VklBut"}));
    EXPECT_EQ(pet.SleepTicks, 7);
    EXPECT_FALSE(view.lifeClockOn);
}

// What a failing movie leaves behind: the tick stops at the movie, what it
// did before stays done, and the next tick runs normally.
TEST(ActionClock, FailingMovieEndsTheTickWhereItFails) {
    struct Case {
        const char* name;
        int animTicks;
        int sleepTicks;
        int pending;
        const char* failing;
        Calls calls;
        int animAfter;
        int sleepAfter;
        Stats statsAfter;
        bool lifeClockAfter;
    };
    const Stats unchanged = StatsOf(IdlePet());
    // The rows fix the order of steps around a movie. When something starts, PendingAction is
    // cleared and its counter set to 1 before the movie, while stats and the life clock change
    // after it. When something ends, the counter is zeroed first, so a failed waking leaves
    // SleepTicks 0 with the life clock still off.
    const Case cases[] = {
        {"end of animation", 11, 0, 0, "Default", {"PlayMovie Default"}, 0, 0, unchanged, true},
        {"waking", 0, 249, 0, "Default", {"PlayMovie Default"}, 0, 0, unchanged, false},
        {"timed action", 0, 0, 3, "Eat", {"OtklBut", "PlayMovie Eat"}, 1, 0, unchanged, true},
        {"falling asleep",
         0,
         0,
         13,
         "night",
         {"OtklBut", "PlayMovie night"},
         0,
         1,
         unchanged,
         true},
        {"animation end before a pending action",
         11,
         0,
         3,
         "Default",
         {"PlayMovie Default"},
         0,
         0,
         unchanged,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PetState pet = IdlePet();
        pet.AnimTicks = c.animTicks;
        pet.SleepTicks = c.sleepTicks;
        pet.PendingAction = c.pending;
        RecordingView view;
        // A pet that starts the row asleep needs its life clock stopped, as falling asleep would
        // have left it.
        view.lifeClockOn = c.sleepTicks == 0;
        view.failingMovies = {c.failing};
        EXPECT_THROW(ActionClockTick(pet, view), std::runtime_error);
        EXPECT_EQ(view.TakeCalls(), c.calls);
        EXPECT_EQ(pet.AnimTicks, c.animAfter);
        EXPECT_EQ(pet.SleepTicks, c.sleepAfter);
        EXPECT_EQ(StatsOf(pet), c.statsAfter);
        EXPECT_EQ(view.lifeClockOn, c.lifeClockAfter);
        // Default plays at an ending, before the pending action is taken, so that action survives
        // the failure and the next tick starts it.
        EXPECT_EQ(pet.PendingAction, c.failing == std::string("Default") ? c.pending : 0);

        view.failingMovies.clear();
        ActionClockTick(pet, view);
        EXPECT_EQ(pet.PendingAction, 0);
    }
}

}  // namespace
