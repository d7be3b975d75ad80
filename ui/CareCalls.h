#pragma once

#include <QString>
#include <chrono>
#include <optional>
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
// A pet put out of sight while in neglect calls as it goes, and one that stays
// in neglect out of sight calls again every kReminder, awake and alive. At
// most one message at a time: falls that come together share it.
class CareCalls {
public:
    using Clock = std::chrono::steady_clock;

    // A neglected stat costs a life point every five seconds: a new pet's 500
    // last about 40 minutes of one stat's neglect. Every ten minutes calls
    // about four times in that, and seldom enough not to nag.
    static constexpr std::chrono::minutes kReminder{10};

    std::vector<CareCall> Next(const PetState& state, const Needs& needs, Sight sight,
                               Clock::time_point now = Clock::now());

private:
    std::set<Stat> fallen_;
    bool ended_ = false;
    Sight sight_ = Sight::Active;
    std::optional<Clock::time_point> lastMessage_;
};
