#pragma once

#include <string>

namespace stage {

// Opens a file (path in UTF-8) for reading its bytes as they are; -1 when it
// cannot be opened, with errno set. Opening a FIFO does not wait for a writer.
int OpenReadOnly(const std::string& path);

}  // namespace stage
