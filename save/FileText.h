#pragma once

#include <string>

// The whole content of a file, and whether it could be read. Only a regular
// file is read, so a directory or a pipe of that name is never opened.
struct FileText {
    enum class Outcome { Missing, Read, Unreadable };
    Outcome outcome = Outcome::Missing;
    std::string text;  // empty unless Read
};

FileText ReadFileText(const std::string& path);
