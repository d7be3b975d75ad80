#pragma once

#include <vector>

#include "sim/PetState.h"
#include "sim/Stats.h"

// What the pet needs now, as the windows report it.
struct Needs {
    std::vector<Stat> wanting;    // stats below 20, most urgent (lowest) first
    std::vector<Stat> neglected;  // life stats below 5, most urgent first
    bool asleep = false;
    bool ended = false;  // the life clock ends the life, or already has

    bool operator==(const Needs&) const = default;
};

Needs NeedsOf(const PetState& state);
