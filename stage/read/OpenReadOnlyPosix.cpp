#include <fcntl.h>

#include "stage/read/OpenReadOnly.h"

namespace stage {

int OpenReadOnly(const std::string& path) {
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer.
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

}  // namespace stage
