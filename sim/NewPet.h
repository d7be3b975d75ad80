#pragma once

#include "sim/PetState.h"
#include "sim/PetView.h"

// Replaces the pet with a newborn one and sets both clocks running.
void NewPet(PetState& state, PetView& view);
