/*
 * Runs a movie's scripts in step with its timelines. Clips report their birth, frames, events and
 * end here; most of that becomes entries in one queue, which RunQueue hands to the script machine.
 * Queue entries and pending loads name a clip by its birth number instead of its address, so one
 * that has gone meanwhile is simply not found. A frame goes from BeginFrame through the timelines'
 * moves and AdvanceLevels to EndFrame, which runs the queue, handlers and timers and then places
 * loaded movies. The machine is made only when scripts or a load need it.
 */
#include "stage/play/ScriptStage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

#include "stage/play/MovieFolderFile.h"
#include "stage/play/Timeline.h"
#include "stage/read/ImageMovie.h"
#include "stage/read/SwfReader.h"
#include "stage/script/Classes.h"
#include "swf/Limits.h"
#include "swf/Units.h"

namespace stage {

namespace {

// Action lists one frame may start (frames, gotos and the lists they start in turn).
constexpr std::size_t kMaxListsPerFrame = 1 << 16;
// Loads asked for in one frame, and movies kept loaded: a script in a loop gets no further.
constexpr std::size_t kMaxPendingLoads = 64;
constexpr std::size_t kMaxLoadedMovies = 16;
// Every clip's onLoad method runs once, after its constructor; compared by address.
constexpr const char* kOnLoad = "onLoad";

// The movie's ScriptLimits tag may lower how deep its calls nest; never raise it past what
// the machine's own stack was sized for.
script::ScriptBudget WithRecursionLimit(script::ScriptBudget budget, const swf::Movie& movie) {
    budget.maxCallDepth = std::min<int>(budget.maxCallDepth, movie.maxRecursionDepth);
    return budget;
}

bool HasScripts(const swf::Timeline& timeline) {
    for (const swf::Frame& frame : timeline.frames) {
        if (!frame.actions.empty() || !frame.initActions.empty()) {
            return true;
        }
        for (const swf::Control& control : frame.controls) {
            if (control.kind == swf::Control::Kind::Place && control.place.hasClipActions) {
                return true;
            }
        }
    }
    return false;
}

// Whether any timeline of the movie runs actions: frame scripts, init scripts or clip events.
bool HasScripts(const swf::Movie& movie) {
    return HasScripts(movie.timeline) ||
           std::any_of(movie.sprites.begin(), movie.sprites.end(),
                       [](const auto& sprite) { return HasScripts(sprite.second->timeline); });
}

double SystemNow() {
    using namespace std::chrono;
    return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The system's local offset at that moment: the local fields read back as if they were UTC.
double SystemOffsetMinutes(double utcMilliseconds) {
    // Rounded down, not towards zero, so that a moment just before 1970 falls in second -1.
    const std::time_t seconds = std::time_t(std::floor(utcMilliseconds / 1000));
    const std::tm* localFields = std::localtime(&seconds);
    if (localFields == nullptr) {
        return 0;
    }
    // Copied at once, as localtime and gmtime may return the same static buffer.
    std::tm local = *localFields;
    const std::tm* universalFields = std::gmtime(&seconds);
    if (universalFields == nullptr) {
        return 0;
    }
    std::tm universal = *universalFields;
    // Both are read back with the same summer-time flag, or the result would be an hour out in
    // summer: 14:00 local against 12:00 universal gives 120 minutes.
    universal.tm_isdst = local.tm_isdst;
    return std::difftime(std::mktime(&local), std::mktime(&universal)) / 60;
}

}  // namespace

ScriptStage::ScriptStage(const swf::Movie& movie, ScriptSettings settings)
    : movie_(movie),
      trace_(std::move(settings.trace)),
      folder_(std::move(settings.folder)),
      sound_(settings.sound),
      startDate_(settings.startDate ? *settings.startDate : SystemNow()),
      utcOffsetMinutes_(settings.utcOffsetMinutes),
      budget_(WithRecursionLimit(settings.budget, movie)) {
    // Without scripts there is no machine, and births and queue runs then skip the script work.
    // QueueLoad makes one later if a movie is to be loaded.
    if (HasScripts(movie)) {
        Machine();
    }
    emptyMovie_.version = movie.version;
    emptyMovie_.frameRate = movie.frameRate;
    // One frame without content: this movie takes a clip's place when an empty URL is loaded into
    // it.
    emptyMovie_.timeline.frames.resize(1);
}

ScriptStage::~ScriptStage() {
    // The exchange moves the list into a temporary, so the calls made as the objects die find an
    // empty list and not one half destroyed.
    std::exchange(unloading_, {});  // emptied before they go, as they tell Gone
}

script::Vm& ScriptStage::Machine() {
    if (vm_ == nullptr) {
        vm_ = std::make_unique<script::Vm>(std::max<int>(movie_.version, 4), *this, budget_);
    }
    return *vm_;
}

// Gives 0 for a name the movie does not export.
std::uint16_t ScriptStage::ExportedCharacter(std::string_view name) {
    const auto it = movie_.exports.find(std::string(name));
    return it != movie_.exports.end() ? it->second : 0;
}

// Appends a frame's scripts, init actions ahead of frame actions. The clip must have been through
// Born, because at() throws for one without a number.
void ScriptStage::Queue(TimelineInstance* clip, const swf::Frame& frame) {
    for (const swf::ActionBlock& block : frame.initActions) {
        // The address of the bytes marks a block as done, so an init block runs once however often
        // its frame is entered or its sprite placed.
        if (block.bytes != nullptr && initialised_.insert(block.bytes.get()).second) {
            queue_.push_back(
                Pending{alive_.at(clip), script::Code{block.bytes, 0, block.bytes->size()}});
        }
    }
    for (const swf::ActionBlock& block : frame.actions) {
        if (block.bytes != nullptr && !block.bytes->empty()) {
            queue_.push_back(
                Pending{alive_.at(clip), script::Code{block.bytes, 0, block.bytes->size()}});
        }
    }
}

void ScriptStage::ClipEvent(TimelineInstance* clip, std::uint32_t events) {
    const auto order = alive_.find(clip);
    if (order == alive_.end()) {
        return;
    }
    // on(construct) and onClipEvent(initialize) run before the registered class's constructor.
    // onClipEvent(load) runs before the onLoad method.
    auto at = queue_.end();
    // Finds where the handlers go. Born has queued a constructor and then onLoad for clip 5, say:
    // its construct handlers go before the constructor, its load handlers between the two. If the
    // entry has already run, the search gives the end and they are appended.
    if ((events & kClipEventConstruct) != 0) {
        at = std::find_if(queue_.begin(), queue_.end(),
                          [&](const Pending& p) { return p.construct && p.clip == order->second; });
    } else if ((events & kClipEventLoad) != 0) {
        at = std::find_if(queue_.begin(), queue_.end(), [&](const Pending& p) {
            return p.method == kOnLoad && p.clip == order->second;
        });
    }
    if (const auto* actions = clip->ClipActions()) {
        for (const swf::ClipAction& action : *actions) {
            if ((action.events & events) != 0 && action.code != nullptr) {
                // insert makes the old iterator invalid, so its result is taken; stepping past it
                // keeps several handlers in the order they were written.
                at = queue_.insert(
                    at, Pending{order->second, script::Code{action.code, 0, action.code->size()}});
                ++at;
            }
        }
    }
}

bool ScriptStage::HasUnloadHandlers(const TimelineInstance& clip) const {
    const auto* actions = clip.ClipActions();
    return actions != nullptr &&
           std::any_of(actions->begin(), actions->end(), [](const swf::ClipAction& action) {
               return (action.events & kClipEventUnload) != 0 && action.code != nullptr;
           });
}

// Takes over a removed object so that its unload handlers can still run on a living clip. The clip
// must have an action list, which HasUnloadHandlers tells. An object whose clip is not registered
// is destroyed on return.
void ScriptStage::Unload(std::unique_ptr<DisplayObject> object) {
    TimelineInstance* clip = object->sprite.get();
    const auto order = alive_.find(clip);
    if (order == alive_.end()) {
        return;
    }
    // Unload handlers pass everything but earlier unload handlers: with A's handler and C's onLoad
    // waiting, B's goes between them.
    auto at =
        std::find_if(queue_.begin(), queue_.end(), [](const Pending& p) { return !p.unload; });
    for (const swf::ClipAction& action : *clip->ClipActions()) {
        if ((action.events & kClipEventUnload) != 0 && action.code != nullptr) {
            at = queue_.insert(
                at, Pending{order->second, script::Code{action.code, 0, action.code->size()},
                            nullptr, false, true});
            ++at;
        }
    }
    // Held until the end of RunQueue, after the handlers queued above.
    unloading_.push_back(std::move(object));
}

bool ScriptStage::Unloading(const TimelineInstance* clip) const {
    return std::any_of(unloading_.begin(), unloading_.end(),
                       [clip](const auto& object) { return object->sprite.get() == clip; });
}

void ScriptStage::RunQueue() {
    if (vm_ == nullptr) {
        return;
    }
    std::size_t ran = 0;
    // Checked between batches, so a batch once begun is finished even when it passes the limit.
    while (!queue_.empty() && ran < kMaxListsPerFrame) {
        std::vector<Pending> now;
        // Scripts may add to queue_ while they run. The swap keeps this batch apart from that, and
        // what they add forms the next round.
        now.swap(queue_);
        for (const Pending& p : now) {
            const auto clip = byOrder_.find(p.clip);
            // Looked up anew for each entry, since an earlier script may have removed the clip. A
            // clip being unloaded runs nothing but its unload handlers.
            if (clip != byOrder_.end() && (p.unload || !Unloading(clip->second))) {
                if (p.construct) {
                    vm_->ConstructClip(clip->second);
                } else if (p.method != nullptr) {
                    vm_->CallHandler(clip->second, p.method);
                } else {
                    vm_->Run(p.code, clip->second);
                }
            }
            ++ran;
        }
    }
    // What is left after the limit is dropped, so lists that keep starting others do not spill
    // into the next frame.
    queue_.clear();
    std::exchange(unloading_, {});  // emptied before they go, as they tell Gone
}

void ScriptStage::BeginFrame() {
    // Counted without a machine too, as the movie's time and the age of a load are taken from it.
    ++frames_;
    if (vm_ != nullptr) {
        vm_->BeginFrame();
    }
}

void ScriptStage::LoadMovie(script::Clip* clip, std::string_view url) {
    // Level -1 means that a clip is the target, and load 0 that no loader waits to hear of the
    // result.
    QueueLoad(clip, -1, url, 0);
}

bool ScriptStage::LoadMovieNum(int level, std::string_view url, int load) {
    // Level 0 is the root movie, which cannot be replaced this way.
    return level > 0 && QueueLoad(nullptr, level, url, load);
}

bool ScriptStage::LoadClip(script::Clip* clip, std::string_view url, int load) {
    return QueueLoad(clip, -1, url, load);
}

bool ScriptStage::QueueLoad(script::Clip* clip, int level, std::string_view url, int load) {
    Machine();  // what a load brings in may have scripts of its own
    if (loads_.size() >= kMaxPendingLoads) {
        return false;
    }
    // A null clip, as LoadMovieNum passes it, matches no root, so the level asked for stands.
    for (const auto& [number, root] : levels_) {
        if (root.get() == clip) {
            level = number;  // a level's root is replaced as a whole level
        }
    }
    if (level >= 0) {
        loads_.push_back({0, std::string(url), AskedIn(), level, load});
        return true;
    }
    const auto it = alive_.find(static_cast<TimelineInstance*>(clip));
    if (it == alive_.end()) {
        return false;
    }
    // Stored by birth number: if the clip goes before the load is placed, PlaceLoadedMovies does
    // not find it and reports a failure to a waiting loader.
    loads_.push_back({it->second, std::string(url), AskedIn(), -1, load});
    return true;
}

std::size_t ScriptStage::AskedIn() const {
    // Timers run just before loads are placed. In frame 7 a load from a frame script is marked 7
    // and waits for frame 8, while one from a timer is marked 6 and is placed in the same
    // EndFrame.
    return timersRunning_ ? frames_ - 1 : frames_;
}

void ScriptStage::AdvanceLevels() {
    for (auto& [number, level] : levels_) {
        level->Advance();
    }
    levelBudget_.spriteSounds.clear();  // only _level0's sounds play
}

// The URL of a movie loaded from the folder; the main movie is not in the list and gives an empty
// string.
std::string ScriptStage::MovieUrl(const swf::Movie& movie) const {
    for (const auto& [url, loaded] : loadedMovies_) {
        if (loaded.get() == &movie) {
            return "file:///" + url;
        }
    }
    return "";
}

// Has three results: a movie; null with found true, for a file that is read but holds neither a
// movie nor an image; and null with found false, for a file that cannot be read or is past the
// limit.
const swf::Movie* ScriptStage::LoadedMovie(const std::string& url, bool& found) {
    found = true;
    // Kept by the URL as written, so clips that load the same one share a single movie. Entries
    // are not taken out again, as placed timelines go on referring to their movie.
    if (const auto movie = loadedMovies_.find(url); movie != loadedMovies_.end()) {
        return movie->second.get();
    }
    const std::optional<std::string> bytes = ReadFile(url);
    if (!bytes) {
        found = false;
        return nullptr;
    }
    if (loadedMovies_.size() >= kMaxLoadedMovies) {
        found = false;  // past the budget, as if there were no file
        return nullptr;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    std::shared_ptr<const swf::Movie> movie = ReadSwf(data, bytes->size()).movie;
    if (movie == nullptr) {
        movie = ReadImageMovie(data, bytes->size());
    }
    if (movie == nullptr) {
        return nullptr;
    }
    return loadedMovies_.emplace(url, std::move(movie)).first->second.get();
}

// Each load puts its movie in place; MovieClipLoader's loads hear of it at once, and of their
// clips' first frames once those have run, the last load first, as Flash tells them.
void ScriptStage::PlaceLoadedMovies() {
    std::vector<PendingLoad> later;
    std::vector<std::pair<int, std::uint64_t>> initialised;  // load, clip
    // The list is taken out first, because loaders' handlers called below may ask for new loads,
    // which then collect in the emptied loads_.
    for (PendingLoad& load : std::exchange(loads_, {})) {
        // A load asked for in this frame waits for the next one, except an empty URL for a clip,
        // which clears the clip at once.
        if (load.frame == frames_ && (!load.url.empty() || load.level >= 0)) {
            later.push_back(std::move(load));
            continue;
        }
        if (load.level >= 0) {
            PlaceLevel(load, initialised);
            continue;
        }
        const auto clip = byOrder_.find(load.clip);
        if (clip == byOrder_.end()) {
            if (load.load != 0) {
                script::ClipLoadFailed(*vm_, load.load, nullptr);
            }
            continue;
        }
        bool found = true;
        const swf::Movie* movie = load.url.empty() ? &emptyMovie_ : LoadedMovie(load.url, found);
        TimelineInstance* placed = clip->second;
        // When the file held no movie the clip keeps its content, but a waiting loader is still
        // told of a start.
        if (movie != nullptr) {
            placed = clip->second->ReplaceWithMovie(*movie);
            if (placed != nullptr && !load.url.empty()) {
                ClipEvent(placed, kClipEventData);
            }
        }
        if (load.load == 0) {
            continue;
        }
        if (!found || placed == nullptr) {
            script::ClipLoadFailed(*vm_, load.load, placed != nullptr ? placed : clip->second);
            continue;
        }
        // A file that holds no movie still counts as loaded, with no bytes.
        initialised.emplace_back(load.load, alive_.at(placed));
        script::ClipLoadStarted(*vm_, load.load, placed, movie != nullptr ? movie->fileLength : 0);
    }
    // The waiting loads go in front of those asked for during this pass, so they stay in the order
    // they were asked for.
    loads_.insert(loads_.begin(), std::make_move_iterator(later.begin()),
                  std::make_move_iterator(later.end()));
    // With no loader waiting, the queue is left to EndFrame, which runs it right after this.
    if (initialised.empty()) {
        return;
    }
    RunQueue();
    for (auto it = initialised.rbegin(); it != initialised.rend(); ++it) {
        // Found again by number, because the first frames just run may have removed the clip.
        const auto clip = byOrder_.find(it->second);
        if (clip != byOrder_.end()) {
            script::ClipLoadInitialised(*vm_, it->first, clip->second);
        } else {
            script::ClipLoadFailed(*vm_, it->first, nullptr);
        }
    }
}

void ScriptStage::PlaceLevel(const PendingLoad& load,
                             std::vector<std::pair<int, std::uint64_t>>& initialised) {
    // The old level goes before the new file is read, so an empty URL, or a load that fails,
    // leaves the level empty.
    levels_.erase(load.level);
    bool found = true;
    const swf::Movie* movie = load.url.empty() ? nullptr : LoadedMovie(load.url, found);
    if (movie != nullptr) {
        // Levels share a budget apart from the root's, which lets AdvanceLevels drop their sound
        // starts without touching those of _level0.
        auto root =
            std::make_unique<TimelineInstance>(*movie, movie->timeline, levelBudget_, 0, this);
        root->SetLevel(load.level);
        levels_[load.level] = std::move(root);
    }
    if (load.load == 0) {
        return;
    }
    // Stricter than for a clip: a file that holds no movie counts as failed here, as there is no
    // root to report on.
    if (movie == nullptr) {
        script::ClipLoadFailed(*vm_, load.load, nullptr);
        return;
    }
    TimelineInstance* placed = levels_[load.level].get();
    initialised.emplace_back(load.load, alive_.at(placed));
    script::ClipLoadStarted(*vm_, load.load, placed, movie->fileLength);
}

void ScriptStage::EndFrame() {
    if (vm_ == nullptr) {
        return;
    }
    // onEnterFrame in the order the clips were made, on those still alive.
    std::vector<std::uint64_t> clips;
    // Gathered before scripts run, so a clip made by this frame's scripts gets no onEnterFrame
    // until the next frame.
    for (const auto& [order, clip] : byOrder_) {
        if (clip->scriptObject != nullptr && !Unloading(clip)) {
            clips.push_back(order);
        }
    }
    // ClipEvent adds to the queue and runs nothing, so byOrder_ does not change under this loop.
    for (const auto& [order, clip] : byOrder_) {
        if (clip->ClipActions() != nullptr && !Unloading(clip)) {
            ClipEvent(clip, kClipEventEnterFrame);
        }
    }
    // Runs what the timelines' moves queued, then the enterFrame clip events, all ahead of the
    // onEnterFrame methods.
    RunQueue();
    for (std::uint64_t order : clips) {
        if (const auto clip = byOrder_.find(order); clip != byOrder_.end()) {
            vm_->CallHandler(clip->second, "onEnterFrame");
        }
    }
    // Lists started by those methods run before the timers do; each later step is likewise
    // followed by a run of its own.
    RunQueue();
    // Makes AskedIn date the timers' loads one frame back.
    timersRunning_ = true;
    vm_->RunTimers();
    timersRunning_ = false;
    RunQueue();
    script::FinishSounds(*vm_);
    RunQueue();
    // After the timers, so that their loads are placed in this frame. The run that follows starts
    // the new movies' scripts that are still queued.
    PlaceLoadedMovies();
    RunQueue();
    // Left to the very end, when the queue is empty and no script is running; the clips still
    // alive are handed over.
    if (vm_->heap.WantsCollection()) {
        std::vector<script::Clip*> live;
        for (const auto& [order, clip] : byOrder_) {
            live.push_back(clip);
        }
        vm_->Collect(live);
    }
}

void ScriptStage::Born(TimelineInstance* clip) {
    // Numbers start at 1, which leaves 0 free for loads that name a level instead of a clip.
    alive_[clip] = ++made_;
    byOrder_[made_] = clip;
    if (vm_ == nullptr) {
        return;
    }
    // The constructor goes before onLoad. The clip's own frame scripts come behind both, since
    // Queue needs the number given here.
    queue_.push_back(Pending{made_, {}, nullptr, true});
    queue_.push_back(Pending{made_, {}, kOnLoad});
}

void ScriptStage::Gone(TimelineInstance* clip) {
    if (clip == root_) {
        std::exchange(unloading_, {});  // they go with the tree, while what they count is there
    }
    // An object held for its unload handlers can outlive its parent, so it is told before the
    // parent's address becomes stale.
    for (const auto& object : unloading_) {
        if (object->sprite->Parent() == clip) {
            object->sprite->ParentGone();
        }
    }
    // The two maps mirror each other and must lose the clip together; a clip already out of them
    // is passed over.
    if (const auto it = alive_.find(clip); it != alive_.end()) {
        byOrder_.erase(it->second);
        alive_.erase(it);
    }
    if (vm_ != nullptr) {
        vm_->ClipGone(clip);
    }
}

void ScriptStage::Replaced(TimelineInstance* old, TimelineInstance* loaded) {
    if (vm_ != nullptr) {
        vm_->ClipReplaced(old, loaded);
    }
}

const TextFaces& ScriptStage::FacesOf(const swf::Movie& movie) {
    // Made at first use, one for each movie address. The pointer in the map keeps the returned
    // reference good when further movies are added.
    std::unique_ptr<TextFaces>& faces = faces_[&movie];
    if (!faces) {
        faces = std::make_unique<TextFaces>(movie);
    }
    return *faces;
}

void ScriptStage::ClipDataLoaded(script::Clip* clip) {
    // A clip that is no longer alive is ignored by ClipEvent.
    ClipEvent(static_cast<TimelineInstance*>(clip), kClipEventData);
}

void ScriptStage::TextFieldPlaced(TimelineInstance* field) {
    if (vm_ != nullptr) {
        vm_->TextFieldPlaced(field);
    }
}

void ScriptStage::Trace(const std::string& line) {
    if (trace_) {
        // A carriage return inside a traced text ends a line of the log.
        std::string text = line;
        std::replace(text.begin(), text.end(), '\r', '\n');
        trace_(text);
    }
}

// Time follows the frames shown, not a clock, so a slow machine does not change what scripts see:
// 24 frames at 12 a second make 2000 ms.
double ScriptStage::Milliseconds() {
    const double rate = movie_.frameRate > 0 ? movie_.frameRate : 12;
    return double(frames_) * 1000.0 / rate;
}

// Null for a level that holds no movie.
script::Clip* ScriptStage::Level(int level) {
    if (level == 0) {
        return root_;
    }
    const auto it = levels_.find(level);
    return it != levels_.end() ? it->second.get() : nullptr;
}

double ScriptStage::StageWidth() {
    return (double(movie_.stage.xMax) - movie_.stage.xMin) / swf::kTwipsPerPixel;
}

std::optional<std::string> ScriptStage::ReadFile(std::string_view url) {
    // The folder reader applies its own path rules here; with an empty folder setting nothing can
    // be read.
    return ReadMovieFolderFile(folder_, url, swf::kMaxUncompressedLength);
}

double ScriptStage::WallClockMilliseconds() {
    // The date at the start plus the movie's own time, so with a given start date the same frame
    // has the same date in each run.
    return startDate_ + Milliseconds();
}

double ScriptStage::LocalOffsetMinutes(double utcMilliseconds) {
    // An offset given in the settings wins over the system's, for every date.
    if (utcOffsetMinutes_) {
        return *utcOffsetMinutes_;
    }
    // Past any date the system's calendar holds, the offset is taken as none.
    constexpr double kCalendarMilliseconds = 8.64e17;
    // A date that is not a number fails this comparison as well and gets 0, so it never reaches
    // the conversion to time_t.
    return std::fabs(utcMilliseconds) <= kCalendarMilliseconds
               ? SystemOffsetMinutes(utcMilliseconds)
               : 0;
}

double ScriptStage::StageHeight() {
    return (double(movie_.stage.yMax) - movie_.stage.yMin) / swf::kTwipsPerPixel;
}

}  // namespace stage
