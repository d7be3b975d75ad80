/*
 * Loads a regular file into memory under a hard size limit, using POSIX descriptors. The path is
 * opened first and the checks run on the open descriptor, so the file that was checked is the one
 * that is read. The read loop then applies the limit again to the bytes that really arrive.
 */
#include "stage/read/MovieFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "stage/read/OpenReadOnly.h"

namespace stage {

namespace {

// Smallest first buffer, unless the limit is lower, for files that report a size of 0 or little.
constexpr std::size_t kFirstChunk = 64 * 1024;

MovieFileBytes Failure(std::string message) {
    return MovieFileBytes{{}, std::move(message)};
}

// Closes the descriptor on each way out of ReadMovieFile. Copies are deleted because two owners
// would close it twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

MovieFileBytes ReadMovieFile(const std::string& path, std::size_t limit) {
    const Descriptor file(OpenReadOnly(path));
    if (file.Get() < 0) {
        return Failure(std::string("cannot open: ") + std::strerror(errno));
    }
    struct stat info {};
    if (fstat(file.Get(), &info) != 0) {
        return Failure(std::string("cannot read: ") + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Failure("not a regular file");
    }
    if (std::uint64_t(info.st_size) > limit) {
        return Failure("larger than " + std::to_string(limit >> 20) + " MiB");
    }
    // The size from fstat only sizes the buffer: the file may change while it is read.
    const std::size_t most = limit + 1;
    MovieFileBytes result;
    // The extra byte leaves room to see the end of the file without growing: 100000 bytes get a
    // buffer of 100001.
    result.bytes.resize(std::min(std::max(std::size_t(info.st_size) + 1, kFirstChunk), most));
    std::size_t used = 0;
    while (true) {
        if (used == result.bytes.size()) {
            // The buffer holds limit + 1 bytes, which proves the file too large.
            if (used == most) {
                break;
            }
            result.bytes.resize(std::min(used * 2, most));
        }
        const ssize_t got =
            read(file.Get(), result.bytes.data() + used, result.bytes.size() - used);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            // A signal interrupted the call before any data came, so it is repeated.
            if (errno == EINTR) {
                continue;
            }
            return Failure(std::string("cannot read: ") + std::strerror(errno));
        }
        used += std::size_t(got);
    }
    if (used > limit) {
        return Failure("larger than " + std::to_string(limit >> 20) + " MiB");
    }
    result.bytes.resize(used);
    result.bytes.shrink_to_fit();
    return result;
}

}  // namespace stage
