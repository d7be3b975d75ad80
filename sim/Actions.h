#pragma once

#include <array>
#include <string_view>

#include "stage/MovieName.h"

// The thirteen actions the user can choose, shared by the action clock and
// both windows. Codes 1 to 12 are timed actions; 13 is sleep.

// What an action does to one stat: nothing, add a (possibly negative) amount,
// or set it to a value.
struct StatChange {
    enum class Kind { Keep, Add, Set };
    Kind kind = Kind::Keep;
    int value = 0;
};

constexpr StatChange Add(int amount) { return {StatChange::Kind::Add, amount}; }
constexpr StatChange Set(int value) { return {StatChange::Kind::Set, value}; }
constexpr StatChange Keep{};

enum ActionCode : int { kSleepAction = 13, kTalkAction = 10 };

struct Action {
    int code;
    std::string_view button;   // control name of the button that chooses it
    std::string_view caption;  // the button's text, UTF-8
    int group;                 // menu group; 0 for talk, which has no menu
    std::string_view movie;
    // In stat order: Mood, Health, Satiety, Company, Rest, Hygiene, Relief.
    std::array<StatChange, 7> changes;
};

inline constexpr std::array<Action, 13> kActions{{
    {1, "BMIce", "Мороженое", 1, "Eat", {Add(15), Add(-5), Add(10), Keep, Keep, Keep, Add(-10)}},
    {2, "BMSok", "Сок", 1, "Eat", {Add(10), Keep, Add(5), Keep, Keep, Keep, Add(-15)}},
    {3, "BMKash", "Каша", 1, "Eat", {Add(-10), Keep, Add(50), Keep, Keep, Keep, Add(-20)}},
    {4, "BMChik", "Курица", 1, "Eat", {Keep, Keep, Add(50), Keep, Keep, Keep, Add(-25)}},
    {5, "BMShok", "Шоколад", 1, "Eat", {Add(20), Add(-2), Add(5), Keep, Keep, Keep, Add(-5)}},
    {6, "BMUkol", "Укол", 2, "ucol", {Add(-50), Set(100), Keep, Keep, Keep, Keep, Keep}},
    {7, "BMTabl", "Таблетка", 2, "tabl", {Add(-5), Add(30), Keep, Keep, Keep, Keep, Keep}},
    {8, "BMGame", "Комп. Игры", 3, "comp", {Add(50), Add(-5), Add(-15), Keep, Add(-25), Keep, Keep}},
    {9, "BMPlay", "Игры в мяч", 3, "game", {Add(50), Add(25), Add(-25), Keep, Add(-30), Keep, Keep}},
    {10, "BFri", "Общение", 0, "friend", {Add(40), Keep, Keep, Set(100), Add(-15), Keep, Add(-30)}},
    {11, "BMTual", "Туалет", 5, "tu", {Add(10), Keep, Add(-5), Keep, Keep, Add(-30), Set(100)}},
    {12, "BMDush", "Душ", 5, "tu", {Keep, Keep, Keep, Keep, Keep, Set(100), Keep}},
    {13, "BMSon", "Сон", 5, "night", {Set(70), Set(90), Set(30), Set(90), Set(100), Keep, Set(20)}},
}};

// The action with the given code, or nullptr when there is none.
constexpr const Action* FindAction(int code) {
    for (const Action& action : kActions) {
        if (action.code == code) {
            return &action;
        }
    }
    return nullptr;
}
