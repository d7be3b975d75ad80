#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/script/Code.h"
#include "stage/script/Heap.h"
#include "stage/script/Host.h"
#include "stage/script/Object.h"
#include "stage/script/Value.h"
#include "stage/sound/ScriptSound.h"

namespace script {

using ConstantPool = std::shared_ptr<const std::vector<std::string>>;

// One link of a scope chain: the innermost object first. Cells, so closures keep them alive.
struct Scope : Cell {
    Scope(Object* o, Scope* p) : object(o), parent(p) {}
    Object* object;
    Scope* parent;
    void TraceCells(Heap& heap) override;
};

// A thrown script value on its way to a catch.
struct ScriptThrow {
    Value value;
};

// What a movie's scripts may spend. The step and time limits hold per frame (one run of
// every script the frame starts); the action list and the calls it makes nest at most 256
// deep, as Flash allows.
struct ScriptBudget {
    std::uint64_t stepsPerFrame = 5'000'000;
    std::chrono::milliseconds timePerFrame{500};
    std::size_t memoryBytes = std::size_t{64} << 20;
    int maxCallDepth = 256;
};

// The host's services that are not a display object: the stage clock, loading, output.
class Stage {
public:
    virtual ~Stage() = default;
    // A trace line, as Flash's output window shows it.
    virtual void Trace(const std::string& line) = 0;
    // Milliseconds since the movie started.
    virtual double Milliseconds() = 0;
    // The root of _levelN, or null.
    virtual Clip* Level(int level) = 0;
    // The width and height of the stage in pixels.
    virtual double StageWidth() = 0;
    virtual double StageHeight() = 0;
    // The bytes of a file the movie names by a relative URL, when the stage allows it.
    virtual std::optional<std::string> ReadFile(std::string_view) { return std::nullopt; }
    // Replaces a clip's content with the movie file the URL names, at the next frame; an empty
    // URL empties the clip.
    virtual void LoadMovie(Clip*, std::string_view) {}
    // Puts the movie file the URL names on _levelN at the next frame; an empty URL unloads it.
    // A load number other than 0 is MovieClipLoader's, as for LoadClip. False when refused.
    virtual bool LoadMovieNum(int, std::string_view, int) { return false; }
    // As LoadMovie, for MovieClipLoader: the movie or image file goes into the clip at the next
    // frame and the load's number hears how it went (ClipLoadStarted and the rest, in
    // Classes.h). False when the load is refused.
    virtual bool LoadClip(Clip*, std::string_view, int) { return false; }
    // Variables a script loaded into a clip have been set, for its data handlers.
    virtual void ClipDataLoaded(Clip*) {}
    // The movie's sound for Sound objects to play through, or null when nothing plays.
    virtual sound::ScriptSound* Sound() { return nullptr; }
    // The character the movie exports under a name, or 0.
    virtual std::uint16_t ExportedCharacter(std::string_view) { return 0; }
    // The date and time now, in milliseconds since 1970 UTC, and the local time's offset from
    // UTC in minutes at a given moment; by default a stage starts at 1970 in UTC.
    virtual double WallClockMilliseconds() { return Milliseconds(); }
    virtual double LocalOffsetMinutes(double) { return 0; }
};

// The AVM1 machine of one movie: its heap, its global object and classes, and the means to
// run action bytes in a clip's timeline. All calls come from the one thread that plays the
// movie; nothing here blocks.
class Vm {
public:
    Vm(int swfVersion, Stage& stage, const ScriptBudget& budget = {});
    ~Vm();
    Vm(const Vm&) = delete;
    Vm& operator=(const Vm&) = delete;

    int Version() const { return version_; }
    bool CaseSensitive() const { return version_ >= 7; }
    Stage& Host() { return stage_; }

