#pragma once

#include <string>
#include <string_view>

// Replaces the file's content as a whole: writes a temporary file beside it,
// flushes it to disk and renames it over the file, which keeps its permission
// bits. A symbolic link is followed: the file it ends at is replaced and the
// link stays. Temporary files an earlier, killed save left beside the file
// are removed first. On any failure the temporary file is removed, the file is left as it
// was, and the result is false.
bool ReplaceFileContent(const std::string& path, std::string_view content);

// The line end of a new text file on this system.
extern const std::string_view kSystemLineEnd;
