/*
 * Checks how NeedsOf sums up a PetState: which stats are wanting, which are neglected, and whether
 * the pet is asleep or its life has ended. Most cases change a contented pet slightly, and one
 * runs LifeClockTick to confirm that both agree on when a life is over.
 */
#include "sim/Needs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingView.h"
#include "sim/LifeClock.h"

namespace {

using S = Stat;

// Stats of 60, Age 7 and Life 300 stay clear of needs and endings, so a case shows the effect of
// its own change alone.
PetState Content() {
    PetState pet;
    pet.Mood = pet.Health = pet.Satiety = pet.Company = pet.Rest = pet.Hygiene = pet.Relief = 60;
    pet.Age = 7;
    pet.Life = 300;
    return pet;
}

struct Case {
    std::string name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*craft)(PetState&);
    Needs expected;
};

TEST(Needs, FollowTheThresholdsOfALife) {
    const std::vector<Case> cases = {
        {"content", [](PetState&) {}, {}},
        {"twenty is not yet a need", [](PetState& p) { p.Satiety = 20; }, {}},
        {"nineteen is", [](PetState& p) { p.Satiety = 19; }, {{S::Satiety}, {}}},
        {"five is a need, not neglect", [](PetState& p) { p.Rest = 5; }, {{S::Rest}, {}}},
        {"four is neglect", [](PetState& p) { p.Rest = 4; }, {{S::Rest}, {S::Rest}}},
        {"sad mood is a need but never neglect",
         [](PetState& p) { p.Mood = -30; },
         {{S::Mood}, {}}},
        {"lowest first, ties in gauge order",
         [](PetState& p) {
             // By value this gives Company -2, Relief 3, Health 12, Hygiene 12, Mood 19. Health
             // wins the tie although Hygiene is set first, and just the first two are below 5.
             p.Relief = 3;
             p.Hygiene = 12;
             p.Health = 12;
             p.Company = -2;
             p.Mood = 19;
         },
         {{S::Company, S::Relief, S::Health, S::Hygiene, S::Mood}, {S::Company, S::Relief}}},
        {"above the gauge is no need", [](PetState& p) { p.Satiety = 130; }, {}},
        {"asleep", [](PetState& p) { p.SleepTicks = 1; }, {{}, {}, true, false}},
        {"ended by age", [](PetState& p) { p.Age = 20; }, {{}, {}, false, true}},
        {"ended by lost life", [](PetState& p) { p.Life = 0; }, {{}, {}, false, true}},
        {"one life point left lives", [](PetState& p) { p.Life = 1; }, {}},
        {"the age before the last lives", [](PetState& p) { p.Age = 19; }, {}},
    };
    for (const Case& c : cases) {
        PetState pet = Content();
        c.craft(pet);
        const Needs needs = NeedsOf(pet);
        EXPECT_EQ(needs.wanting, c.expected.wanting) << c.name;
        EXPECT_EQ(needs.neglected, c.expected.neglected) << c.name;
        EXPECT_EQ(needs.asleep, c.expected.asleep) << c.name;
        EXPECT_EQ(needs.ended, c.expected.ended) << c.name;
    }
}

TEST(Needs, APetThatDiedOfNeglectHasEnded) {
    PetState pet = Content();
    pet.Life = 1;
    pet.Satiety = 0;
    RecordingView view;
    // The first tick takes Life from 1 to 0; the second finds 0, stops the life clock and still
    // charges neglect, leaving -1. NeedsOf must therefore treat negative Life as ended too. The
    // limit of 10 keeps a life that fails to end from looping forever.
    for (int tick = 0; tick < 10 && view.lifeClockOn; ++tick) {
        LifeClockTick(pet, view);
    }
    ASSERT_FALSE(view.lifeClockOn);
    EXPECT_TRUE(NeedsOf(pet).ended) << "life " << pet.Life;
}

TEST(Needs, ReadEachStatFromItsOwnField) {
    PetState pet;
    // Seven different values, so reading a neighbouring field by mistake gives a wrong number.
    pet.Mood = 1;
    pet.Health = 2;
    pet.Satiety = 3;
    pet.Company = 4;
    pet.Rest = 5;
    pet.Hygiene = 6;
    pet.Relief = 7;
    const std::vector<Stat> all{S::Mood, S::Health,  S::Satiety, S::Company,
                                S::Rest, S::Hygiene, S::Relief};
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        EXPECT_EQ(StatValue(pet, all[i]), i + 1);
    }
}

}  // namespace
