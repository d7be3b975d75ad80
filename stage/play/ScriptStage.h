#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stage/play/Timeline.h"
#include "stage/script/Vm.h"
#include "stage/text/TextFaces.h"
#include "swf/Movie.h"

namespace stage {

// How a playing movie's scripts are set up: where trace lines go, the folder they may load
// files from (none when empty), what they may spend and the sound their Sound objects play
// (none when null).
struct ScriptSettings {
    std::function<void(const std::string&)> trace;
    std::string folder;
    script::ScriptBudget budget;
    sound::ScriptSound* sound = nullptr;
    // The date the movie starts at (milliseconds since 1970 UTC) and the local time's offset
    // from UTC in minutes, fixed for runs that must repeat exactly; unset, the system's.
    std::optional<double> startDate;
    std::optional<double> utcOffsetMinutes;
};

// Events of onClipEvent handlers, as CLIPEVENTFLAGS numbers them.
inline constexpr std::uint32_t kClipEventLoad = 0x01;
inline constexpr std::uint32_t kClipEventEnterFrame = 0x02;
inline constexpr std::uint32_t kClipEventUnload = 0x04;
inline constexpr std::uint32_t kClipEventData = 0x100;
inline constexpr std::uint32_t kClipEventInitialize = 0x200;
inline constexpr std::uint32_t kClipEventConstruct = 0x40000;

// The scripts of one playing movie: the machine, the queue of action lists that frames and
// gotos start, and the clock. Action lists run in the order Flash runs them: each frame's
// lists after the whole tree has moved, parents before the children they placed, then the
// lists that gotos in them started. The clock runs at the frame rate from zero, so every
// run of a movie gives the same script time.
class ScriptStage final : public script::Stage {
public:
    using TraceSink = std::function<void(const std::string&)>;
    ScriptStage(const swf::Movie& movie, ScriptSettings settings);
    ~ScriptStage() override;

    // The machine, made now if the movie has no scripts and so had none.
    script::Vm& Machine();
    void SetRoot(TimelineInstance* root) { root_ = root; }

    // A frame's action lists of a clip, to run when the queue runs.
    void Queue(TimelineInstance* clip, const swf::Frame& frame);
    // Queues the clip's handlers of these events (and its onLoad for the load event).
    void ClipEvent(TimelineInstance* clip, std::uint32_t events);
    // A clip left the display list: its unload handlers run first in the queue, before the
    // actions of the frame it left in, and the object is kept until they have.
    bool HasUnloadHandlers(const TimelineInstance& clip) const;
    void Unload(std::unique_ptr<DisplayObject> object);
    // Runs what is queued, and what that queues, within the frame's budget.
    void RunQueue();
    // One frame: the clock moves, onEnterFrame handlers run, the queue runs, timers fire.
    void BeginFrame();
    void EndFrame();

    // A clip was made: its registered class, if any, is constructed before its frame runs.
    void Born(TimelineInstance* clip);
    void Gone(TimelineInstance* clip);
    // A movie loaded into `old` made `loaded`, which takes its place for the scripts.
    void Replaced(TimelineInstance* old, TimelineInstance* loaded);
    void TextFieldPlaced(TimelineInstance* field);
    // The fonts the texts of `movie` (the root's or a loaded one) are measured with.
    const TextFaces& FacesOf(const swf::Movie& movie);

