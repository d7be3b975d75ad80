#include "save/LeftoverTemporaries.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string_view>

#include "save/FilePath.h"

namespace {

constexpr std::string_view kMarker = ".tmp";
constexpr std::size_t kMaxPidDigits = 9;  // process ids stay below 2^22

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in "<name>.tmp<pid>-<attempt>", or nothing for any other name.
std::optional<pid_t> WriterOf(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name) || !entry.substr(name.size()).starts_with(kMarker)) {
        return std::nullopt;
    }
    entry.remove_prefix(name.size() + kMarker.size());
    const std::size_t dash = entry.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view pid = entry.substr(0, dash);
    if (!AllDigits(pid) || pid.size() > kMaxPidDigits || !AllDigits(entry.substr(dash + 1))) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// A process that exists but belongs to someone else answers EPERM: still alive.
bool ProcessGone(pid_t pid) {
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string TemporaryPath(const std::string& path, int attempt) {
    return path + std::string(kMarker) + std::to_string(getpid()) + "-" + std::to_string(attempt);
}

void RemoveLeftoverTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::optional<pid_t> writer = WriterOf(entry->d_name, name);
        if (!writer || !ProcessGone(*writer)) {
            continue;
        }
        const std::string leftover = folder + "/" + entry->d_name;
        struct stat info {};
        if (lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            unlink(leftover.c_str());
        }
    }
    closedir(dir);
}
