#pragma once

#include <string>

// The folder part of a path without its trailing "/": "." for a bare name.
inline std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The part after the last "/".
inline std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}
