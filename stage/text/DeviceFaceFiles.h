#pragma once

#include <string>
#include <vector>

#include "stage/text/DeviceFace.h"

namespace stage {

// The font files that may hold a device face, in the order they are tried:
// the system's fonts folder, the one file per platform that differs.
std::vector<std::string> DeviceFaceFiles(DeviceFamily family, bool bold, bool italic);

}  // namespace stage
