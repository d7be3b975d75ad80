/*
 * Files of several kinds are made in a temporary folder and handed to ReadMovieFile with a small
 * byte limit. A regular file must come back whole if it fits the limit, even through a symlink,
 * and a refused path must give a failed result with no bytes. The special files are made with real
 * system calls, since the refusal depends on what a path leads to and not on its name.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "stage/read/MovieFile.h"
#include "tests/save/TempFolder.h"

namespace stage {
namespace {

constexpr std::size_t kLimit = 1000;

// Makes a unix socket at the path; the descriptor stays open for the test's length.
int BindSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy() adds no terminator; the zeroed struct and the - 1 leave one in place. A path longer
    // than sun_path would be cut, and the socket bound under another name.
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    return fd;
}

TEST(MovieFile, ReadsRegularFilesUpToTheLimit) {
    TempFolder folder;
    // The limit is inclusive: 1000 bytes pass and 1001 fail. An empty file is a success with no
    // bytes, so empty bytes alone don't mean an error.
    const struct {
        const char* name;
        std::size_t size;
        bool ok;
    } cases[] = {{"empty", 0, true},
                 {"small", 10, true},
                 {"at the limit", kLimit, true},
                 {"one byte over", kLimit + 1, false},
                 {"far over", 100 * kLimit, false}};
    for (const auto& c : cases) {
        const std::string path = folder.File("movie.swf");
        TempFolder::Write(path, std::string(c.size, 'x'));
        const MovieFileBytes read = ReadMovieFile(path, kLimit);
        EXPECT_EQ(read.Ok(), c.ok) << c.name << ": " << read.error;
        EXPECT_EQ(read.bytes.size(), c.ok ? c.size : 0) << c.name;
    }
}

TEST(MovieFile, RefusesAnythingButARegularFileWithoutWaiting) {
    TempFolder folder;
    const std::string fifo = folder.File("fifo.swf");
    // Asserted because a FIFO that was never made would be refused as a missing file, and the test
    // would pass for the wrong reason.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = folder.File("zero.swf");
    std::filesystem::create_symlink("/dev/zero", device);
    const std::string socketPath = folder.File("socket.swf");
    const int socketFd = BindSocket(socketPath);
    const std::string dangling = folder.File("dangling.swf");
    std::filesystem::create_symlink(folder.File("nowhere"), dangling);
    // A FIFO nobody writes to would block an ordinary open; /dev/zero never ends.
    for (const std::string& path : {fifo, device, socketPath, dangling, folder.File(""),
                                    std::string("/dev/null"), folder.File("missing.swf")}) {
        // /dev/null reads as empty, which a regular file may be, so its refusal has to come from
        // the file type and not from the size.
        const MovieFileBytes read = ReadMovieFile(path, kLimit);
        EXPECT_FALSE(read.Ok()) << path;
        EXPECT_TRUE(read.bytes.empty()) << path;
    }
    close(socketFd);
}

TEST(MovieFile, FollowsALinkToARegularFile) {
    TempFolder folder;
    TempFolder::Write(folder.File("real.swf"), "FWS");
    std::filesystem::create_symlink(folder.File("real.swf"), folder.File("link.swf"));
    // The target's kind decides, not the link's: a link made the same way to /dev/zero is refused
    // in the test above.
    const MovieFileBytes read = ReadMovieFile(folder.File("link.swf"), kLimit);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "FWS");
}

}  // namespace
}  // namespace stage
