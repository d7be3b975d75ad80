#pragma once

#include <string>

#include "sim/PetState.h"

// Reads the ten saved values; anything missing or unreadable gets its default.
// Never throws and never writes.
void LoadPet(PetState& state, const std::string& iniPath);

// Writes the ten values, keeping every other line of the file. The file is
// replaced as a whole or not at all; on failure throws an exception whose
// what() is "Unable to write to <iniPath>".
void SavePet(const PetState& state, const std::string& iniPath);