    // Starts a frame's budget of steps and time.
    void BeginFrame();
    // Runs one action list with the clip as its timeline; a budget overrun or an uncaught
    // throw ends the list and is reported through trace as Flash does.
    void Run(const Code& code, Clip* clip);
    // Runs an action list from inside a running one (ActionCall): budget overruns pass on.
    void RunNested(const Code& code, Clip* clip);
    // Calls the clip's handler (onEnterFrame, onLoad, ...) if it has one.
    void CallHandler(Clip* clip, std::string_view name, Args args = {});
    // Calls an object's method for the host, from outside any script: a throw or an overrun
    // ends that call alone.
    void CallFromHost(const Value& target, std::string_view name, Args args);
    // Runs the intervals and timeouts that are due.
    void RunTimers();
    // Frees what no root reaches; `roots` adds the host's own (clips alive).
    void Collect(const std::vector<Clip*>& liveClips);
    // The display object's script object, made on first use.
    Object* ClipObject(Clip* clip);
    // Runs the constructor Object.registerClass gave the clip's symbol, if any.
    void ConstructClip(Clip* clip);
    // A text field is on the stage: its variable, if it has one, and its text meet.
    void TextFieldPlaced(Clip* field);
    // The display object is gone: its script object stops reaching it.
    void ClipGone(Clip* clip);
    // A movie loaded into a clip took its place: the clip's script object, its variables gone,
    // is the new clip's, so scripts that held the clip hold the loaded one.
    void ClipReplaced(Clip* old, Clip* loaded);

    // Calls from natives and the interpreter.
    Value Call(const Value& function, const Value& thisValue, Args& args);
    Value CallMethod(const Value& target, std::string_view name, Args& args);
    Value Construct(const Value& constructor, Args& args);
    // Runs a getter or setter of owner's property `name`. One property's accessors nest at
    // most 65 deep; a call past that is passed over and gives undefined.
    Value CallAccessor(Object* owner, const std::string& name, Object* accessor,
                       const Value& thisValue, Args& args);
    // Whether one more accessor of owner's property `name` may start.
    bool AccessorRoom(const Object* owner, const std::string& name) const;
    // addProperty made the property anew: its accessors start counting from zero.
    void AccessorReplaced(const Object* owner, const std::string& name) {
        accessorDepth_.erase({owner, name});
    }
    // Counts one step of work against the frame's budget.
    void Step() {
        if (++steps_ >= nextCheck_) {
            CheckBudget();
        }
    }
    // Each movie's code runs by the rules of its own SWF version: a timeline's actions by its
    // movie's, a function's body by the movie that defined it. A picture's clip (version 0)
    // holds no code of its own and goes by the code that reaches it.
    struct RunningVersion {
        RunningVersion(Vm& vm, int version) : vm_(vm), saved_(vm.version_) {
            vm.version_ = version > 0 ? std::max(version, 4) : saved_;
            vm.MatchWorld();
        }
        ~RunningVersion() {
            vm_.version_ = saved_;
            vm_.MatchWorld();
        }
        RunningVersion(const RunningVersion&) = delete;
        RunningVersion& operator=(const RunningVersion&) = delete;
        Vm& vm_;
        int saved_;
    };
    // Entering and leaving a call, for the depth limit.
    struct CallDepth {
        explicit CallDepth(Vm& vm);
        ~CallDepth() { --vm_.callDepth_; }
        Vm& vm_;
    };

    // Making values.
    Object* NewObject();
    Object* NewArray(const std::vector<Value>& elements = {});
    Object* NewFunction(NativeCode call, NativeCode construct = nullptr, int length = 0);
    Object* NewError(const std::string& message);
    // A constructor whose `prototype` is proto (and proto's `constructor` it), both hidden.
    Object* NewClass(Object* proto, NativeCode call, NativeCode construct = nullptr);
    // Adds a native method to an object's table.
    Object* Method(Object* on, std::string_view name, NativeCode code, int length = 0,
                   std::uint8_t flags = kDontEnum);

