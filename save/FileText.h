#pragma once

#include <cstddef>
#include <string>

// The whole content of a file, and whether it could be read. Only a regular
// file is read, so a directory or a pipe of that name is never opened. A file
// larger than the caller's limit is not read at all: its size is asked first,
// and the read itself stops one byte past the limit, so a file that grows in
// the meantime, or one whose size the system does not know ahead, never
// costs more memory than the limit.
struct FileText {
    enum class Outcome { Missing, Read, Unreadable, TooLarge };
    Outcome outcome = Outcome::Missing;
    std::string text;       // empty unless Read
    bool readOnly = false;  // the file exists and its owner may not write it
};

FileText ReadFileText(const std::string& path, std::size_t maxSize);
