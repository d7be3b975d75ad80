/*
 * Checks how NewPet resets a pet record and restarts the view's clocks, partly by calling it
 * directly and partly inside a simulated run of seconds. RecordingView stands in for the window,
 * keeping the calls in order and each clock's state, which SimulatedTimers reads to decide whether
 * a tick is due. The timed tests replace the pet through Press, because that notices a clock being
 * turned on and gives it a full new period.
 */
#include "sim/NewPet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingView.h"
#include "SimulatedTimers.h"

namespace {

using Calls = std::vector<std::string>;

// Differs from a newborn in each field ExpectNewborn checks, so a reset that skips one shows up.
PetState OldPet() {
    PetState pet;
    pet.Mood = -5;
    pet.Health = 12;
    pet.Satiety = 130;
    pet.Company = 3;
    pet.Rest = 44;
    pet.Hygiene = 0;
    pet.Relief = 99;
    pet.Age = 11;
    pet.AgeTicks = 600;
    pet.Life = 37;
    pet.DecayPhase = 2;
    pet.AnimTicks = 5;
    pet.SleepTicks = 80;
    pet.MenuGroup = 5;
    pet.PendingAction = 7;
    return pet;
}

// Leaves out DecayPhase, MenuGroup and PendingAction, which NewPet is expected to carry over.
void ExpectNewborn(const PetState& pet) {
    EXPECT_EQ(pet.Mood, 70);
    EXPECT_EQ(pet.Health, 90);
    EXPECT_EQ(pet.Satiety, 30);
    EXPECT_EQ(pet.Company, 90);
    EXPECT_EQ(pet.Rest, 100);
    EXPECT_EQ(pet.Hygiene, 100);
    EXPECT_EQ(pet.Relief, 20);
    EXPECT_EQ(pet.Age, 0);
    EXPECT_EQ(pet.AgeTicks, 0);
    EXPECT_EQ(pet.Life, 500);
    EXPECT_EQ(pet.AnimTicks, 0);
    EXPECT_EQ(pet.SleepTicks, 0);
}

TEST(NewPet, MakesNewbornUnlocksAndStartsBothClocks) {
    PetState pet = OldPet();
    RecordingView view;
    view.actionClockOn = false;
    view.lifeClockOn = false;
    NewPet(pet, view);
    ExpectNewborn(pet);
    EXPECT_EQ(pet.DecayPhase, 2);
    EXPECT_EQ(pet.MenuGroup, 5);
    EXPECT_EQ(pet.PendingAction, 7);
    EXPECT_EQ(view.TakeCalls(), (Calls{"ShowAge 0", "PlayMovie Default", "VklBut",
                                       "SetActionClock on", "SetLifeClock on"}));
    EXPECT_TRUE(view.actionClockOn);
    EXPECT_TRUE(view.lifeClockOn);
}

TEST(NewPet, FailingMovieLeavesNewbornLockedWithClocksAsTheyWere) {
    PetState pet = OldPet();
    RecordingView view;
    view.lifeClockOn = false;
    // PlayMovie records its call before it throws, so the list below proves that neither VklBut
    // nor a clock call came after it.
    view.failingMovies = {"Default"};
    EXPECT_THROW(NewPet(pet, view), std::runtime_error);
    ExpectNewborn(pet);
    EXPECT_EQ(view.TakeCalls(), (Calls{"ShowAge 0", "PlayMovie Default"}));
    EXPECT_FALSE(view.lifeClockOn);
}

TEST(NewPet, PetMadeAfterTheEndOfALifeLivesOn) {
    PetState pet;
    pet.Mood = pet.Health = pet.Satiety = pet.Company = pet.Rest = pet.Hygiene = pet.Relief = 50;
    pet.Age = 20;
    pet.Life = 300;
    RecordingView view;
    SimulatedTimers timers(pet, view);
    timers.Run(5);
    ASSERT_FALSE(view.lifeClockOn);
    ASSERT_FALSE(view.actionClockOn);
    pet.PendingAction = 3;  // chosen in a menu still open when the life ended
    timers.Run(60);
    EXPECT_EQ(pet.PendingAction, 3);
    EXPECT_EQ(timers.lifeTicks, 1);

    // Seconds 6 to 65 passed with both clocks off, so the choice of 3 is still waiting. The
    // restart puts the next action tick at second 66, which serves the meal and takes Satiety from
    // 30 to 80, and the next life tick at 70.
    timers.Press([&](PetState& p) { NewPet(p, view); });
    view.TakeCalls();
    timers.Run(1);
    EXPECT_EQ(view.TakeCalls(), (Calls{"OtklBut", "PlayMovie Eat"}));
    EXPECT_EQ(pet.Satiety, 80);
    timers.Run(4);
    EXPECT_EQ(timers.lifeTicks, 2);
    EXPECT_EQ(view.shown.Satiety, 79);  // the second life tick of the run decays
    EXPECT_EQ(pet.AgeTicks, 1);
}

TEST(NewPet, PetMadeDuringSleepGetsItsLifeClockBack) {
    PetState pet;
    RecordingView view;
    NewPet(pet, view);
    SimulatedTimers timers(pet, view);
    pet.PendingAction = 13;
    timers.Run(10);
    pet.PendingAction = 12;
    timers.Run(12);  // the shower ends and unlocks the buttons mid-sleep
    ASSERT_FALSE(view.lifeClockOn);
    const int ticks = timers.lifeTicks;

    timers.Press([&](PetState& p) { NewPet(p, view); });
    timers.Run(5);
    EXPECT_EQ(timers.lifeTicks, ticks + 1);
    EXPECT_EQ(pet.SleepTicks, 0);
}

TEST(NewPet, KeepsTheDecayRhythm) {
    PetState pet;
    RecordingView view;
    NewPet(pet, view);
    LifeClockTick(pet, view);
    LifeClockTick(pet, view);  // decays, phase 2
    NewPet(pet, view);
    LifeClockTick(pet, view);
    LifeClockTick(pet, view);
    // Decay falls on ticks 2 and 5. Had NewPet put DecayPhase back to its starting value, tick 4
    // would have decayed and Company would already be 89.
    EXPECT_EQ(pet.Company, 90);
    LifeClockTick(pet, view);
    EXPECT_EQ(pet.Company, 89);
}

}  // namespace
