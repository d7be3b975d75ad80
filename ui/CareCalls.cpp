#include "ui/CareCalls.h"

#include <algorithm>

#include "sim/LifeLimits.h"
#include "ui/CareWords.h"

std::vector<CareCall> CareCalls::Next(const PetState& state, const Needs& needs, Sight sight) {
    std::vector<QString> messages;
    for (auto stat = fallen_.begin(); stat != fallen_.end();) {
        stat = StatValue(state, *stat) >= kNeedThreshold ? fallen_.erase(stat) : std::next(stat);
    }
    for (const Stat stat : needs.neglected) {
        if (fallen_.insert(stat).second) {
            messages.push_back(NeglectCall(stat));
        }
    }
    if (needs.ended && !ended_) {
        messages.push_back(EndCall(state));
    }
    ended_ = needs.ended;

    std::vector<CareCall> calls;
    if (messages.empty() || sight == Sight::Active) {
        return calls;
    }
    if (sight == Sight::Inactive) {
        calls.push_back({CareCall::Kind::Alert, {}});
        return calls;
    }
    for (const QString& text : messages) {
        calls.push_back({CareCall::Kind::Notify, text});
    }
    return calls;
}
