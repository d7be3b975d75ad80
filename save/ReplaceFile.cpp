#include "save/ReplaceFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "save/FilePath.h"
#include "save/LeftoverTemporaries.h"

namespace {

constexpr int kNameAttempts = 100;
constexpr int kMaxLinks = 40;  // the kernel's own limit on a chain of links

// The file a chain of symbolic links ends at, which may not exist yet;
// nothing for a chain that loops or runs too long.
std::optional<std::string> FollowLinks(std::string path) {
    for (int link = 0; link <= kMaxLinks; ++link) {
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0) {
            return path;  // not a link (or not there): the file itself
        }
        if (static_cast<std::size_t>(length) == sizeof target) {
            return std::nullopt;
        }
        const std::string next(target, static_cast<std::size_t>(length));
        path = next.starts_with('/') ? next : FolderOf(path) + "/" + next;
    }
    return std::nullopt;
}

// Opens a new file named after path in the same folder; -1 when none can be made.
int CreateTemporary(const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        tempPath = TemporaryPath(path, attempt);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Gives the new file the old one's permission bits.
bool KeepMode(int fd, const std::string& path) {
    struct stat old {};
    if (stat(path.c_str(), &old) != 0) {
        return errno == ENOENT;
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself durable; the file is already in place, so a
// failure here is not a failed save.
void SyncFolder(const std::string& path) {
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

const std::string_view kSystemLineEnd = "\n";

bool ReplaceFileContent(const std::string& path, std::string_view content) {
    const std::optional<std::string> file = FollowLinks(path);
    if (!file) {
        return false;
    }
    RemoveLeftoverTemporaries(*file);
    std::string tempPath;
    const int fd = CreateTemporary(*file, tempPath);
    if (fd < 0) {
        return false;
    }
    const bool written = KeepMode(fd, *file) && WriteAll(fd, content) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(tempPath.c_str(), file->c_str()) != 0) {
        unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(*file);
    return true;
}
