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
        {4, 60, Sight::Active, {}},  // seen in use: quiet, and the fall counts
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

TEST(CareCalls, AMoodBelowFiveIsNoNeglect) {
    CareCalls calls;
    PetState pet = Healthy();
    pet.Mood = -40;
    EXPECT_TRUE(calls.Next(pet, NeedsOf(pet), Sight::Hidden).empty());
}

}  // namespace
