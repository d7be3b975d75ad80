#include "sim/NewPet.h"

void NewPet(PetState& state, PetView& view) {
    state.Mood = 70;
    state.Health = 90;
    state.Satiety = 30;
    state.Company = 90;
    state.Rest = 100;
    state.Hygiene = 100;
    state.Relief = 20;  // a save without it loads 15 (SaveFile.cpp): on purpose
    state.AnimTicks = 0;
    state.SleepTicks = 0;
    state.Age = 0;
    state.AgeTicks = 0;
    state.Life = 500;  // a save without it loads 150 (SaveFile.cpp): on purpose

    // The age label shows the newborn's age at once rather than the old
    // pet's until the next birthday; the gauges follow at the next tick.
    view.ShowAge(0);
    view.PlayMovie("Default");
    view.VklBut();
    // A pet made after the end of a life, or during a sleep, finds its clocks
    // stopped; it must live on.
    view.SetActionClock(true);
    view.SetLifeClock(true);
}
