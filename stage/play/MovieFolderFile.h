#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stage {

// Reads a file that a movie's script names by a relative URL ("data/list.txt"), only from the
// movie's own folder and its sub-folders: no network address, no absolute path, no "..", no
// link out of the folder, regular files only, and none larger than maxBytes. Anything else
// gives nothing, as a missing file does.
std::optional<std::string> ReadMovieFolderFile(const std::string& folder, std::string_view url,
                                               std::size_t maxBytes);

}  // namespace stage
