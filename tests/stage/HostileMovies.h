#pragma once

#include <string>
#include <vector>

#include "tests/stage/HandMadeSwf.h"

namespace stage {

// Movies made to cost as much as a small file can: each is a few kilobytes and tests one
// bound of the player.
struct HostileMovie {
    std::string name;
    Bytes bytes;
};

// A spiky shape over the whole stage placed ten thousand times, changing every frame.
Bytes ManyPlacementsMovie();
// Ten thousand objects that frame 1 places ten times over; frame 2 removes half of them, so
// every second frame rewinds the whole list.
Bytes RewindingMovie();
// Ten thousand objects that frame 1 places, then moves one of them a million times: a small
// file whose read movie holds a million control tags, rewound every second frame.
Bytes ManyMovesMovie();
// A 16384 x 16384 stage with nine masks inside each other over one shape.
Bytes NestedMasksMovie();

std::vector<HostileMovie> HostileMovies();

}  // namespace stage
