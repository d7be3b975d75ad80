/*
 * Names the temporary files of a save and clears away those whose writer is gone. The process id
 * written into the name by TemporaryPath is what WriterOf reads back, so the two must agree on the
 * format. Cleaning up is best effort: errors are swallowed and the file just stays.
 */
#include "save/LeftoverTemporaries.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "save/FilePath.h"
#include "save/WriterProcess.h"

namespace {

constexpr std::string_view kMarker = ".tmp";
// Nine digits also fit a 32-bit long, so the conversion in WriterOf cannot overflow and throw.
constexpr std::size_t kMaxPidDigits = 9;  // process ids stay below 2^22

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in "<name>.tmp<pid>-<attempt>", or nothing for any other name.
std::optional<long> WriterOf(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name) || !entry.substr(name.size()).starts_with(kMarker)) {
        return std::nullopt;
    }
    // For the name "a.sav", the entry "a.sav.tmp123-0" leaves "123-0", which gives 123.
    entry.remove_prefix(name.size() + kMarker.size());
    const std::size_t dash = entry.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view pid = entry.substr(0, dash);
    if (!AllDigits(pid) || pid.size() > kMaxPidDigits || !AllDigits(entry.substr(dash + 1))) {
        return std::nullopt;
    }
    return std::stol(std::string(pid));
}

}  // namespace

std::string TemporaryPath(const std::string& path, int attempt) {
    return path + std::string(kMarker) + std::to_string(CurrentProcessId()) + "-" +
           std::to_string(attempt);
}

void RemoveLeftoverTemporaries(const std::string& path) {
    const std::string name = NameOf(path);
    std::error_code error;
    std::filesystem::directory_iterator entry(NativePath(FolderOf(path)), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::u8string entryName = entry->path().filename().u8string();
        const std::optional<long> writer =
            WriterOf(std::string(entryName.begin(), entryName.end()), name);
        std::error_code ignored;
        // is_regular_file follows links, so a link to a regular file has to be ruled out
        // separately.
        if (writer && ProcessGone(*writer) && entry->is_regular_file(ignored) &&
            !entry->is_symlink(ignored)) {
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}
