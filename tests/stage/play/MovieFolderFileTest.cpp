#include <gtest/gtest.h>
#include <unistd.h>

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
#include "tests/stage/SwfScriptBytes.h"

namespace {

namespace fs = std::filesystem;

class MovieFolderFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // By the process: tests run side by side, each in a process of its own, and one that
        // stopped midway may have left its folder for a later process of the same number.
        root_ = fs::temp_directory_path() / ("movie-folder-" + std::to_string(::getpid()));
        fs::remove_all(root_);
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
        scripts.LoadMovieNum(3, url, 0);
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
        scripts.LoadMovieNum(3, "", 0);  // unloads
        play();
        EXPECT_EQ(scripts.Level(3), nullptr) << url;
    }
}

// Action records for the scripts below, one after another.
stage::Bytes Records(std::initializer_list<stage::Bytes> records) {
    stage::Bytes out;
    for (const stage::Bytes& r : records) {
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

stage::Bytes GetVariable(const std::string& name) {
    return Records({stage::PushString(name), stage::ActionCode(0x1C)});
}

// createEmptyMovieClip(name, depth);
stage::Bytes CreateEmptyClip(const std::string& name, std::int32_t depth) {
    return Records({stage::PushInteger(depth), stage::PushString(name), stage::PushInteger(2),
                    stage::PushString("createEmptyMovieClip"), stage::ActionCode(0x3D),
                    stage::ActionCode(0x17)});
}

// trace(<object>.getBounds(<space>).xMin)
stage::Bytes TraceBoundsXMin(const std::string& object, const std::string& space) {
    return Records({GetVariable(space), stage::PushInteger(1), GetVariable(object),
                    stage::PushString("getBounds"), stage::ActionCode(0x52),
                    stage::PushString("xMin"), stage::ActionCode(0x4E), stage::ActionCode(0x26)});
}

// trace(<object>.<name>)
stage::Bytes TraceMember(const std::string& object, const std::string& name) {
    return Records({GetVariable(object), stage::PushString(name), stage::ActionCode(0x4E),
                    stage::ActionCode(0x26)});
}

// A movie played as the stage's own from its first frame, with its traces kept.
class PlayedMovie {
public:
    PlayedMovie(const stage::Bytes& bytes, const std::string& folder)
        : read_(stage::ReadSwf(bytes)) {
        settings_.folder = folder;
        settings_.trace = [this](const std::string& line) { lines.push_back(line); };
        scripts_ = std::make_unique<stage::ScriptStage>(*read_.movie, settings_);
        root_ = std::make_unique<stage::TimelineInstance>(*read_.movie, read_.movie->timeline,
                                                          budget_, 0, scripts_.get());
        scripts_->SetRoot(root_.get());
        scripts_->RunQueue();
    }
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            scripts_->BeginFrame();
            root_->Advance();
            scripts_->AdvanceLevels();
            scripts_->EndFrame();
        }
    }
    std::vector<std::string> lines;

private:
    stage::SwfReadResult read_;
    stage::ScriptSettings settings_;
    stage::DisplayBudget budget_;
    std::unique_ptr<stage::ScriptStage> scripts_;
    std::unique_ptr<stage::TimelineInstance> root_;
};

}  // namespace

