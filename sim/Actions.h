#pragma once

#include <array>
#include <string_view>

#include "movies/MovieName.h"

// The thirteen actions the user can choose, shared by the action clock and
// both windows. Codes 1 to 12 are timed actions; 13 is sleep.
//
// Every action but talk sits in a menu group; the main window has one button
// per group, which opens the action menu on that group's actions.

// What an action does to one stat: nothing, add a (possibly negative) amount,
// or set it to a value.
struct StatChange {
    enum class Kind { Keep, Add, Set };
    Kind kind = Kind::Keep;
    int value = 0;
};

constexpr StatChange Add(int amount) {
    return {StatChange::Kind::Add, amount};
}
constexpr StatChange Set(int value) {
    return {StatChange::Kind::Set, value};
}
constexpr StatChange Keep{};

enum ActionCode : int { kSleepAction = 13, kTalkAction = 10 };

// A group of actions and the main window's button that opens its menu.
struct ActionGroup {
    int number;
    std::string_view button;   // control name of the main window's button
    std::string_view caption;  // the button's text, UTF-8
};

inline constexpr int kNoMenuGroup = 0;

inline constexpr std::array<ActionGroup, 4> kActionGroups{{
    {1, "BEat", "Накормить"},
    {2, "BMed", "Здоровье"},
    {3, "BNastr", "Настроение"},
    {5, "Bpotr", "Потребности"},
}};

struct Action {
    int code;
    std::string_view button;   // control name of the button that chooses it
    std::string_view caption;  // the button's text, UTF-8
    int group;                 // menu group; kNoMenuGroup for talk
    std::string_view movie;
    // In stat order: Mood, Health, Satiety, Company, Rest, Hygiene, Relief.
    std::array<StatChange, 7> changes;
};

// In the order the menu shows them: a group's actions stand top to bottom.
inline constexpr std::array<Action, 13> kActions{{
    {4, "BMChik", "Курица", 1, "Eat", {Keep, Keep, Add(50), Keep, Keep, Keep, Add(-25)}},
    {2, "BMSok", "Сок", 1, "Eat", {Add(10), Keep, Add(5), Keep, Keep, Keep, Add(-15)}},
    {3, "BMKash", "Каша", 1, "Eat", {Add(-10), Keep, Add(50), Keep, Keep, Keep, Add(-20)}},
    {1, "BMIce", "Мороженое", 1, "Eat", {Add(15), Add(-5), Add(10), Keep, Keep, Keep, Add(-10)}},
    {5, "BMShok", "Шоколад", 1, "Eat", {Add(20), Add(-2), Add(5), Keep, Keep, Keep, Add(-5)}},
    {6, "BMUkol", "Укол", 2, "ucol", {Add(-50), Set(100), Keep, Keep, Keep, Keep, Keep}},
    {7, "BMTabl", "Таблетка", 2, "tabl", {Add(-5), Add(30), Keep, Keep, Keep, Keep, Keep}},
    {8,
     "BMGame",
     "Комп. Игры",
     3,
     "comp",
     {Add(50), Add(-5), Add(-15), Keep, Add(-25), Keep, Keep}},
    {9,
     "BMPlay",
     "Игры в мяч",
     3,
     "game",
     {Add(50), Add(25), Add(-25), Keep, Add(-30), Keep, Keep}},
    {10,
     "BFri",
     "Общение",
     kNoMenuGroup,
     "friend",
     {Add(40), Keep, Keep, Set(100), Add(-15), Keep, Add(-30)}},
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

// The place of an action in its group's menu column, counted from the top.
constexpr int MenuRow(const Action& action) {
    int row = 0;
    for (const Action& other : kActions) {
        if (&other == &action) {
            break;
        }
        row += other.group == action.group ? 1 : 0;
    }
    return row;
}

// The action chosen by the button of the given control name, or nullptr.
constexpr const Action* FindActionByButton(std::string_view button) {
    for (const Action& action : kActions) {
        if (action.button == button) {
            return &action;
        }
    }
    return nullptr;
}

// The group with the given main-window button, or nullptr when there is none.
constexpr const ActionGroup* FindActionGroup(std::string_view button) {
    for (const ActionGroup& group : kActionGroups) {
        if (group.button == button) {
            return &group;
        }
    }
    return nullptr;
}
