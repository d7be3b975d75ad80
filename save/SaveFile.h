#pragma once

#include <cstddef>
#include <string>

#include "sim/PetState.h"

// The largest save file that is read or replaced. A pet takes a few hundred
// bytes; 1 MiB leaves thousands of times that for sections other programs
// keep (profile files were once capped at 64 KiB, so files shared through
// profile functions stay far below), and loading or saving it takes a few
// milliseconds, so the window never stalls on it.
constexpr std::size_t kMaxSaveFileSize = std::size_t{1} << 20;

// Reads the ten saved values; anything missing or unreadable gets its default,
// and so does everything in a file larger than kMaxSaveFileSize, which is not
// read. Never throws and never writes.
void LoadPet(PetState& state, const std::string& iniPath);

// Writes the ten values, keeping every other line of the file. The file is
// replaced as a whole or not at all; a file that cannot be read whole (too
// large, unreadable), that its owner made read-only, or that the save would
// make too large to load is left as it is. On failure throws an exception
// whose what() is "Unable to write to <iniPath>".
void SavePet(const PetState& state, const std::string& iniPath);
