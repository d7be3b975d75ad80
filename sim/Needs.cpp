#include "sim/Needs.h"

#include <algorithm>

#include "sim/LifeLimits.h"

namespace {

// Stats below the threshold, lowest first; equal values keep the stat order.
std::vector<Stat> Below(const PetState& state, int threshold, bool lifeStatsOnly) {
    std::vector<Stat> found;
    for (const StatInfo& info : kStats) {
        if (state.*info.field < threshold && (!lifeStatsOnly || info.lifeStat)) {
            found.push_back(info.stat);
        }
    }
    std::stable_sort(found.begin(), found.end(), [&state](Stat a, Stat b) {
        return StatValue(state, a) < StatValue(state, b);
    });
    return found;
}

}  // namespace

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
