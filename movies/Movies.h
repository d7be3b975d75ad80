#pragma once

#include <array>
#include <string_view>

#include "movies/SwfWriter.h"

namespace movies {

// The eleven movies of the pet, each made by its own source file.
SwfWriter MakeDefaultMovie();
SwfWriter MakeEatMovie();
SwfWriter MakeInjectionMovie();
SwfWriter MakeTabletMovie();
SwfWriter MakeComputerMovie();
SwfWriter MakeBallGameMovie();
SwfWriter MakeFriendMovie();
SwfWriter MakeWashMovie();
SwfWriter MakeNightMovie();
SwfWriter MakeEndMovie();
SwfWriter MakeGoMovie();

// The build reads the names from this table, one row a line, to write pic/ and to tell the
// acceptance harness which movies there are.
struct MovieRecipe {
    std::string_view name;  // file name in pic/ without ".swf"
    SwfWriter (*make)();
};

inline constexpr std::array<MovieRecipe, 11> kMovies = {{
    {"Default", MakeDefaultMovie},
    {"Eat", MakeEatMovie},
    {"ucol", MakeInjectionMovie},
    {"tabl", MakeTabletMovie},
    {"comp", MakeComputerMovie},
    {"game", MakeBallGameMovie},
    {"friend", MakeFriendMovie},
    {"tu", MakeWashMovie},
    {"night", MakeNightMovie},
    {"End", MakeEndMovie},
    {"Go", MakeGoMovie},
}};

}  // namespace movies
