#pragma once

#include <string>

// The temporary files a save writes beside a file before renaming one over
// it: "<file>.tmp<pid>-<attempt>".
std::string TemporaryPath(const std::string& path, int attempt);

// Removes the temporary files of path that a save left behind when it was
// killed before its rename: those whose process no longer exists. Files of
// running processes and every other name are left alone.
void RemoveLeftoverTemporaries(const std::string& path);
