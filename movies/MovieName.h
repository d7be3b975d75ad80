#pragma once

#include <string>

// Short name of a movie in the program's pic folder, such as "Default".
using MovieName = std::string;

// programFolder ends with a path separator; the result is
// programFolder + "pic" + separator + name + ".swf".
std::string MoviePath(const std::string& programFolder, const MovieName& name);