    // Path resolution: "a.b", "/a/b", "_root", "_levelN", relative to a clip.
    Clip* ResolveClipPath(Clip* from, std::string_view path);
    std::string TargetPath(Clip* clip);  // "_level0.a.b"
    std::string SlashPath(Clip* clip);   // "/a/b"
    Clip* ClipOf(const Value& value);    // the live display object a value names, or null

    // Loads finish on the next frame: the object gets the variables and its handler runs.
    void AddLoad(const Value& target, std::optional<std::string> text, bool variablesOnClip);
    // Timers.
    int AddTimer(const Value& target, const Value& function, std::string method, double delayMs,
                 Args args, bool repeat);
    void ClearTimer(int id);

    Heap heap;
    // The objects of one kind of movie (see MatchWorld): a class that keeps another object here
    // lists it in kWorld too, or the other kind's set would overwrite it.
    Object* global = nullptr;
    Object* objectProto = nullptr;
    Object* functionProto = nullptr;
    Object* arrayProto = nullptr;
    Object* stringProto = nullptr;
    Object* numberProto = nullptr;
    Object* booleanProto = nullptr;
    Object* dateProto = nullptr;
    Object* errorProto = nullptr;
    Object* movieClipProto = nullptr;
    Object* textFieldProto = nullptr;
    Object* buttonProto = nullptr;
    Object* xmlNodeProto = nullptr;
    Object* xmlProto = nullptr;
    Object* exportedClasses = nullptr;  // Object.registerClass: export name to constructor
    // Frame-numbered state shared by the classes (Math.random's state, the stage's listeners).
    std::uint64_t randomState = 0x2545F4914F6CDD1DULL;
    Object* stageListeners = nullptr;
    bool fullScreen = false;  // Stage.displayState
    // The four registers frame actions use, shared by every action list of the movie.
    Value globalRegisters[4];
    // Sound objects: the transform of the whole movie, and those whose voices play, by voice.
    SoundTransform globalSound;
    Object* soundsPlaying = nullptr;
    Object* clipLoads = nullptr;      // MovieClipLoader's loads under way: loaders by load number
    Clip* focus = nullptr;            // the object Selection gave the focus to
    bool focusRect = true;            // _focusrect of the whole movie
    bool emptyBoundsRoundUp = false;  // getBounds of an empty clip, as SWF 8 first asked
    // Bytes of the bitmap copies the display holds for scripts (PixelsOf).
    std::shared_ptr<std::atomic<std::size_t>> shownBitmapBytes =
        std::make_shared<std::atomic<std::size_t>>(0);

private:
    friend class Activation;
    void CheckBudget();
    void InstallGlobals();
    // Movies up to SWF 6 and those of SWF 7 on, which tell names apart by case, each have
    // their own global object, classes and registered symbols, as in Flash: the machine holds
    // those of the running code's kind and keeps the other kind's aside, made on first use.
    void MatchWorld();
    static constexpr std::size_t kWorldObjects = 16;
    static Object* Vm::*const kWorld[kWorldObjects];
    bool caseSensitiveWorld_ = false;
    Object* otherWorld_[kWorldObjects] = {};

    struct Timer {
        int id;
        Value target;
        Value function;
        std::string method;
        double interval;
        double due;
        Args args;
        bool repeat;
    };

    int version_;
    Stage& stage_;
    ScriptBudget budget_;
    std::uint64_t steps_ = 0;
    std::uint64_t nextCheck_ = 0;
    std::uint64_t stepLimit_ = 0;
    std::chrono::steady_clock::time_point frameDeadline_;
    int callDepth_ = 0;
    std::map<std::pair<const Object*, std::string>, int> accessorDepth_;
    std::map<Clip*, Object*> clipObjects_;
    std::vector<Timer> timers_;
    struct Load {
        Value target;
        std::optional<std::string> text;
        bool variablesOnClip;
    };
    std::vector<Load> loads_;
    int nextTimerId_ = 1;
};

}  // namespace script
