// Writes the pet's eleven movies as OUTDIR/<name>.swf.
#include <cstdio>
#include <fstream>
#include <string>

#include "movies/Movies.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makemovies OUTDIR\n");
        return 1;
    }
    for (const movies::MovieRecipe& recipe : movies::kMovies) {
        const std::string path = std::string(argv[1]) + "/" + std::string(recipe.name) + ".swf";
        const std::vector<uint8_t> bytes =
            recipe.make().Write(movies::SwfWriter::Compression::Zlib);
        // This creates or empties the file but makes no directory, so OUTDIR has to exist.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the one test below covers opening, writing and flushing.
        // The first failure ends the run and leaves the movies already written in place.
        file.close();
        if (!file) {
            std::fprintf(stderr, "makemovies: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
