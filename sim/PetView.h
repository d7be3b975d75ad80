#pragma once

#include "movies/MovieName.h"
#include "sim/PetState.h"

// The only ways the simulation reaches the outside world. The main window
// implements them; tests use a view that records the calls. Every call comes
// from the user-interface thread, inside a clock tick or a button handler.
class PetView {
public:
    virtual ~PetView() = default;

    // Display: gauges and age label. Called at start-up, on every life tick,
    // and when the age goes up. Values are passed unclamped.
    virtual void ShowStats(const PetState& state) = 0;
    virtual void ShowAge(int age) = 0;

    // Button locks on the main window's colour buttons.
    // OtklBut leaves only Exit and About enabled; VklBut enables all nine;
    // EnableNewButton enables the New button alone.
    virtual void OtklBut() = 0;
    virtual void VklBut() = 0;
    virtual void EnableNewButton() = 0;

    // Stage: shows the named movie from the program's pic folder until the
    // next call. May throw; the calling tick then ends at that point.
    virtual void PlayMovie(const MovieName& name) = 0;

    // Clocks: turning a stopped clock on starts a full new period; setting a
    // clock to the state it already has changes nothing.
    virtual void SetActionClock(bool on) = 0;
    virtual void SetLifeClock(bool on) = 0;
};
