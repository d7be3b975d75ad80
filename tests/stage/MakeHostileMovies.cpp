// Writes the hostile movies into a folder, as NAME.swf, for the tests that need them as files.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/stage/HostileMovies.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hostile_movies FOLDER\n");
        return 2;
    }
    for (const stage::HostileMovie& movie : stage::HostileMovies()) {
        const std::string path = std::string(argv[1]) + "/" + movie.name + ".swf";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(movie.bytes.data()),
                  std::streamsize(movie.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