// An empty clip's bounds: 0x7FFFFFF twips in its own space, and 0x8000000 in another's from
// SWF 8 code, which also turns them so for the older movies' code played with it.
TEST_F(MovieFolderFileTest, EmptyBoundsFollowTheVersionOfTheCodeThatAsks) {
    const swf::Rect stageRect{0, 2000, 0, 2000};
    const stage::Bytes eight =
        stage::Movie(stageRect,
                     {stage::DoAction({CreateEmptyClip("a", 1), TraceBoundsXMin("a", "a"),
                                       TraceBoundsXMin("a", "this")}),
                      stage::ShowFrame(), stage::End()},
                     24, 8);
    Write(root_ / "movie" / "eight.swf", std::string(eight.begin(), eight.end()));
    // Frame 1: an empty clip's bounds, and eight.swf loaded into "box"; frame 3: the bounds
    // again, after the SWF 8 movie asked.
    const stage::Bytes seven = stage::Movie(
        stageRect,
        {stage::DoAction({CreateEmptyClip("a", 1), TraceBoundsXMin("a", "this"),
                          CreateEmptyClip("box", 2), stage::PushString("eight.swf"),
                          stage::PushString("box"), stage::ActionWithBody(0x9A, {0x40})}),
         stage::ShowFrame(), stage::ShowFrame(),
         stage::DoAction({TraceBoundsXMin("a", "this"), stage::StopAction()}), stage::ShowFrame(),
         stage::End()},
        24, 7);
    PlayedMovie movie(seven, Folder());
    movie.Play(3);
    EXPECT_EQ(movie.lines,
              (std::vector<std::string>{"6710886.35", "6710886.35", "6710886.4", "6710886.4"}));
}

// A SWF 7 movie loaded into a SWF 6 one has classes of its own: what the older movie adds to
// MovieClip.prototype shows on its own clips only.
TEST_F(MovieFolderFileTest, MoviesBeforeAndFromSwf7KeepTheirOwnClasses) {
    const swf::Rect stageRect{0, 2000, 0, 2000};
    const stage::Bytes child = stage::Movie(
        stageRect,
        {stage::DoAction({TraceMember("this", "added"), TraceMember("_parent", "added")}),
         stage::ShowFrame(), stage::End()},
        24, 7);
    Write(root_ / "movie" / "child.swf", std::string(child.begin(), child.end()));
    // MovieClip.prototype.added = "by six"; createEmptyMovieClip("box", 2);
    // loadMovie("child.swf", "box")
    const stage::Bytes parent = stage::Movie(
        stageRect,
        {stage::DoAction({GetVariable("MovieClip"), stage::PushString("prototype"),
                          stage::ActionCode(0x4E), stage::PushString("added"),
                          stage::PushString("by six"), stage::ActionCode(0x4F),
                          CreateEmptyClip("box", 2), stage::PushString("child.swf"),
                          stage::PushString("box"), stage::ActionWithBody(0x9A, {0x40})}),
         stage::ShowFrame(), stage::End()},
        24, 6);
    PlayedMovie six(parent, Folder());
    six.Play(3);
    EXPECT_EQ(six.lines, (std::vector<std::string>{"undefined", "by six"}));
}

// A movie loaded into a clip keeps the clip's script object, so a variable that holds the
// clip still reaches it, but the clip's variables are gone.
TEST_F(MovieFolderFileTest, AClipKeepsItsObjectButNotItsVariablesWhenAMovieLoadsIntoIt) {
    const swf::Rect stageRect{0, 2000, 0, 2000};
    const stage::Bytes plain = stage::Movie(stageRect, {stage::ShowFrame(), stage::End()}, 24, 8);
    Write(root_ / "movie" / "plain.swf", std::string(plain.begin(), plain.end()));
    // Frame 1: held = createEmptyMovieClip("box", 2); box.v = "before";
    // loadMovie("plain.swf", "box"); frame 3: trace(held._name); trace(held.v);
    const stage::Bytes root = stage::Movie(
        stageRect,
        {stage::DoAction({CreateEmptyClip("box", 2), stage::PushString("held"), GetVariable("box"),
                          stage::ActionCode(0x1D), GetVariable("box"), stage::PushString("v"),
                          stage::PushString("before"), stage::ActionCode(0x4F),
                          stage::PushString("plain.swf"), stage::PushString("box"),
                          stage::ActionWithBody(0x9A, {0x40})}),
         stage::ShowFrame(), stage::ShowFrame(),
         stage::DoAction(
             {TraceMember("held", "_name"), TraceMember("held", "v"), stage::StopAction()}),
         stage::ShowFrame(), stage::End()},
        24, 8);
    PlayedMovie movie(root, Folder());
    movie.Play(3);
    EXPECT_EQ(movie.lines, (std::vector<std::string>{"box", "undefined"}));
}