    void Trace(const std::string& line) override;
    double Milliseconds() override;
    script::Clip* Level(int level) override;
    double StageWidth() override;
    double StageHeight() override;
    std::optional<std::string> ReadFile(std::string_view url) override;
    void LoadMovie(script::Clip* clip, std::string_view url) override;
    bool LoadMovieNum(int level, std::string_view url, int load) override;
    // The levels past _level0 move on a frame, in the order of their numbers.
    void AdvanceLevels();
    // The URL a loaded movie was read from, as _url gives it; empty for the stage's own.
    std::string MovieUrl(const swf::Movie& movie) const;
    bool LoadClip(script::Clip* clip, std::string_view url, int load) override;
    void ClipDataLoaded(script::Clip* clip) override;
    sound::ScriptSound* Sound() override { return sound_; }
    std::uint16_t ExportedCharacter(std::string_view name) override;
    double WallClockMilliseconds() override;
    double LocalOffsetMinutes(double utcMilliseconds) override;

private:
    void PlaceLoadedMovies();
    // A load to a level replaces the level's root; one into a clip replaces the clip.
    bool QueueLoad(script::Clip* clip, int level, std::string_view url, int load);
    // What a file holds for a clip: a movie, an image made a movie, or nothing (null) when the
    // file cannot be read, or would pass the movies kept, or holds neither; `found` is false
    // for the first two.
    const swf::Movie* LoadedMovie(const std::string& url, bool& found);
    // Clips are named by the order they were made, so that a clip made where a removed one
    // stood is never taken for it.
    struct Pending {
        std::uint64_t clip;
        script::Code code;
        const char* method = nullptr;  // instead of code: a handler method to call
        bool construct = false;        // instead of code: the registered class's constructor
        bool unload = false;           // an unload handler, run before what else is queued
    };
    bool Unloading(const TimelineInstance* clip) const;
    const swf::Movie& movie_;
    TraceSink trace_;
    std::string folder_;
    sound::ScriptSound* sound_;
    double startDate_;
    std::optional<double> utcOffsetMinutes_;
    script::ScriptBudget budget_;
    // Null for a movie with no scripts at all, as the pet's own are: nothing of the machine is
    // made and no clip gets a script object.
    std::unique_ptr<script::Vm> vm_;
    TimelineInstance* root_ = nullptr;
    std::vector<Pending> queue_;
    std::map<TimelineInstance*, std::uint64_t> alive_;
    std::map<std::uint64_t, TimelineInstance*> byOrder_;
    std::uint64_t made_ = 0;
    // A movie a script asked to load into a clip or onto a level in a frame: it is put in place
    // as the next frame ends; a clip to be emptied is emptied as this one ends.
    struct PendingLoad {
        std::uint64_t clip;
        std::string url;  // empty: the clip is emptied
        std::size_t frame;
        int level = -1;  // >= 0: the load goes to this level instead of a clip
        int load = 0;    // MovieClipLoader's number, told how it went; 0 for loadMovie
    };
    std::vector<PendingLoad> loads_;
    // A load to a level: the level's old root goes, and the movie read, if any, is its new one;
    // a MovieClipLoader's load is told of it, and of the new root's first frame in `initialised`.
    void PlaceLevel(const PendingLoad& load,
                    std::vector<std::pair<int, std::uint64_t>>& initialised);
    // The movies loaded so far by URL: they live as long as the stage, so there are few.
    std::map<std::string, std::shared_ptr<const swf::Movie>> loadedMovies_;
    swf::Movie emptyMovie_;              // what an emptied clip shows: one empty frame
    std::set<const void*> initialised_;  // DoInitAction lists already run
    std::map<const swf::Movie*, std::unique_ptr<TextFaces>> faces_;
    std::size_t frames_ = 0;
    // Timers run between frames, as in Flash: what one asks to load is put in place as this
    // frame ends, as if asked in the frame before.
    bool timersRunning_ = false;
    std::size_t AskedIn() const;
    // Movies loaded on levels past 0: roots of their own, counted apart from _level0's tree.
    // Near the end, so that they go while the rest of the stage is still there.
    DisplayBudget levelBudget_;
    std::map<int, std::unique_ptr<TimelineInstance>> levels_;
    // Clips out of the display list whose unload handlers are queued; last, so that they go
    // first, while the levels and the rest of the stage are still there.
    std::vector<std::unique_ptr<DisplayObject>> unloading_;
};

}  // namespace stage
