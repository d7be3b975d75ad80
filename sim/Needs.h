#pragma once

#include <vector>

#include "sim/PetState.h"

// The seven stats, in the order of the save file and the gauges.
enum class Stat { Mood, Health, Satiety, Company, Rest, Hygiene, Relief };

int StatValue(const PetState& state, Stat stat);

// Whether the stat is one of the six whose neglect costs life points.
bool IsLifeStat(Stat stat);

// What the pet needs now, as the windows report it.
struct Needs {
    std::vector<Stat> wanting;    // stats below 20, most urgent (lowest) first
    std::vector<Stat> neglected;  // life stats below 5, most urgent first
    bool asleep = false;
    bool ended = false;  // the life clock ends the life, or already has

    bool operator==(const Needs&) const = default;
};

Needs NeedsOf(const PetState& state);
