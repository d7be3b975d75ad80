#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "stage/play/Compositor.h"
#include "stage/play/ScriptStage.h"
#include "stage/play/Timeline.h"
#include "stage/read/SwfReader.h"
#include "stage/script/Convert.h"
#include "tests/stage/HandMadeSwf.h"

namespace {

namespace fs = std::filesystem;
using script::Args;
using script::Value;

constexpr swf::Rect kStage{0, 2000, 0, 2000};

std::string PngOf(QColor colour, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A movie of an empty first frame, its clip "box" made at (20, 20) px, its scripts loading from
// a folder of its own; every broadcast of a MovieClipLoader goes to the trace as a line.
class ClipLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder a test: ctest runs the tests side by side.
        folder_ = fs::temp_directory_path() /
                  (std::string("clip-loader-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "movie");
        child_ =
            stage::Movie(kStage, {stage::RectangleShape(1, {0, 200, 0, 200}, 0x0000FFFF),
                                  stage::PlaceObject2(1, 1), stage::ShowFrame(), stage::End()});
        Write("movie/child.swf", std::string(child_.begin(), child_.end()));
        Write("movie/picture.png", PngOf(Qt::red, 6, 4));
        Write("movie/vars.txt", "a=1");
        Write("outside.swf", std::string(child_.begin(), child_.end()));
        const stage::SwfReadResult read =
            stage::ReadSwf(stage::Movie(kStage, {stage::ShowFrame(), stage::End()}));
        ASSERT_TRUE(read.Ok());
        movie_ = read.movie;
        stage::ScriptSettings settings;
        settings.folder = (folder_ / "movie").string();
        settings.trace = [this](const std::string& line) { lines_.push_back(line); };
        scripts_ = std::make_unique<stage::ScriptStage>(*movie_, settings);
        root_ = std::make_unique<stage::TimelineInstance>(*movie_, movie_->timeline, budget_, 0,
                                                          scripts_.get());
        scripts_->SetRoot(root_.get());
        box_ = root_->CreateEmpty("box", 1);
        box_->Set(script::ClipProperty::X, 20);
        box_->Set(script::ClipProperty::Y, 20);
        script::Vm& vm = scripts_->Machine();
        Args none;
        loader_ = vm.Construct(vm.global->Get(vm, "MovieClipLoader"), none);
        loader_.AsObject()->Set(vm, "broadcastMessage", Value(vm.NewFunction(TraceBroadcast)));
    }
    void TearDown() override {
        root_.reset();
        scripts_.reset();
        fs::remove_all(folder_);
    }
    // "onLoadProgress _level0.box 6 6": the event, its clip's path and the rest.
    static Value TraceBroadcast(script::Vm& vm, const Value&, Args& args) {
        std::string line = script::ToString(vm, script::Arg(args, 0));
        if (script::Clip* clip = vm.ClipOf(script::Arg(args, 1))) {
            line.append(" ").append(vm.TargetPath(clip));
        }
        for (std::size_t i = 2; i < args.size(); ++i) {
            line.append(" ").append(script::ToString(vm, args[i]));
        }
        vm.Host().Trace(line);
        return Value();
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    Value Call(const std::string& method, Args args) {
        return scripts_->Machine().CallMethod(loader_, method, args);
    }
    Value Box() { return Value(scripts_->Machine().ClipObject(box_)); }
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            scripts_->BeginFrame();
            root_->Advance();
            scripts_->EndFrame();
        }
    }
    script::Clip* LoadedBox() { return root_->ChildNamed("box", true); }

    fs::path folder_;
    stage::Bytes child_;
    std::shared_ptr<const swf::Movie> movie_;
    stage::DisplayBudget budget_;
    std::unique_ptr<stage::ScriptStage> scripts_;
    std::unique_ptr<stage::TimelineInstance> root_;
    script::Clip* box_ = nullptr;
    Value loader_;
    std::vector<std::string> lines_;
};

// Only files inside the movie's folder are loaded; anything else is an error to the listeners,
// and a file that holds neither a movie nor a picture loads as nothing, as Flash tells it.
TEST_F(ClipLoaderTest, ListenersHearHowEachLoadWent) {
    const std::string childBytes = std::to_string(child_.size());
    const std::string pngBytes = std::to_string(PngOf(Qt::red, 6, 4).size());
    struct Row {
        std::string url;
        std::vector<std::string> heard;
    };
    const std::vector<Row> rows = {
        {"child.swf",
         {"onLoadStart _level0.box", "onLoadProgress _level0.box " + childBytes + " " + childBytes,
          "onLoadComplete _level0.box 0", "onLoadInit _level0.box"}},
        {"picture.png",
         {"onLoadStart _level0.box", "onLoadProgress _level0.box " + pngBytes + " " + pngBytes,
          "onLoadComplete _level0.box 0", "onLoadInit _level0.box"}},
        {"vars.txt",
         {"onLoadStart _level0.box", "onLoadProgress _level0.box 0 0",
          "onLoadComplete _level0.box 0", "onLoadInit _level0.box"}},
        {"missing.swf", {"onLoadError _level0.box URLNotFound 0"}},
        {"../outside.swf", {"onLoadError _level0.box URLNotFound 0"}},
        {"http://example.com/child.swf", {"onLoadError _level0.box URLNotFound 0"}},
    };
    for (const Row& row : rows) {
        lines_.clear();
        EXPECT_TRUE(Call("loadClip", {Value(row.url), Box()}).AsBoolean()) << row.url;
        EXPECT_TRUE(lines_.empty()) << row.url;  // nothing until the next frame
        Play(2);
        EXPECT_EQ(lines_, row.heard) << row.url;
        box_ = LoadedBox();
    }
}

// A number names a level, which the load makes when it is not there and replaces when it is;
// a file that is not there makes no level.
TEST_F(ClipLoaderTest, ALevelLoadsAsAClipDoes) {
    const std::string bytes = std::to_string(child_.size());
    for (int pass = 0; pass < 2; ++pass) {
        lines_.clear();
        EXPECT_TRUE(Call("loadClip", {Value("child.swf"), Value(2.9)}).AsBoolean()) << pass;
        Play(2);
        EXPECT_EQ(lines_,
                  (std::vector<std::string>{"onLoadStart _level2",
                                            "onLoadProgress _level2 " + bytes + " " + bytes,
                                            "onLoadComplete _level2 0", "onLoadInit _level2"}))
            << pass;
        EXPECT_NE(scripts_->Level(2), nullptr);
    }
    lines_.clear();
    EXPECT_TRUE(Call("loadClip", {Value("missing.swf"), Value(3)}).AsBoolean());
    Play(2);
    EXPECT_TRUE(lines_.empty());  // no level made, so no clip to tell of the error
    EXPECT_EQ(scripts_->Level(3), nullptr);
}

TEST_F(ClipLoaderTest, LoadClipRefusesWhatIsNoUrlOrNoClip) {
    script::Vm& vm = scripts_->Machine();
    struct Row {
        const char* what;
        Args args;
        Value result;
    };
    const std::vector<Row> rows = {
        {"no target", {Value("child.swf")}, Value()},
        {"a number for a URL", {Value(0), Box()}, Value(false)},
        {"a path with no clip", {Value("child.swf"), Value("nothing")}, Value(false)},
        {"an object", {Value("child.swf"), Value(vm.NewObject())}, Value(false)},
        {"null", {Value("child.swf"), Value::Null()}, Value(false)},
        {"a text field",
         {Value("child.swf"), Value(vm.ClipObject(root_->CreateText("field", 2, {0, 0, 10, 10})))},
         Value(false)},
        {"a path", {Value("child.swf"), Value("box")}, Value(true)},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(script::StrictEquals(Call("loadClip", row.args), row.result)) << row.what;
    }
}

// The script object scripts held stays the clip's, with the variables of the old clip gone;
// unloadClip leaves the clip empty at the next frame.
TEST_F(ClipLoaderTest, TheClipStaysTheScriptsOwnAcrossALoad) {
    script::Vm& vm = scripts_->Machine();
    const Value held = Box();
    held.AsObject()->Set(vm, "note", Value("before"));
    Call("loadClip", {Value("child.swf"), held});
    Play(2);
    EXPECT_EQ(vm.ClipOf(held), LoadedBox());
    EXPECT_TRUE(held.AsObject()->Get(vm, "note").IsUndefined());
    Args none;
    EXPECT_EQ(script::ToNumber(vm, vm.CallMethod(held, "getBytesTotal", none)),
              double(child_.size()));
    EXPECT_TRUE(Call("unloadClip", {held}).AsBoolean());
    Play(2);
    EXPECT_EQ(vm.ClipOf(held), LoadedBox());
    EXPECT_TRUE(static_cast<stage::TimelineInstance*>(LoadedBox())->Objects().empty());
}

// A picture's clip is a movie clip of the movie that loaded it, from the same set of classes,
// but no SWF: getSWFVersion gives -1; _url names its file.
TEST_F(ClipLoaderTest, APictureIsAClipOfNoVersion) {
    script::Vm& vm = scripts_->Machine();
    Call("loadClip", {Value("picture.png"), Box()});
    Play(2);
    const Value picture = Value(vm.ClipObject(LoadedBox()));
    Args none;
    EXPECT_EQ(script::ToNumber(vm, vm.CallMethod(picture, "getSWFVersion", none)), -1);
    const std::string url = script::ToString(vm, picture.AsObject()->Get(vm, "_url"));
    EXPECT_TRUE(url.ends_with("/picture.png")) << url;
    EXPECT_EQ(picture.AsObject()->Get(vm, "__proto__").AsObject(), vm.movieClipProto);
}

// A listener may remove the clip while it hears of its load: the rest of the events still
// come, for the clip's object, and the load ends without onLoadInit.
TEST_F(ClipLoaderTest, AListenerMayRemoveTheClipItHearsOf) {
    script::Vm& vm = scripts_->Machine();
    loader_.AsObject()->Set(vm, "broadcastMessage",
                            Value(vm.NewFunction([](script::Vm& vm, const Value& self, Args& args) {
                                if (script::Clip* clip = vm.ClipOf(script::Arg(args, 1))) {
                                    clip->Remove();
                                }
                                return TraceBroadcast(vm, self, args);
                            })));
    const std::string bytes = std::to_string(child_.size());
    Call("loadClip", {Value("child.swf"), Box()});
    Play(2);
    EXPECT_EQ(lines_,
              (std::vector<std::string>{"onLoadStart", "onLoadProgress " + bytes + " " + bytes,
                                        "onLoadComplete 0"}));
    EXPECT_EQ(LoadedBox(), nullptr);
}

// A loaded picture stands at its own size from the clip's origin and is drawn, as is a loaded
// movie's shape, each from its own characters.
TEST_F(ClipLoaderTest, LoadedPicturesAndMoviesAreDrawn) {
    stage::Compositor compositor(movie_);
    auto pixel = [&](int x, int y) {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        stage::FrameBudget unlimited(SIZE_MAX);
        compositor.Render(image, *root_, stage::RenderQuality::High, unlimited);
        return image.pixelColor(x, y);
    };
    Call("loadClip", {Value("picture.png"), Box()});
    Play(2);
    EXPECT_EQ(LoadedBox()->Get(script::ClipProperty::Width), 6);
    EXPECT_EQ(LoadedBox()->Get(script::ClipProperty::Height), 4);
    EXPECT_EQ(pixel(22, 22), QColor(Qt::red));
    EXPECT_EQ(pixel(27, 22), QColor(Qt::white));  // past the picture's right side
    box_ = LoadedBox();
    Call("loadClip", {Value("child.swf"), Box()});
    Play(2);
    EXPECT_EQ(pixel(25, 25), QColor(Qt::blue));
}

}  // namespace
