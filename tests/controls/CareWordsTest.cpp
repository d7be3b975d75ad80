/*
 * Checks the Russian wording and the face that a pet's state leads to. Pet builds a state in which
 * nothing is needed, and the tooltip cases change a few of its values before NeedsOf turns the
 * state into the Needs that TrayToolTip reads. FaceOf gets hand-written Needs instead, so its
 * choice is tested apart from NeedsOf.
 */
#include "ui/CareWords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The last digit picks the form, so 21 gives "год" and 22 gives "года", except that 11 to 14 take
// "лет", also as the last two digits of 111 and 112. The sign plays no part: -3 takes the form of
// 3.
TEST(CareWords, AgeTakesTheRussianPluralForm) {
    const struct {
        int age;
        const char* words;
    } cases[] = {{0, "0 лет"},     {1, "1 год"},     {2, "2 года"},    {4, "4 года"},
                 {5, "5 лет"},     {7, "7 лет"},     {11, "11 лет"},   {12, "12 лет"},
                 {14, "14 лет"},   {20, "20 лет"},   {21, "21 год"},   {22, "22 года"},
                 {101, "101 год"}, {111, "111 лет"}, {112, "112 лет"}, {-3, "-3 года"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AgeInWords(c.age).toStdString(), c.words) << c.age;
    }
}

PetState Pet(int age) {
    PetState pet;
    pet.Mood = pet.Health = pet.Satiety = pet.Company = pet.Rest = pet.Hygiene = pet.Relief = 60;
    pet.Age = age;
    pet.Life = 100;
    return pet;
}

TEST(CareWords, ToolTipNamesThePetItsAgeAndItsNeedsMostUrgentFirst) {
    PetState hungry = Pet(7);
    hungry.Rest = 15;
    // Satiety at 3 is lower than Rest at 15, so hunger must be named first although it was set
    // second.
    hungry.Satiety = 3;
    PetState asleep = Pet(3);
    asleep.SleepTicks = 40;
    asleep.Hygiene = 10;
    PetState ended = Pet(20);
    // So low a Satiety must not add a hunger line once the life has ended.
    ended.Satiety = 2;
    const struct {
        PetState pet;
        const char* text;
    } cases[] = {
        {Pet(7), "Пухлёныш, 7 лет\nВсем доволен"},
        {hungry, "Пухлёныш, 7 лет\nГолоден\nХочет спать"},
        {asleep, "Пухлёныш, 3 года\nСпит\nХочет помыться"},
        {ended, "Пухлёныш, 20 лет\nЖизнь закончилась"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayToolTip(c.pet, NeedsOf(c.pet)).toStdString(), c.text);
    }
}

TEST(CareWords, FaceShowsTheWeightiestState) {
    // From the third row on the lists stay the same and one more flag is set, so sleep must
    // outweigh neglect and an ended life must outweigh both.
    const struct {
        Needs needs;
        Face face;
    } cases[] = {
        {{}, Face::Content},
        {{{Stat::Mood}, {}}, Face::NeedsCare},
        {{{Stat::Rest}, {Stat::Rest}}, Face::Neglected},
        {{{Stat::Rest}, {Stat::Rest}, true}, Face::Asleep},
        {{{Stat::Rest}, {Stat::Rest}, true, true}, Face::Ended},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaceOf(c.needs), c.face);
    }
}

TEST(CareWords, EveryLifeStatHasItsOwnCall) {
    const std::vector<Stat> lifeStats{Stat::Health, Stat::Satiety, Stat::Company,
                                      Stat::Rest,   Stat::Hygiene, Stat::Relief};
    // Starting j after i compares each pair once: six stats make 15 pairs.
    for (std::size_t i = 0; i < lifeStats.size(); ++i) {
        EXPECT_TRUE(NeglectCall(lifeStats[i]).contains(QStringLiteral("Пухлёныш")));
        for (std::size_t j = i + 1; j < lifeStats.size(); ++j) {
            EXPECT_NE(NeglectCall(lifeStats[i]), NeglectCall(lifeStats[j]));
        }
    }
    EXPECT_NE(EndCall(Pet(20)), EndCall(Pet(9)));
}

}  // namespace
