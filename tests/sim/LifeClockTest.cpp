/*
 * Checks LifeClockTick, which ages the pet, ends its life, charges for neglect, lets stats decay,
 * caps them and shows the result. The tests set PetState fields just short of a limit, run a tick
 * and compare the fields and the calls noted by a RecordingView. The order of steps matters
 * throughout: age and endings come first, then neglect and decay, then the cap and ShowStats, and
 * a throwing movie cuts off whatever follows it.
 */
#include "sim/LifeClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "RecordingView.h"

namespace {

using Calls = std::vector<std::string>;

// A pet in good shape, halfway through a year, just after a decay tick so
// that the next tick does not decay.
PetState HealthyPet() {
    PetState pet;
    pet.Mood = pet.Health = pet.Satiety = pet.Company = pet.Rest = pet.Hygiene = pet.Relief = 50;
    pet.Age = 3;
    pet.AgeTicks = 400;
    pet.Life = 500;
    pet.DecayPhase = 2;
    return pet;
}

TEST(LifeClock, DecaysSixStatsOnEverySecondOfThreeTicksFromStartUp) {
    PetState pet = HealthyPet();
    pet.DecayPhase = 0;
    RecordingView view;
    // The phase runs 1, 2, 3 and back to 1, with 0 seen just at the start. Stats drop on reaching
    // 2, that is on ticks 2, 5 and 8, and Rest does not decay.
    const int expectedPhase[] = {1, 2, 3, 1, 2, 3, 1, 2};
    const int expectedStat[] = {50, 49, 49, 49, 48, 48, 48, 47};
    for (int tick = 0; tick < 8; ++tick) {
        LifeClockTick(pet, view);
        SCOPED_TRACE("tick " + std::to_string(tick + 1));
        EXPECT_EQ(pet.DecayPhase, expectedPhase[tick]);
        for (int stat : {pet.Company, pet.Mood, pet.Hygiene, pet.Health, pet.Satiety, pet.Relief}) {
            EXPECT_EQ(stat, expectedStat[tick]);
        }
        EXPECT_EQ(pet.Rest, 50);
    }
}

TEST(LifeClock, NeglectCostsLifeAndSomeNeedsCostHealth) {
    struct Case {
        const char* name;
        // A pointer to the field to spoil, so that one loop can serve different stats.
        int PetState::*stat;
        int value;
        int lifeLoss;
        int healthLoss;
    };
    // Neglect begins below 5: a stat at 4 costs a life point, at 5 nothing. Satiety, Relief and
    // Rest also cost 3 Health, and Mood is exempt however low it falls.
    const Case cases[] = {
        {"satiety 4", &PetState::Satiety, 4, 1, 3},     {"satiety 5", &PetState::Satiety, 5, 0, 0},
        {"satiety -40", &PetState::Satiety, -40, 1, 3}, {"relief 4", &PetState::Relief, 4, 1, 3},
        {"rest 4", &PetState::Rest, 4, 1, 3},           {"rest 5", &PetState::Rest, 5, 0, 0},
        {"health 4", &PetState::Health, 4, 1, 0},       {"hygiene 4", &PetState::Hygiene, 4, 1, 0},
        {"company 4", &PetState::Company, 4, 1, 0},     {"mood 4", &PetState::Mood, 4, 0, 0},
        {"mood -100", &PetState::Mood, -100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PetState pet = HealthyPet();
        pet.*c.stat = c.value;
        // Read after the stat is set, because in the health row that very assignment decides the
        // starting Health.
        const int health = pet.Health;
        RecordingView view;
        LifeClockTick(pet, view);
        EXPECT_EQ(pet.Life, 500 - c.lifeLoss);
        EXPECT_EQ(pet.Health, health - c.healthLoss);
    }
}

TEST(LifeClock, SeveralNeglectedStatsCostOncePerTick) {
    PetState pet = HealthyPet();
    pet.Satiety = 0;
    pet.Rest = 1;
    pet.Relief = -7;
    pet.Hygiene = 2;
    RecordingView view;
    LifeClockTick(pet, view);
    // Four stats are below 5, yet the charge is a single life point and 3 Health, not a sum over
    // the stats.
    EXPECT_EQ(pet.Life, 499);
    EXPECT_EQ(pet.Health, 47);
}

TEST(LifeClock, StarvingPetLosesOneMoreHealthOnDecayTick) {
    PetState pet = HealthyPet();
    pet.DecayPhase = 1;
    pet.Satiety = 4;
    RecordingView view;
    LifeClockTick(pet, view);
    EXPECT_EQ(pet.Life, 499);
    // Phase 1 becomes 2 in this tick, so decay takes 1 on top of the 3 for hunger: 50 - 3 - 1 =
    // 46.
    EXPECT_EQ(pet.Health, 46);
    EXPECT_EQ(pet.Satiety, 3);
}

TEST(LifeClock, CapsStatsAtHundredButKeepsNegativesAndShowsTheResult) {
    PetState pet = HealthyPet();
    pet.Mood = 150;
    pet.Satiety = 101;
    pet.Rest = 100;
    pet.Relief = 2147483647;
    pet.Company = -20;
    RecordingView view;
    LifeClockTick(pet, view);
    EXPECT_EQ(pet.Mood, 100);
    EXPECT_EQ(pet.Satiety, 100);
    EXPECT_EQ(pet.Rest, 100);
    EXPECT_EQ(pet.Relief, 100);
    EXPECT_EQ(pet.Company, -20);
    EXPECT_EQ(view.TakeCalls(), Calls{"ShowStats"});
    // The view is handed the capped numbers, so the cap has to come before ShowStats.
    EXPECT_EQ(view.shown.Mood, 100);
    EXPECT_EQ(view.shown.Company, -20);
}

TEST(LifeClock, YearPassesAfterNineHundredTicks) {
    PetState pet = HealthyPet();
    pet.AgeTicks = 898;
    RecordingView view;
    LifeClockTick(pet, view);
    EXPECT_EQ(view.TakeCalls(), Calls{"ShowStats"});
    EXPECT_EQ(pet.AgeTicks, 899);

    LifeClockTick(pet, view);
    EXPECT_EQ(view.TakeCalls(), (Calls{"ShowAge 4", "ShowStats"}));
    EXPECT_EQ(pet.AgeTicks, 0);
    EXPECT_EQ(pet.Age, 4);
}

// The calls that close a life, in order. Both clocks are switched off before the movie, so they
// stay off even if the movie throws.
Calls EndCalls(const char* movie) {
    return {"OtklBut", "EnableNewButton", "SetActionClock off", "SetLifeClock off",
            std::string("PlayMovie ") + movie};
}

TEST(LifeClock, EndsLifeOnlyWhenAgeOrLifeHitsTheValueExactly) {
    struct Case {
        const char* name;
        int age;
        int ageTicks;
        int life;
        Calls calls;
        int lifeAfter;
    };
    Calls oldAge = EndCalls("End");
    oldAge.insert(oldAge.begin(), "ShowAge 20");
    oldAge.push_back("ShowStats");
    Calls neglect = EndCalls("Go");
    neglect.push_back("ShowStats");
    // Age is checked before Life, and an ending by age does not skip the second check, so both
    // sequences run in full.
    Calls both = EndCalls("End");
    for (const std::string& call : EndCalls("Go")) {
        both.push_back(call);
    }
    both.push_back("ShowStats");
    // Endings and birthdays test for equality: Age 21, Life -3 or a count going from 900 to 901
    // slips past. Life is compared with 0 before neglect is charged, so the tick that ends it
    // still leaves -1.
    const Case cases[] = {
        {"twentieth birthday", 19, 899, 500, oldAge, 500},
        {"loaded at age 20", 20, 0, 500, Calls(oldAge.begin() + 1, oldAge.end()), 500},
        {"no life points left", 5, 10, 0, neglect, -1},
        {"both at once", 20, 3, 0, both, -1},
        {"older than 20", 21, 0, 500, {"ShowStats"}, 500},
        {"life below zero", 5, 10, -3, {"ShowStats"}, -4},
        {"tick count past a year", 5, 900, 500, {"ShowStats"}, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PetState pet = HealthyPet();
        pet.Age = c.age;
        pet.AgeTicks = c.ageTicks;
        pet.Life = c.life;
        // A hungry pet makes the neglect charge visible in lifeAfter: 0 becomes -1 and -3 becomes
        // -4.
        pet.Satiety = c.life <= 0 ? 0 : 50;
        pet.SleepTicks = 17;
        pet.AnimTicks = 4;
        RecordingView view;
        LifeClockTick(pet, view);
        EXPECT_EQ(view.TakeCalls(), c.calls);
        EXPECT_EQ(pet.Life, c.lifeAfter);
        // An ending makes at least six calls, while the other rows expect ShowStats alone.
        const bool ended = c.calls.size() > 1;
        EXPECT_EQ(pet.SleepTicks, ended ? 0 : 17);
        EXPECT_EQ(pet.AnimTicks, ended ? 0 : 4);
    }
}

TEST(LifeClock, AgeTicksPastAYearNeverComeBack) {
    PetState pet = HealthyPet();
    pet.AgeTicks = 900;
    RecordingView view;
    for (int i = 0; i < 2000; ++i) {
        LifeClockTick(pet, view);
        // These stats decay and would count as neglect below 5, so without the refill Life would
        // run out during the loop and bring on an ending.
        pet.Satiety = pet.Health = pet.Relief = pet.Hygiene = pet.Company = 50;
    }
    EXPECT_EQ(pet.Age, 3);
    EXPECT_EQ(pet.AgeTicks, 2900);
}

TEST(LifeClock, FailingClosingMovieEndsTheTickWithClocksStopped) {
    struct Case {
        const char* movie;
        int age;
        int life;
    };
    for (const Case c : {Case{"End", 20, 500}, Case{"Go", 7, 0}}) {
        SCOPED_TRACE(c.movie);
        PetState pet = HealthyPet();
        pet.DecayPhase = 1;
        pet.Age = c.age;
        pet.Life = c.life;
        pet.Satiety = 0;
        pet.SleepTicks = 17;
        pet.AnimTicks = 4;
        const PetState before = pet;
        RecordingView view;
        view.failingMovies = {c.movie};
        EXPECT_THROW(LifeClockTick(pet, view), std::runtime_error);
        EXPECT_EQ(view.TakeCalls(), EndCalls(c.movie));
        EXPECT_FALSE(view.actionClockOn);
        EXPECT_FALSE(view.lifeClockOn);
        // The age count has moved by the time the movie throws. Clearing SleepTicks and AnimTicks,
        // the neglect charge and decay come after the movie, so those fields keep their old
        // values.
        EXPECT_EQ(pet.AgeTicks, before.AgeTicks + 1);
        EXPECT_EQ(pet.SleepTicks, 17);
        EXPECT_EQ(pet.AnimTicks, 4);
        EXPECT_EQ(pet.Life, c.life);
        EXPECT_EQ(pet.Health, before.Health);
        EXPECT_EQ(pet.DecayPhase, 1);
        EXPECT_EQ(pet.Company, before.Company);
    }
}

TEST(LifeClock, ExtremeLoadedValuesWrapAroundInsteadOfOverflowing) {
    PetState pet = HealthyPet();
    pet.DecayPhase = 1;
    pet.Satiety = INT_MIN;
    pet.Health = INT_MIN + 1;
    pet.Life = INT_MIN;
    RecordingView view;
    LifeClockTick(pet, view);
    // INT_MIN - 1 wraps to INT_MAX. Health loses 3 for hunger and 1 for decay, so INT_MIN + 1
    // wraps to INT_MAX - 2 and is capped. Hunger has to be judged before Satiety decays, or the
    // wrapped value would pass for a full pet.
    EXPECT_EQ(pet.Life, INT_MAX);
    EXPECT_EQ(pet.Satiety, 100);  // wrapped to the top, then capped
    EXPECT_EQ(pet.Health, 100);
}

}  // namespace
