/*
 * Turns each reading of the pet into at most one call. Next records new falls and the life's end
 * whatever the sight, then lets the sight choose silence, a bare alert or a message. What it
 * remembers between readings stops repeats.
 */
#include "ui/CareCalls.h"

#include <QStringList>
#include <algorithm>

#include "sim/LifeLimits.h"
#include "ui/CareWords.h"

std::vector<CareCall> CareCalls::Next(const PetState& state, const Needs& needs, Sight sight,
                                      Clock::time_point now) {
    QStringList messages;
    // A recovered stat leaves the set first, so its next fall counts as new.
    for (auto stat = fallen_.begin(); stat != fallen_.end();) {
        stat = StatValue(state, *stat) >= kNeedThreshold ? fallen_.erase(stat) : std::next(stat);
    }
    for (const Stat stat : needs.neglected) {
        if (fallen_.insert(stat).second) {
            messages.append(NeglectCall(stat));
        }
    }
    if (needs.ended && !ended_) {
        messages.append(EndCall(state));
    }
    ended_ = needs.ended;
    const bool goneOutOfSight = sight == Sight::Hidden && sight_ != Sight::Hidden;
    sight_ = sight;

    std::vector<CareCall> calls;
    if (sight == Sight::Active) {
        return calls;
    }
    if (sight == Sight::Inactive) {
        if (!messages.isEmpty()) {
            calls.push_back({CareCall::Kind::Alert, {}});
        }
        return calls;
    }
    const bool stillNeglected = !needs.neglected.empty() && !needs.ended && !needs.asleep;
    // With no message sent yet, a reminder is due at once. Sent at minute 0 and again on hiding at
    // minute 3, the next comes at minute 13.
    const bool reminderDue = !lastMessage_ || now - *lastMessage_ >= kReminder;
    if (messages.isEmpty() && stillNeglected && (goneOutOfSight || reminderDue)) {
        for (const Stat stat : needs.neglected) {
            messages.append(NeglectCall(stat));
        }
    }
    if (messages.isEmpty()) {
        return calls;
    }
    lastMessage_ = now;
    calls.push_back({CareCall::Kind::Notify, messages.join(u'\n')});
    return calls;
}
