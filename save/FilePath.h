#pragma once

#include <filesystem>
#include <string>

// The file system's path for a path held as UTF-8, as the program keeps them.
inline std::filesystem::path NativePath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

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
