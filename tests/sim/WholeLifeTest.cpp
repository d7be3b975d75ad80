/*
 * Plays two whole lives through SimulatedTimers, one with regular care and one with none, and
 * checks when and how each ends. The calls RecordingView collected tell the ending, while the pet
 * record and lifeTicks give the age and the time. Both loops run until a clock is turned off, with
 * a tick limit that fails the test should the life go on too long.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingView.h"
#include "SimulatedTimers.h"
#include "sim/NewPet.h"

namespace {

using Calls = std::vector<std::string>;

const Calls kClosing = {"OtklBut", "EnableNewButton", "SetActionClock off", "SetLifeClock off"};

// Compares from the back; the size check has to come first, as std::equal would otherwise read
// past the front of a shorter calls.
bool EndsWith(const Calls& calls, const Calls& tail) {
    return calls.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), calls.rbegin());
}

// A carer who chooses one action every ten seconds: toilet, meal, shower,
// talk, injection, and a sleep every fourth round.
TEST(WholeLife, CaredForPetDiesOfOldAgeAfter18000LifeTicks) {
    PetState pet;
    RecordingView view;
    NewPet(pet, view);
    // Drops NewPet's ShowAge 0, which would count as a birthday below.
    view.TakeCalls();
    SimulatedTimers timers(pet, view);
    const int round[] = {11, 4, 12, 10, 6};
    int choice = 0;
    int lowestLife = pet.Life;
    std::vector<int> birthdays;
    Calls last;
    while (view.actionClockOn) {
        if (pet.AnimTicks == 0 && pet.SleepTicks == 0) {
            const int step = choice++ % 20;
            // Step 19, the fourth injection in twenty choices, gives way to sleep.
            pet.PendingAction = step == 19 ? 13 : round[step % 5];
        }
        timers.Run(10);
        last = view.TakeCalls();
        for (const std::string& call : last) {
            if (call.starts_with("ShowAge ")) {
                // Read after all ten seconds, so the count is exact only if the birthday tick is
                // the last in them.
                birthdays.push_back(timers.lifeTicks);
            }
        }
        lowestLife = std::min(lowestLife, pet.Life);
        ASSERT_LT(timers.lifeTicks, 19000);
    }
    EXPECT_EQ(timers.lifeTicks, 18000);
    EXPECT_EQ(pet.Age, 20);
    EXPECT_EQ(lowestLife, 500);
    ASSERT_EQ(birthdays.size(), 20u);
    for (std::size_t year = 0; year < birthdays.size(); ++year) {
        EXPECT_EQ(birthdays[year], 900 * static_cast<int>(year + 1));
    }
    Calls expected = {"ShowAge 20"};
    expected.insert(expected.end(), kClosing.begin(), kClosing.end());
    expected.insert(expected.end(), {"PlayMovie End", "ShowStats"});
    EXPECT_TRUE(EndsWith(last, expected));
    EXPECT_FALSE(view.lifeClockOn);
}

TEST(WholeLife, NeglectedPetDiesWithLifeEndingAtMinusOne) {
    PetState pet;
    RecordingView view;
    NewPet(pet, view);
    view.TakeCalls();
    SimulatedTimers timers(pet, view);
    int lastLife = pet.Life;
    while (view.lifeClockOn) {
        timers.RunSecond();
        ASSERT_LE(pet.Life, lastLife);
        // A second holds at most one life tick, so Life may drop by no more than one here.
        ASSERT_GE(pet.Life, lastLife - 1);
        lastLife = pet.Life;
        ASSERT_LT(timers.lifeTicks, 5000);
    }
    Calls ending = view.TakeCalls();
    Calls expected = kClosing;
    expected.insert(expected.end(), {"PlayMovie Go", "ShowStats"});
    ASSERT_GE(ending.size(), expected.size());
    EXPECT_TRUE(EndsWith(ending, expected));
    EXPECT_EQ(pet.Life, -1);
    EXPECT_EQ(pet.Age, 0);

    const PetState dead = pet;
    timers.Run(3600);
    EXPECT_EQ(pet.Life, -1);
    EXPECT_EQ(pet.AgeTicks, dead.AgeTicks);
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace
