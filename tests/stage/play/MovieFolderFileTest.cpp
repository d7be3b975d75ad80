#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stage/play/MovieFolderFile.h"
#include "stage/play/ScriptStage.h"
#include "stage/play/Timeline.h"
#include "stage/read/SwfReader.h"
#include "swf/Limits.h"
#include "tests/stage/HandMadeSwf.h"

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

// A script's loadMovie and loadMovieNum keep to the same rules: only a movie file inside the
// folder goes into the clip or onto the level, and the clip stays as it was for anything else.
TEST_F(MovieFolderFileTest, ScriptsLoadMoviesOnlyFromTheMoviesFolder) {
    const swf::Rect stageRect{0, 2000, 0, 2000};
    const stage::Bytes child = stage::Movie(stageRect, {stage::ShowFrame(), stage::End()});
    Write(root_ / "movie" / "child.swf", std::string(child.begin(), child.end()));
    Write(root_ / "outside.swf", std::string(child.begin(), child.end()));
    Write(root_ / "movie" / "huge.swf", std::string(child.begin(), child.end()));
    fs::resize_file(root_ / "movie" / "huge.swf", swf::kMaxUncompressedLength + 1);
    const std::vector<std::pair<std::string, bool>> rows = {
        {"child.swf", true},
        {"../outside.swf", false},
        {"device", false},
        {"huge.swf", false},
        {"vars.txt", false},  // not a movie
        {"http://example.com/child.swf", false},
    };
    const stage::SwfReadResult read =
        stage::ReadSwf(stage::Movie(stageRect, {stage::ShowFrame(), stage::End()}));
    ASSERT_TRUE(read.Ok());
    for (const auto& [url, loads] : rows) {
        stage::ScriptSettings settings;
        settings.folder = Folder();
        stage::ScriptStage scripts(*read.movie, settings);
        stage::DisplayBudget budget;
        stage::TimelineInstance root(*read.movie, read.movie->timeline, budget, 0, &scripts);
        scripts.SetRoot(&root);
        auto play = [&] {
            for (int frame = 0; frame < 3; ++frame) {
                scripts.BeginFrame();
                root.Advance();
                scripts.AdvanceLevels();
                scripts.EndFrame();
            }
        };
        scripts.LoadMovie(root.CreateEmpty("box", 1), url);
        scripts.LoadMovieNum(3, url);
        play();
        auto* box = static_cast<stage::TimelineInstance*>(root.ChildNamed("box", true));
        ASSERT_NE(box, nullptr) << url;
        EXPECT_EQ(&box->Movie() != read.movie.get(), loads) << url;
        script::Clip* level = scripts.Level(3);
        EXPECT_EQ(level != nullptr, loads) << url;
        if (level != nullptr) {
            EXPECT_EQ(scripts.Machine().TargetPath(level), "_level3");
            EXPECT_EQ(level->Url(), "file:///" + url);
        }
        scripts.LoadMovieNum(3, "");  // unloads
        play();
        EXPECT_EQ(scripts.Level(3), nullptr) << url;
    }
}

}  // namespace
