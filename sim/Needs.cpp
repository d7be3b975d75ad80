#include "sim/Needs.h"

#include <algorithm>
#include <array>

#include "sim/LifeLimits.h"

namespace {

constexpr std::array kStats{Stat::Mood, Stat::Health,  Stat::Satiety, Stat::Company,
                            Stat::Rest, Stat::Hygiene, Stat::Relief};

// Stats below the threshold, lowest first; equal values keep the stat order.
std::vector<Stat> Below(const PetState& state, int threshold, bool lifeStatsOnly) {
    std::vector<Stat> found;
    for (const Stat stat : kStats) {
        if (StatValue(state, stat) < threshold && (!lifeStatsOnly || IsLifeStat(stat))) {
            found.push_back(stat);
        }
    }
    std::stable_sort(found.begin(), found.end(), [&state](Stat a, Stat b) {
        return StatValue(state, a) < StatValue(state, b);
    });
    return found;
}

}  // namespace

int StatValue(const PetState& state, Stat stat) {
    switch (stat) {
        case Stat::Mood:
            return state.Mood;
        case Stat::Health:
            return state.Health;
        case Stat::Satiety:
            return state.Satiety;
        case Stat::Company:
            return state.Company;
        case Stat::Rest:
            return state.Rest;
        case Stat::Hygiene:
            return state.Hygiene;
        case Stat::Relief:
            return state.Relief;
    }
    return 0;
}

bool IsLifeStat(Stat stat) {
    return stat != Stat::Mood;
}

Needs NeedsOf(const PetState& state) {
    Needs needs;
    needs.wanting = Below(state, kNeedThreshold, false);
    needs.neglected = Below(state, kNeglectThreshold, true);
    needs.asleep = state.SleepTicks > 0;
    // The tick that ends a life lost to neglect still takes a point for the
    // neglect, so such a life ends at -1.
    const bool lostToNeglect = state.Life == -1 && !needs.neglected.empty();
    needs.ended = state.Age == kFinalAge || state.Life == 0 || lostToNeglect;
    return needs;
}
