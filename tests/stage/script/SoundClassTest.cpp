/*
 * Runs hand-assembled bytecode that drives a script Sound object and compares the calls that reach
 * the movie's sound output. SoundStage supplies the export names and a RecordingSound, and both
 * write to one list of lines, so sound calls and traces are checked in the order they happened.
 * The first test plays a table of method calls on a variable s; the second reports ended voices
 * from outside the script and expects the handler to run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stage/script/Classes.h"
#include "stage/script/Vm.h"
#include "tests/stage/script/Assembler.h"

namespace {

using script::Value;

// Keeps every call a Sound object makes, as lines, and plays sound 7 ("boom", two seconds).
class RecordingSound : public sound::ScriptSound {
public:
    bool HasSound(std::uint16_t id) const override { return id == 7; }
    double Seconds(std::uint16_t id) const override { return id == 7 ? 2 : 0; }
    sound::VoiceId Start(std::uint16_t id, double offset, int loops, sound::Gain gain) override {
        calls.push_back("start " + std::to_string(id) + " " + std::to_string(offset) + " " +
                        std::to_string(loops) + " " + Levels(gain));
        // Voices count from 1, so the numbers in the expected lines follow the order of the
        // starts.
        return ++voices;
    }
    void Stop(sound::VoiceId voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void StopSound(std::uint16_t id) override {
        calls.push_back("stop sound " + std::to_string(id));
    }
    void StopAll() override { calls.push_back("stop all"); }
    void SetGain(sound::VoiceId voice, sound::Gain gain) override {
        calls.push_back("gain " + std::to_string(voice) + " " + Levels(gain));
    }
    // Hands the list over and leaves it empty, so an ended voice is reported once.
    std::vector<sound::VoiceId> Finished() override { return std::exchange(finished, {}); }

    static std::string Levels(sound::Gain gain) {
        return std::to_string(gain.left) + "/" + std::to_string(gain.right);
    }
    std::vector<std::string> calls;
    std::vector<sound::VoiceId> finished;
    sound::VoiceId voices = 0;
};

class SoundStage : public script::Stage {
public:
    void Trace(const std::string& line) override { calls.push_back("trace " + line); }
    double Milliseconds() override { return now; }
    script::Clip* Level(int) override { return nullptr; }
    double StageWidth() override { return 550; }
    double StageHeight() override { return 400; }
    sound::ScriptSound* Sound() override { return &output; }
    std::uint16_t ExportedCharacter(std::string_view name) override {
        // "silent" is exported, but HasSound(9) is false: that tells a character the movie cannot
        // play from an unknown name, which gives 0.
        return name == "boom" ? 7 : name == "silent" ? 9 : 0;
    }
    // Must stay declared before calls, which binds to a member of it during construction.
    RecordingSound output;
    std::vector<std::string>& calls = output.calls;
    double now = 0;
};

// s.method(args...) with its result dropped, or traced.
Assembler& CallOnS(Assembler& as, const std::string& method, const std::vector<Value>& args,
                   bool trace = false) {
    // A method takes its first argument from the top of the stack, so the last one is pushed
    // first. A value that is not a number is pushed as a string.
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
        it->IsNumber() ? as.Push(it->AsNumber()) : as.Push(it->AsString());
    }
    // Above the arguments go their count, the object looked up by its name, and the method's name.
    as.Push(double(args.size())).Push("s").Op(0x1C).Push(method).Op(0x52);
    // The call leaves its result on the stack; Trace takes it off, or else 0x17 pops it.
    return trace ? as.Trace() : as.Op(0x17);
}

// Runs the whole buffer with no clip as its target.
void RunCode(script::Vm& vm, const Assembler& code) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(code.Bytes());
    vm.Run(script::Code{bytes, 0, bytes->size()}, nullptr);
}

struct SoundCase {
    const char* what;
    // "?name": the result traced; ".name": the property traced; setTransform: {ll, rr}.
    std::vector<std::pair<std::string, std::vector<Value>>> calls;
    std::vector<std::string> heard;
};

TEST(SoundClass, GlobalSoundObjectsDriveTheMoviesSound) {
    // A side at full volume is 32768. Volume 50 makes it 16384 on both sides, and pan -100 then
    // brings the right one to 0. The transform ll 25, rr 100 gives 8192 and 32768, and its pan
    // reads 75, the difference of the two. A start without arguments means offset 0 and one loop.
    const std::vector<SoundCase> cases = {
        {"attached and started with offset and loops",
         {{"attachSound", {Value("boom")}}, {"start", {Value(1.5), Value(3.0)}}},
         {"start 7 1.500000 3 32768/32768"}},
        {"started with nothing attached", {{"start", {}}}, {}},
        {"a name nothing exports attaches nothing",
         {{"attachSound", {Value("none")}}, {"start", {}}},
         {}},
        {"an exported name the movie cannot play attaches nothing",
         {{"attachSound", {Value("silent")}}, {"start", {}}},
         {}},
        {"volume and pan reach the voice playing",
         {{"attachSound", {Value("boom")}},
          {"start", {}},
          {"setVolume", {Value(50.0)}},
          {"setPan", {Value(-100.0)}},
          {"?getVolume", {}},
          {"?getPan", {}}},
         {"start 7 0.000000 1 32768/32768", "gain 1 16384/16384", "gain 1 16384/0", "trace 50",
          "trace -100"}},
        {"a transform's sides set the gain and the pan",
         {{"attachSound", {Value("boom")}},
          {"start", {}},
          {"setTransform", {Value(25.0), Value(100.0)}},
          {"?getPan", {}}},
         {"start 7 0.000000 1 32768/32768", "gain 1 8192/32768", "trace 75"}},
        {"stop by name stops that sound, stop() all",
         {{"attachSound", {Value("boom")}},
          {"start", {}},
          {"stop", {Value("boom")}},
          {"stop", {Value("none")}},
          {"stop", {}}},
         {"start 7 0.000000 1 32768/32768", "stop sound 7", "stop 1", "stop all"}},
        {"duration in milliseconds",
         {{".duration", {}}, {"attachSound", {Value("boom")}}, {".duration", {}}},
         {"trace undefined", "trace 2000"}},
    };
    // Stage and machine are new for each case, so voice numbers start again at 1 and s holds
    // nothing from the case before.
    for (const SoundCase& c : cases) {
        SoundStage stage;
        script::Vm vm(8, stage);
        Assembler as;
        // s = new Sound(): the name "s" waits below the argument count and the class name until
        // 0x1D stores the new object under it.
        as.Push("s").Push(0.0).Push("Sound").Op(0x40).Op(0x1D);
        for (const auto& [method, args] : c.calls) {
            if (method[0] == '.') {
                as.Push("s").Op(0x1C).Push(method.substr(1)).Op(0x4E).Trace();
            } else if (method == "setTransform") {
                // The object {ll, rr} is built from name and value pairs followed by their count,
                // 2, and is then the single argument of the call.
                as.Push("ll").Push(args[0].AsNumber()).Push("rr").Push(args[1].AsNumber());
                as.Push(2.0).Op(0x43).Push(1.0).Push("s").Op(0x1C).Push(method).Op(0x52).Op(0x17);
            } else {
                const bool traced = method[0] == '?';
                CallOnS(as, traced ? method.substr(1) : method, args, traced);
            }
        }
        RunCode(vm, as);
        EXPECT_EQ(stage.calls, c.heard) << c.what;
    }
}

TEST(SoundClass, OnSoundCompleteRunsForTheVoiceThatEnded) {
    SoundStage stage;
    script::Vm vm(8, stage);
    Assembler done;
    done.Push("complete").Trace();
    Assembler as;
    as.Push("s").Push(0.0).Push("Sound").Op(0x40).Op(0x1D);
    as.Function("done", {}, done);
    // s.onSoundComplete = done, with the function fetched as a variable by its name.
    as.Push("s").Op(0x1C).Push("onSoundComplete").Push("done").Op(0x1C).Op(0x4F);
    CallOnS(as, "attachSound", {Value("boom")});
    CallOnS(as, "start", {});
    // The second start gives s voice 2, the one reported as ended below.
    CallOnS(as, "start", {});
    RunCode(vm, as);
    // Start never gave out 99, so it must run no handler. The list is handed out once, so the
    // second FinishSounds adds nothing and "complete" is traced a single time.
    stage.output.finished = {2, 99};
    script::FinishSounds(vm);
    script::FinishSounds(vm);
    EXPECT_EQ(stage.calls,
              (std::vector<std::string>{"start 7 0.000000 1 32768/32768",
                                        "start 7 0.000000 1 32768/32768", "trace complete"}));
}

}  // namespace
