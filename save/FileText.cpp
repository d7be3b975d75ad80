#include "save/FileText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "save/FilePath.h"

namespace {

// Read-only means the owner's write bit is clear: what "chmod a-w" or "u-w"
// leaves, and how a read-only attribute shows where files have one. Unlike
// the kernel's own permission check it binds the superuser too.
bool ReadOnly(const std::filesystem::file_status& status) {
    return (status.permissions() & std::filesystem::perms::owner_write) ==
           std::filesystem::perms::none;
}

}  // namespace

FileText ReadFileText(const std::string& utf8Path, std::size_t maxSize) {
    const std::filesystem::path path = NativePath(utf8Path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {FileText::Outcome::Missing, {}};
    }
    if (error || status.type() != std::filesystem::file_type::regular) {
        return {FileText::Outcome::Unreadable, {}};
    }
    const bool readOnly = ReadOnly(status);
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return {FileText::Outcome::Unreadable, {}, readOnly};
    }
    if (size > maxSize) {
        return {FileText::Outcome::TooLarge, {}, readOnly};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {FileText::Outcome::Unreadable, {}, readOnly};
    }
    // One byte more than the size asked shows at once a file that grew since.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t length = 0;
    while (true) {
        in.read(text.data() + length, static_cast<std::streamsize>(text.size() - length));
        length += static_cast<std::size_t>(in.gcount());
        if (length > maxSize) {
            return {FileText::Outcome::TooLarge, {}, readOnly};
        }
        if (length < text.size()) {
            break;
        }
        text.resize(std::min(2 * text.size(), maxSize + 1));
    }
    if (in.bad()) {
        return {FileText::Outcome::Unreadable, {}, readOnly};
    }
    text.resize(length);
    return {FileText::Outcome::Read, std::move(text), readOnly};
}
