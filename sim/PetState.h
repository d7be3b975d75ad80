#pragma once

// Everything the simulation knows about the pet. One instance lives for the
// whole run; the windows only display it.
struct PetState {
    // The seven stats, in the order used by the save file and the gauges.
    int Mood{};
    int Health{};
    int Satiety{};
    int Company{};
    int Rest{};
    int Hygiene{};
    int Relief{};

    int Age{};            // years, 0 to 20
    int AgeTicks{};       // life-clock ticks towards the next year, 0 to 899
    int Life{};           // life points; the pet dies when they reach 0
    int DecayPhase{};     // 0 before the first life tick, then 1, 2, 3
    int AnimTicks{};      // 0 when idle, else action-clock ticks since the action began
    int SleepTicks{};     // 0 when awake, else action-clock ticks since falling asleep
    int MenuGroup{};      // group the action menu shows next: 1, 2, 3 or 5
    int PendingAction{};  // chosen action code not yet carried out, 0 when none
};
