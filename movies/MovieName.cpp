/*
 * Builds a movie's path by plain joining, adding no separator after programFolder.
 */
#include "movies/MovieName.h"

std::string MoviePath(const std::string& programFolder, const MovieName& name) {
    return programFolder + "pic/" + name + ".swf";
}
