#pragma once

#include "sim/PetState.h"
#include "sim/PetView.h"

// One five-second tick of the pet's metabolism.
void LifeClockTick(PetState& state, PetView& view);
