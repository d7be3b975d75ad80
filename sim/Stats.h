#pragma once

#include <array>
#include <cstddef>

#include "sim/PetState.h"

// The seven stats, in the order of the save file, the gauges and an action's changes.
enum class Stat { Mood, Health, Satiety, Company, Rest, Hygiene, Relief };

struct StatInfo {
    Stat stat;
    int PetState::*field;
    bool lifeStat;  // one of the six whose neglect costs life points
};

inline constexpr std::array<StatInfo, 7> kStats{{
    {Stat::Mood, &PetState::Mood, false},
    {Stat::Health, &PetState::Health, true},
    {Stat::Satiety, &PetState::Satiety, true},
    {Stat::Company, &PetState::Company, true},
    {Stat::Rest, &PetState::Rest, true},
    {Stat::Hygiene, &PetState::Hygiene, true},
    {Stat::Relief, &PetState::Relief, true},
}};

constexpr const StatInfo& InfoOf(Stat stat) {
    return kStats[static_cast<std::size_t>(stat)];
}

static_assert([] {
    for (std::size_t i = 0; i < kStats.size(); ++i) {
        if (static_cast<std::size_t>(kStats[i].stat) != i) {
            return false;
        }
    }
    return true;
}());

inline int StatValue(const PetState& state, Stat stat) {
    return state.*InfoOf(stat).field;
}

constexpr bool IsLifeStat(Stat stat) {
    return InfoOf(stat).lifeStat;
}
