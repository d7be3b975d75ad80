#pragma once

#include <QString>
#include <set>
#include <vector>

#include "sim/Needs.h"
#include "sim/PetState.h"

// How much of the window the user sees now.
enum class Sight {
    Active,    // shown and in use
    Inactive,  // shown, another window in use
    Hidden,    // hidden in the tray, or minimised
};

// What the pet does to get the user's attention.
struct CareCall {
    enum class Kind { Notify, Alert };
    Kind kind;
    QString text;  // for Notify

    bool operator==(const CareCall&) const = default;
};

// Decides when the pet calls: once when a life stat falls into neglect (the
// same stat calls again only after it has been back at 20 or more), and once
// when the life ends. Hidden, it sends a message; shown but not in use, it asks
// for attention; in use, it stays quiet. A fall seen in any of these counts.
class CareCalls {
public:
    std::vector<CareCall> Next(const PetState& state, const Needs& needs, Sight sight);

private:
    std::set<Stat> fallen_;
    bool ended_ = false;
};
