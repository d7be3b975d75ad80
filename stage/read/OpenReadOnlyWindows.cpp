/*
 * Opens a file for binary reading on Windows, converting its UTF-8 path to wide characters first.
 */
#include <fcntl.h>
#include <io.h>

#include <filesystem>

#include "stage/read/OpenReadOnly.h"

namespace stage {

int OpenReadOnly(const std::string& path) {
    const std::filesystem::path file(std::u8string(path.begin(), path.end()));
    return _wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

}  // namespace stage
