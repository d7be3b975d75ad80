#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stage/play/MovieFolderFile.h"

namespace {

namespace fs = std::filesystem;

class MovieFolderFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("movie-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::create_directories(root_ / "movie" / "data");
        Write(root_ / "movie" / "vars.txt", "a=1");
        Write(root_ / "movie" / "data" / "more.txt", "b=2");
        Write(root_ / "secret.txt", "password");
        Write(root_ / "movie" / "big.txt", std::string(2000, 'x'));
        fs::create_symlink(root_ / "secret.txt", root_ / "movie" / "link.txt");
        fs::create_symlink("/dev/zero", root_ / "movie" / "device");
    }
    void TearDown() override { fs::remove_all(root_); }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Folder() const { return (root_ / "movie").string(); }
    fs::path root_;
};

TEST_F(MovieFolderFileTest, OnlyRegularFilesInsideTheMoviesFolderAreRead) {
    struct Row {
        std::string url;
        bool read;
    };
    const std::vector<Row> rows = {
        {"vars.txt", true},
        {"data/more.txt", true},
        {"./data/../vars.txt", false},  // no way up, even one that comes back
        {"../secret.txt", false},
        {"data\\..\\..\\secret.txt", false},
        {(root_ / "secret.txt").string(), false},  // absolute
        {"file:///etc/passwd", false},
        {"http://example.com/vars.txt", false},
        {"link.txt", false},  // a link out of the folder
        {"device", false},    // not a regular file
        {"data", false},      // a folder
        {"missing.txt", false},
        {"big.txt", false},  // past the size limit
        {"vars.txt?cache=1", true},
        {"", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(stage::ReadMovieFolderFile(Folder(), row.url, 1000).has_value(), row.read)
            << row.url;
    }
    EXPECT_EQ(stage::ReadMovieFolderFile(Folder(), "vars.txt", 1000), "a=1");
    EXPECT_FALSE(stage::ReadMovieFolderFile("", "vars.txt", 1000));
}

}  // namespace
