#include "save/FileText.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "save/FilePath.h"

FileText ReadFileText(const std::string& utf8Path) {
    const std::filesystem::path path = NativePath(utf8Path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {FileText::Outcome::Missing, {}};
    }
    if (error || status.type() != std::filesystem::file_type::regular) {
        return {FileText::Outcome::Unreadable, {}};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {FileText::Outcome::Unreadable, {}};
    }
    FileText result{FileText::Outcome::Read, {}};
    std::array<char, 65536> buffer;
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        result.text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return {FileText::Outcome::Unreadable, {}};
    }
    return result;
}
