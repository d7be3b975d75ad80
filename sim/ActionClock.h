#pragma once

#include "sim/PetState.h"
#include "sim/PetView.h"

// One one-second tick: ends a finished animation or sleep, starts the pending action.
void ActionClockTick(PetState& state, PetView& view);
