// onClipEvent handlers that the timeline and loading start: unload as a clip leaves the display
// list, data as variables or a movie arrive in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "stage/play/MoviePlayback.h"
#include "stage/read/SwfReader.h"
#include "tests/stage/HandMadeSwf.h"
#include "tests/stage/SwfScriptBytes.h"
#include "tests/stage/script/Assembler.h"

namespace {

namespace fs = std::filesystem;
using stage::Bytes;

// Event bits of a placed clip's handlers, as the SWF format numbers them; each handler below is
// registered under a single bit.
constexpr std::uint32_t kLoad = 0x01;
constexpr std::uint32_t kUnload = 0x04;
constexpr std::uint32_t kData = 0x100;

// Op(0) ends the action list, so every script built here closes with it.
Bytes TraceCode(const std::string& text) {
    Assembler as;
    as.Push(text).Trace().Op(0);
    return as.Bytes();
}

// trace(text + this._name)
Bytes TraceNameCode(const std::string& text) {
    Assembler as;
    // The text waits at the bottom of the stack while 0x1C resolves this and 0x4E reads its _name,
    // so 0x47 joins them in that order: "load " on clip mc traces "load mc".
    as.Push(text).Push("this").Op(0x1C).Push("_name").Op(0x4E).Op(0x47).Trace().Op(0);
    return as.Bytes();
}

// trace("unload"); this.removeMovieClip(); this.swapDepths(0)
Bytes RemoveItselfCode() {
    Assembler as;
    as.Push("unload").Trace();
    // A method call (0x52) pops the name, the object, the argument count and then the arguments,
    // so they are pushed in reverse. 0x17 drops the result to keep the stack level.
    as.Push(0.0).Push("this").Op(0x1C).Push("removeMovieClip").Op(0x52).Op(0x17);
    // Here 0.0 is the argument, depth 0, and 1.0 is the argument count.
    as.Push(0.0).Push(1.0).Push("this").Op(0x1C).Push("swapDepths").Op(0x52).Op(0x17).Op(0);
    return as.Bytes();
}

// trace(_root.other._name)
Bytes TraceOtherCode() {
    Assembler as;
    as.Push("_root").Op(0x1C).Push("other").Op(0x4E).Push("_name").Op(0x4E).Trace().Op(0);
    return as.Bytes();
}

Bytes FrameScript(const Bytes& code) {
    return stage::Tag(swf::TagCode::DoAction, code);
}

// Plays rootTags as a SWF 6 movie and returns its trace lines in order. The frames count includes
// the first one.
std::vector<std::string> Play(const std::vector<Bytes>& rootTags, int frames,
                              const std::string& folder = "") {
    // Character 1 is an empty one-frame sprite that the rows can place without defining it; a row
    // that needs its own sprite takes another id.
    std::vector<Bytes> tags = {stage::DefineSprite(1, {stage::ShowFrame()})};
    tags.insert(tags.end(), rootTags.begin(), rootTags.end());
    tags.push_back(stage::End());
    const stage::SwfReadResult read = stage::ReadSwf(stage::Movie({0, 2000, 0, 2000}, tags, 24, 6));
    // gtest's ASSERT macros return without a value, so they can't be used in a function that
    // returns the lines.
    EXPECT_TRUE(read.Ok()) << read.error.message;
    std::vector<std::string> lines;
    stage::ScriptSettings settings;
    // The callback holds a reference to lines, which is declared before playback and so outlives
    // it.
    settings.trace = [&lines](const std::string& line) { lines.push_back(line); };
    settings.folder = folder;
    stage::MoviePlayback playback(read.movie, settings);
    // The first frame plays as playback is constructed, so frames = 3 takes two NextFrame calls.
    for (int frame = 1; frame < frames; ++frame) {
        playback.NextFrame();
    }
    return lines;
}

// The unload handlers run in the frame the clip leaves in, before that frame's own actions,
// with the clip still reachable as `this`; a clip that stays never unloads.
TEST(ClipEvents, UnloadRunsBeforeTheActionsOfTheFrameTheClipLeavesIn) {
    const Bytes place = stage::PlaceWithHandlers(
        1, 1, "mc", {{kLoad, TraceNameCode("load ")}, {kUnload, TraceNameCode("unload ")}});
    struct Row {
        const char* name;
        std::vector<Bytes> tags;
        int frames;
        std::vector<std::string> traces;
    };
    // In the looping row the two-frame timeline wraps on its third frame to frame 1, where mc was
    // not yet placed, so its unload precedes "frame 1". In the self-removing row, depth 0 belongs
    // to "other": a single "unload" shows the handler does not start itself again, and "other"
    // shows the swap left that clip alone. In the last row 0x07 stops the timeline, so mc stays
    // through all four frames.
    const std::vector<Row> rows = {
        {"removed by the next frame",
         {place, FrameScript(TraceCode("frame 1")), stage::ShowFrame(), stage::RemoveObject2(1),
          FrameScript(TraceCode("frame 2")), stage::ShowFrame(), stage::ShowFrame()},
         3,
         {"frame 1", "load mc", "unload mc", "frame 2"}},
        {"gone as the timeline loops back",
         {FrameScript(TraceCode("frame 1")), stage::ShowFrame(), place,
          FrameScript(TraceCode("frame 2")), stage::ShowFrame()},
         3,
         {"frame 1", "frame 2", "load mc", "unload mc", "frame 1"}},
        {"removed from a sprite that goes in the same frame",
         {stage::DefineSprite(2, {stage::PlaceWithHandlers(1, 1, "a",
                                                           {{kLoad, TraceNameCode("load ")},
                                                            {kUnload, TraceNameCode("unload ")}}),
                                  stage::ShowFrame(), stage::RemoveObject2(1), stage::ShowFrame()}),
          stage::PlaceObject2(1, 2), stage::ShowFrame(), stage::RemoveObject2(1),
          stage::ShowFrame(), stage::ShowFrame()},
         3,
         {"load a", "unload a"}},
        {"removing itself again, leaving its old depth's new object",
         {stage::PlaceWithHandlers(0, 1, "other", {}),
          stage::PlaceWithHandlers(1, 1, "mc", {{kUnload, RemoveItselfCode()}}), stage::ShowFrame(),
          stage::RemoveObject2(1), FrameScript(TraceOtherCode()), stage::ShowFrame(),
          stage::ShowFrame()},
         3,
         {"unload", "other"}},
        {"kept on a stopped timeline",
         {place, FrameScript(stage::Bytes{0x07, 0}), stage::ShowFrame(), stage::ShowFrame()},
         4,
         {"load mc"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Play(row.tags, row.frames), row.traces) << row.name;
    }
}

// loadVariables into a clip sets its variables, then its data handlers run; a file that is
// not there starts none.
TEST(ClipEvents, DataRunsOnceTheVariablesAreSet) {
    const fs::path folder = fs::temp_directory_path() / "pukh-clip-events-test";
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // movie reads it.
    std::ofstream(folder / "vars.txt") << "v=5";
    Assembler data;
    // v is looked up by its bare name from the clip's handler, so "data 5" comes out only if the
    // file's v=5 is already set on the clip.
    data.Push("data ").Push("v").Op(0x1C).Op(0x47).Trace().Op(0);
    for (const auto& [file, traces] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"vars.txt", {"data 5"}}, {"missing.txt", {}}}) {
        Assembler load;
        // 0x9A pops the target and the URL; in its flag byte 0x40 means the target is a clip and
        // 0x80 asks for variables instead of a movie.
        load.Push(file).Push("mc").Record(0x9A, {0xC0}).Op(0);
        const std::vector<Bytes> tags = {
            stage::PlaceWithHandlers(1, 1, "mc", {{kData, data.Bytes()}}),
            FrameScript(load.Bytes()), stage::ShowFrame(), stage::ShowFrame(), stage::ShowFrame()};
        EXPECT_EQ(Play(tags, 3, folder.string()), traces) << file;
    }
    // The checks above are EXPECTs, which don't leave the test on failure, so the folder is still
    // removed.
    fs::remove_all(folder);
}

}  // namespace
