#include "ui/CareCalls.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/CareWords.h"

namespace {

PetState Healthy() {
    PetState pet;
    pet.Mood = pet.Health = pet.Satiety = pet.Company = pet.Rest = pet.Hygiene = pet.Relief = 60;
    pet.Age = 4;
    pet.Life = 200;
    return pet;
}

struct Step {
    int satiety;
    int rest;
    Sight sight;
    std::vector<CareCall::Kind> calls;
};

std::vector<CareCall::Kind> Kinds(const std::vector<CareCall>& calls) {
    std::vector<CareCall::Kind> kinds;
    for (const CareCall& call : calls) {
        kinds.push_back(call.kind);
    }
    return kinds;
}

constexpr auto kNotify = CareCall::Kind::Notify;
constexpr auto kAlert = CareCall::Kind::Alert;

TEST(CareCalls, OncePerFallReArmedAtTwenty) {
    const std::vector<Step> steps = {
        {6, 60, Sight::Hidden, {}},
        {4, 60, Sight::Hidden, {kNotify}},  // the fall
        {3, 60, Sight::Hidden, {}},         // still down: no repeat
        {2, 4, Sight::Hidden, {kNotify}},   // another stat falls
        {19, 60, Sight::Hidden, {}},        // back up, not yet re-armed
        {4, 60, Sight::Hidden, {}},         // so this is the same fall
        {20, 60, Sight::Hidden, {}},        // re-armed
        {4, 60, Sight::Hidden, {kNotify}},  // a new fall calls again
        {30, 30, Sight::Hidden, {}},
        {4, 4, Sight::Inactive, {kAlert}},  // two falls, one alert
        {30, 30, Sight::Hidden, {}},
        {4, 60, Sight::Active, {}},         // seen in use: quiet, and the fall counts
        {3, 60, Sight::Hidden, {kNotify}},  // put out of sight in neglect: one call
        {3, 60, Sight::Hidden, {}},
    };
    CareCalls calls;
    PetState pet = Healthy();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        pet.Satiety = steps[i].satiety;
        pet.Rest = steps[i].rest;
        EXPECT_EQ(Kinds(calls.Next(pet, NeedsOf(pet), steps[i].sight)), steps[i].calls)
            << "step " << i;
    }
}

TEST(CareCalls, MessagesSayWhatFell) {
    CareCalls calls;
    PetState pet = Healthy();
    pet.Hygiene = 2;
    const std::vector<CareCall> sent = calls.Next(pet, NeedsOf(pet), Sight::Hidden);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, NeglectCall(Stat::Hygiene));
}

TEST(CareCalls, TheEndOfALifeCallsOnceUntilANewPet) {
    CareCalls calls;
    PetState pet = Healthy();
    pet.Life = 0;
    const std::vector<CareCall> end = calls.Next(pet, NeedsOf(pet), Sight::Hidden);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].text, EndCall(pet));
    EXPECT_TRUE(calls.Next(pet, NeedsOf(pet), Sight::Hidden).empty());
    pet.Life = 500;
    EXPECT_TRUE(calls.Next(pet, NeedsOf(pet), Sight::Hidden).empty());
    pet.Age = 20;
    EXPECT_EQ(calls.Next(pet, NeedsOf(pet), Sight::Hidden).size(), 1u);
}

TEST(CareCalls, FallsThatComeTogetherShareOneMessage) {
    CareCalls calls;
    PetState pet = Healthy();
    pet.Hygiene = 2;
    pet.Rest = 3;
    const std::vector<CareCall> sent = calls.Next(pet, NeedsOf(pet), Sight::Hidden);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].text.contains(NeglectCall(Stat::Hygiene)));
    EXPECT_TRUE(sent[0].text.contains(NeglectCall(Stat::Rest)));
}

// A pet in neglect from the start (loaded so), seen, then hidden: it calls as
// it goes out of sight and then every ten minutes while it stays in need.
TEST(CareCalls, OutOfSightInNeglectTheCallComesBackCalmly) {
    using namespace std::chrono_literals;
    struct Moment {
        std::chrono::seconds at;
        Sight sight;
        bool asleep;
        bool called;
    };
    const std::vector<Moment> moments = {
        {0s, Sight::Active, false, false},  // loaded needy, in use: quiet
        {30s, Sight::Hidden, false, true},  // hidden: the call as it goes
        {35s, Sight::Hidden, false, false},
        {629s, Sight::Hidden, false, false},  // not yet ten minutes
        {630s, Sight::Hidden, false, true},   // the reminder
        {1000s, Sight::Hidden, false, false},
        {1100s, Sight::Inactive, false, false},
        {1105s, Sight::Hidden, false, true},  // hidden again: calls again
        {1705s, Sight::Hidden, true, false},  // asleep: it loses nothing, no reminder
        {1710s, Sight::Hidden, false, true},  // awake, still in need, long due
    };
    CareCalls calls;
    PetState pet = Healthy();
    pet.Satiety = 2;
    const auto start = CareCalls::Clock::time_point{};
    for (std::size_t i = 0; i < moments.size(); ++i) {
        Needs needs = NeedsOf(pet);
        needs.asleep = moments[i].asleep;
        const std::vector<CareCall> sent =
            calls.Next(pet, needs, moments[i].sight, start + moments[i].at);
        EXPECT_EQ(!sent.empty(), moments[i].called) << "moment " << i;
        if (!sent.empty()) {
            EXPECT_EQ(sent, std::vector<CareCall>({{kNotify, NeglectCall(Stat::Satiety)}}));
        }
    }
}

TEST(CareCalls, AnEndedLifeIsNotRemindedOf) {
    using namespace std::chrono_literals;
    CareCalls calls;
    PetState pet = Healthy();
    pet.Satiety = 2;
    pet.Life = 0;
    const auto start = CareCalls::Clock::time_point{};
    EXPECT_EQ(calls.Next(pet, NeedsOf(pet), Sight::Hidden, start).size(), 1u);
    EXPECT_TRUE(calls.Next(pet, NeedsOf(pet), Sight::Hidden, start + 1h).empty());
}

TEST(CareCalls, AMoodBelowFiveIsNoNeglect) {
    CareCalls calls;
    PetState pet = Healthy();
    pet.Mood = -40;
    EXPECT_TRUE(calls.Next(pet, NeedsOf(pet), Sight::Hidden).empty());
}

}  // namespace
