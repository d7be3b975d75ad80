/*
 * Runs a movie's scripts within a budget of steps, time and call depth, and ties its clips to
 * script objects. Control enters through Run, CallHandler, CallFromHost, ConstructClip and
 * RunTimers, which end a ScriptAbort and reset the call depth; BeginFrame must renew the step and
 * time limits before more script can run after they are spent. Global objects exist in two sets,
 * one per case sensitivity, which MatchWorld exchanges. Collect marks what the machine itself
 * holds, so an object kept in a new member has to be marked there too.
 */
#include "stage/script/Vm.h"

#include <algorithm>
#include <cmath>

#include "stage/script/Activation.h"
#include "stage/script/Classes.h"
#include "stage/script/ClipObject.h"
#include "stage/script/Convert.h"
#include "stage/script/ScriptFunction.h"

namespace script {

namespace {

// How often, in steps, the wall clock is read against the frame's time budget.
constexpr std::uint64_t kStepsPerClockCheck = 4096;
// How deep one property's getters, setters and watchers may nest.
constexpr int kMaxAccessorNesting = 65;

}  // namespace

// A closure that holds a scope keeps the whole chain alive, since each scope marks its parent.
void Scope::TraceCells(Heap& heap) {
    heap.Mark(object);
    heap.Mark(parent);
}

// The count is taken back by hand before the throw, because a constructor that throws gets no
// destructor call. With a limit of 256, the 256th nested level is the one refused.
Vm::CallDepth::CallDepth(Vm& vm) : vm_(vm) {
    if (++vm_.callDepth_ >= vm_.budget_.maxCallDepth) {
        --vm_.callDepth_;
        throw ScriptAbort("256 levels of recursion were exceeded in one action list.");
    }
}

// These are the members MatchWorld swaps between the two worlds. An object that belongs to one
// world has to be listed here, or it would be shared by both; soundsPlaying and clipLoads are left
// out because they are shared.
Object* Vm::*const Vm::kWorld[kWorldObjects] = {
    &Vm::global,       &Vm::objectProto,    &Vm::functionProto,   &Vm::arrayProto,
    &Vm::stringProto,  &Vm::numberProto,    &Vm::booleanProto,    &Vm::dateProto,
    &Vm::errorProto,   &Vm::movieClipProto, &Vm::textFieldProto,  &Vm::buttonProto,
    &Vm::xmlNodeProto, &Vm::xmlProto,       &Vm::exportedClasses, &Vm::stageListeners};

// The world's case sensitivity is recorded first, so that MatchWorld has something to compare
// with, and the limits are set before the globals are built.
Vm::Vm(int swfVersion, Stage& stage, const ScriptBudget& budget)
    : heap(budget.memoryBytes), version_(swfVersion), stage_(stage), budget_(budget) {
    caseSensitiveWorld_ = CaseSensitive();
    BeginFrame();
    InstallGlobals();
}

// The first change of case sensitivity swaps in empty slots, so global is null and a second set of
// globals is built. Later changes only swap the two sets back and forth, which keeps whatever
// script has stored in each.
void Vm::MatchWorld() {
    if (CaseSensitive() == caseSensitiveWorld_) {
        return;
    }
    caseSensitiveWorld_ = CaseSensitive();
    for (std::size_t i = 0; i < kWorldObjects; ++i) {
        std::swap(this->*kWorld[i], otherWorld_[i]);
    }
    if (global == nullptr) {
        // One movie's sounds play in one list, and its clip loads are numbered in one.
        Object* const sounds = soundsPlaying;
        Object* const loads = clipLoads;
        InstallGlobals();
        soundsPlaying = sounds;
        clipLoads = loads;
    }
}

Vm::~Vm() = default;

// The prototypes come first because NewObject and NewFunction read objectProto and functionProto
// for whatever the installers make. functionProto is itself a function, one that returns
// undefined.
void Vm::InstallGlobals() {
    objectProto = heap.Make<Object>(nullptr);
    functionProto =
        heap.Make<NativeFunction>(objectProto, [](Vm&, const Value&, Args&) { return Value(); });
    global = heap.Make<Object>(nullptr);
    exportedClasses = heap.Make<Object>(nullptr);
    InstallObject(*this);
    InstallFunction(*this);
    InstallGlobalFunctions(*this);
    InstallArray(*this);
    InstallString(*this);
    InstallNumber(*this);
    InstallBoolean(*this);
    InstallMath(*this);
    InstallDate(*this);
    InstallError(*this);
    InstallBroadcaster(*this);
    InstallMovieClip(*this);
    InstallTextField(*this);
    InstallStyleSheet(*this);
    InstallTextFieldOptions(*this);
    InstallStageObjects(*this);
    InstallSound(*this);
    InstallSelection(*this);
    InstallTextSnapshot(*this);
    InstallContextMenu(*this);
    InstallXml(*this);
    InstallGeometry(*this);
    InstallTransform(*this);
    InstallNetStream(*this);
    InstallBitmapData(*this);
    InstallLoadVars(*this);
    InstallMovieClipLoader(*this);
    InstallExternalInterface(*this);
    InstallFileReference(*this);
    InstallLocalConnection(*this);
}

// Limits are set relative to the running total, which is not reset. With steps_ at 10,000 and
// 50,000 steps per frame, the limit becomes 60,000 and the clock is next read at 14,096. This also
// lifts a limit that a timeout had pulled down.
void Vm::BeginFrame() {
    stepLimit_ = steps_ + budget_.stepsPerFrame;
    nextCheck_ = steps_ + kStepsPerClockCheck;
    frameDeadline_ = std::chrono::steady_clock::now() + budget_.timePerFrame;
}

void Vm::CheckBudget() {
    if (steps_ >= stepLimit_) {
        throw ScriptAbort("A script in this movie is causing Flash Player to run slowly.");
    }
    // The next check never falls beyond the step limit, so the limit is not overrun by up to a
    // whole clock interval.
    nextCheck_ = std::min(stepLimit_, steps_ + kStepsPerClockCheck);
    if (std::chrono::steady_clock::now() > frameDeadline_) {
        // Pulling the limit down to the current step makes the timeout last: Run, CallHandler and
        // CallFromHost return at once until BeginFrame sets a new limit.
        stepLimit_ = steps_;
        throw ScriptAbort("A script in this movie is causing Flash Player to run slowly.");
    }
}

// The outer entry for actions. It stops a ScriptAbort here, whereas RunNested lets it through, so
// that an abort ends the outer script as well as the nested one.
void Vm::Run(const Code& code, Clip* clip) {
    if (code.bytes == nullptr || steps_ >= stepLimit_) {
        return;
    }
    try {
        RunNested(code, clip);
    } catch (const ScriptAbort&) {
        callDepth_ = 0;
    }
}

void Vm::RunNested(const Code& code, Clip* clip) {
    // Actions run without a display object keep their variables on an object of their own.
    Object* timeline = clip != nullptr ? ClipObject(clip) : NewObject();
    // The version is set before the scope is built, because global is one of the objects that
    // differ between worlds. Names are looked up on the timeline first and on global last.
    RunningVersion running(*this, clip != nullptr ? clip->Version() : version_);
    Scope* scope = heap.Make<Scope>(timeline, heap.Make<Scope>(global, nullptr));
    Activation activation(*this, code, scope, nullptr, Value(timeline), timeline, 0);
    try {
        activation.Run();
    } catch (const ScriptThrow& thrown) {
        stage_.Trace("Warning: Uncaught exception, " + ToString(*this, thrown.value));
    }
}

// A clip without a function under this name is passed over silently. An exception the handler
// throws is traced and goes no further, so it cannot reach the host.
void Vm::CallHandler(Clip* clip, std::string_view name, Args args) {
    if (steps_ >= stepLimit_) {
        return;
    }
    Object* object = ClipObject(clip);
    try {
        const Value handler = object->Get(*this, name);
        if (handler.IsObject() && handler.AsObject()->Kind() == ObjectKind::Function) {
            Call(handler, Value(object), args);
        }
    } catch (const ScriptThrow& thrown) {
        stage_.Trace("Warning: Uncaught exception, " + ToString(*this, thrown.value));
    } catch (const ScriptAbort&) {
        callDepth_ = 0;
    }
}

void Vm::CallFromHost(const Value& target, std::string_view name, Args args) {
    if (steps_ >= stepLimit_) {
        return;
    }
    try {
        CallMethod(target, name, args);
    } catch (const ScriptThrow& thrown) {
        stage_.Trace("Warning: Uncaught exception, " + ToString(*this, thrown.value));
    } catch (const ScriptAbort&) {
        callDepth_ = 0;
    }
}

// A value that is not a function gives undefined instead of an error, and costs no step.
Value Vm::Call(const Value& function, const Value& thisValue, Args& args) {
    auto* f = dynamic_cast<FunctionObject*>(function.ObjectOrNull());
    if (f == nullptr) {
        return Value();
    }
    Step();
    return f->Call(*this, thisValue, args);
}

// The method is looked up on the converted object, but this stays the value as given, so a
// primitive string is passed on as a string.
Value Vm::CallMethod(const Value& target, std::string_view name, Args& args) {
    Object* o = ToObject(*this, target);
    if (o == nullptr) {
        return Value();
    }
    return Call(o->Get(*this, name), target, args);
}

// Tells callers beforehand whether CallAccessor would still run. It uses find instead of indexing,
// so asking adds no entry to the table.
bool Vm::AccessorRoom(const Object* owner, const std::string& name) const {
    const auto it = accessorDepth_.find({owner, name});
    return it == accessorDepth_.end() || it->second < kMaxAccessorNesting;
}

// Nesting is counted per owner and property name, so a getter that reads itself runs into the
// limit without using up the room of other properties. At 65 levels the call gives undefined and
// the script goes on.
Value Vm::CallAccessor(Object* owner, const std::string& name, Object* accessor,
                       const Value& thisValue, Args& args) {
    const auto key = std::make_pair(static_cast<const Object*>(owner), name);
    int& depth = accessorDepth_[key];
    if (depth >= kMaxAccessorNesting) {
        return Value();
    }
    ++depth;
    // Takes the level back on every way out, exceptions included. The entry is erased at zero, so
    // the table holds only accessors that are running and keeps no old owner pointers.
    struct Leave {
        std::map<std::pair<const Object*, std::string>, int>& depths;
        std::pair<const Object*, std::string> key;
        ~Leave() {
            const auto it = depths.find(key);
            if (it != depths.end() && --it->second <= 0) {
                depths.erase(it);
            }
        }
    } leave{accessorDepth_, key};
    return Call(Value(accessor), thisValue, args);
}

Value Vm::Construct(const Value& constructor, Args& args) {
    auto* f = dynamic_cast<FunctionObject*>(constructor.ObjectOrNull());
    if (f == nullptr) {
        return Value();
    }
    Step();
    // Held until the constructor returns, so constructors that create further objects count
    // towards the recursion limit.
    CallDepth depth(*this);
    return f->Construct(*this, args);
}

Object* Vm::NewObject() {
    return heap.Make<Object>(objectProto);
}

Object* Vm::NewFunction(NativeCode call, NativeCode construct, int length) {
    Object* f = heap.Make<NativeFunction>(functionProto, call, construct);
    (void)length;
    return f;
}

// Links the two both ways. Script can delete the prototype's constructor property, but not the
// constructor's prototype property.
Object* Vm::NewClass(Object* proto, NativeCode call, NativeCode construct) {
    Object* ctor = NewFunction(call, construct);
    ctor->Define(*this, "prototype", Value(proto), kDontEnum | kDontDelete);
    proto->Define(*this, "constructor", Value(ctor), kDontEnum);
    return ctor;
}

Object* Vm::Method(Object* on, std::string_view name, NativeCode code, int length,
                   std::uint8_t flags) {
    Object* f = NewFunction(code, nullptr, length);
    on->Define(*this, name, Value(f), flags);
    return f;
}

// Builds the error directly on errorProto without running the Error constructor, so it works the
// same when script has replaced that class.
Object* Vm::NewError(const std::string& message) {
    Object* e = heap.Make<Object>(errorProto);
    e->Set(*this, "message", Value(message));
    return e;
}

// Makes the script object on first use and then returns the same one, so script can compare
// references to a clip. The object may belong to another clip, as for the buttons below.
Object* Vm::ClipObject(Clip* clip) {
    if (clip->scriptObject != nullptr) {
        return clip->scriptObject;
    }
    if (clip->IsButton() && clip->Version() < 6 && clip->Parent() != nullptr) {
        return ClipObject(clip->Parent());  // before SWF 6 a button stands for its clip
    }
    // The prototypes read below differ between worlds, so the clip's own version has to apply
    // first.
    const RunningVersion ofClip(*this, clip->Version());
    const ObjectKind kind = clip->IsTextField() ? ObjectKind::TextField
                            : clip->IsButton()  ? ObjectKind::Button
                                                : ObjectKind::MovieClip;
    Object* proto = kind == ObjectKind::TextField ? textFieldProto
                    : kind == ObjectKind::Button  ? buttonProto
                                                  : movieClipProto;
    auto* object = heap.Make<script::ClipObject>(proto, kind, clip);
    // Stored before the class lookups, which may run script: a request for the same clip from
    // there finds this object instead of making a second one.
    clip->scriptObject = object;
    // Only the prototype is set here. The class's constructor runs later, in ConstructClip, so a
    // clip can be used from script before it has been constructed.
    if (const std::string name = clip->ExportName(); !name.empty()) {
        if (Object* ctor = exportedClasses->Get(*this, name).ObjectOrNull()) {
            if (Object* classProto = ctor->Get(*this, "prototype").ObjectOrNull()) {
                object->SetProto(classProto);
            }
        }
    }
    // ClipGone and ClipReplaced find the object through this table.
    clipObjects_[clip] = object;
    return object;
}

// Errors while binding the variable are dropped without a trace, so placing a field cannot fail
// because of script.
void Vm::TextFieldPlaced(Clip* field) {
    try {
        BindTextVariable(*this, field);
    } catch (const ScriptThrow&) {
    } catch (const ScriptAbort&) {
        callDepth_ = 0;
    }
}

// When the steps are already spent, the clip stays unmarked, so a later call can still construct
// it.
void Vm::ConstructClip(Clip* clip) {
    const std::string name = clip->ExportName();
    if (name.empty() || steps_ >= stepLimit_) {
        return;
    }
    const RunningVersion ofClip(*this, clip->Version());
    const Value ctor = exportedClasses->Get(*this, name);
    if (!ctor.IsObject()) {
        return;
    }
    auto* object = static_cast<script::ClipObject*>(ClipObject(clip));
    if (object->constructed) {
        return;
    }
    // Set before the call, so a constructor that leads back here does not run twice, and one that
    // throws is not tried again.
    object->constructed = true;
    try {
        object->Define(*this, "__constructor__", ctor, kDontEnum);
        Args none;
        Call(ctor, Value(object), none);
    } catch (const ScriptThrow& thrown) {
        stage_.Trace("Warning: Uncaught exception, " + ToString(*this, thrown.value));
    } catch (const ScriptAbort&) {
        callDepth_ = 0;
    }
}

// Script may hold the object longer than the clip lives. Clearing its pointer makes ClipOf give
// null from then on instead of a pointer to a clip that is gone.
void Vm::ClipGone(Clip* clip) {
    const auto it = clipObjects_.find(clip);
    if (it != clipObjects_.end()) {
        static_cast<script::ClipObject*>(it->second)->clip = nullptr;
        clipObjects_.erase(it);
    }
    clip->scriptObject = nullptr;
    if (focus == clip) {
        focus = nullptr;
    }
}

// Moves the script object to the loaded clip, so references held by script now mean the new
// content. Properties, class prototype and the constructed mark are reset, which lets the loaded
// clip's own class be applied. Nothing happens when the old clip has no object or the loaded one
// already has its own.
void Vm::ClipReplaced(Clip* old, Clip* loaded) {
    const auto it = clipObjects_.find(old);
    if (it == clipObjects_.end() || loaded->scriptObject != nullptr) {
        return;
    }
    const RunningVersion ofClip(*this, loaded->Version());
    auto* object = static_cast<script::ClipObject*>(it->second);
    clipObjects_.erase(it);
    old->scriptObject = nullptr;
    object->RemoveAllProperties();
    object->SetProto(movieClipProto);
    object->constructed = false;
    object->clip = loaded;
    loaded->scriptObject = object;
    clipObjects_[loaded] = object;
}

Clip* Vm::ClipOf(const Value& value) {
    auto* object = dynamic_cast<script::ClipObject*>(value.ObjectOrNull());
    return object != nullptr ? object->clip : nullptr;
}

// Names are gathered from the clip upwards and written in reverse, giving a path such as
// _level0.menu.button.
std::string Vm::TargetPath(Clip* clip) {
    std::vector<std::string> names;
    Clip* c = clip;
    while (c->Parent() != nullptr) {
        names.push_back(c->Name());
        c = c->Parent();
    }
    // A root loaded on a level stands at that level's depth.
    const int level = c->Depth() + 16384;
    // A root at depth -16379 gives level 5. That number is used only if the stage really has this
    // clip on level 5; otherwise the path starts with _level0.
    std::string path = "_level" + std::to_string(level > 0 && stage_.Level(level) == c ? level : 0);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path += "." + *it;
    }
    return path;
}

// The root alone is "/", and a clip below it reads like /menu/button. The level is not part of the
// path.
std::string Vm::SlashPath(Clip* clip) {
    std::vector<std::string> names;
    Clip* c = clip;
    while (c->Parent() != nullptr) {
        names.push_back(c->Name());
        c = c->Parent();
    }
    if (names.empty()) {
        return "/";
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path += "/" + *it;
    }
    return path;
}

// Slashes and dots both separate names and may be mixed: "a/b.c" takes three steps down. A leading
// slash starts at the root of the given clip, and an empty path gives that clip back.
Clip* Vm::ResolveClipPath(Clip* from, std::string_view path) {
    Clip* c = from;
    std::size_t i = 0;
    if (!path.empty() && path[0] == '/') {
        while (c != nullptr && c->Parent() != nullptr) {
            c = c->Parent();
        }
        i = 1;
    }
    // A missing child or a step above the root makes c null, which ends the walk and is the
    // result. Empty segments and "this" leave the clip unchanged.
    while (c != nullptr && i < path.size()) {
        std::size_t j = i;
        while (j < path.size() && path[j] != '/' && path[j] != '.') {
            ++j;
        }
        const std::string_view segment = path.substr(i, j - i);
        const std::string folded = FoldName(segment);
        if (segment == ".." || folded == "_parent") {
            c = c->Parent();
        } else if (folded == "_root") {
            while (c->Parent() != nullptr) {
                c = c->Parent();
            }
        } else if (folded.rfind("_level", 0) == 0) {
            c = stage_.Level(0);
        } else if (!segment.empty() && folded != "this") {
            c = c->ChildNamed(segment, CaseSensitive());
        }
        i = j + 1;
    }
    return c;
}

// A delay below 1 ms counts as 1, so a repeating timer always moves forward in time. Each timer is
// charged to the script's memory budget.
int Vm::AddTimer(const Value& target, const Value& function, std::string method, double delayMs,
                 Args args, bool repeat) {
    heap.Charge(128);
    const double interval = std::max(delayMs, 1.0);
    timers_.push_back(Timer{nextTimerId_, target, function, std::move(method), interval,
                            stage_.Milliseconds() + interval, std::move(args), repeat});
    return nextTimerId_++;
}

// An id that is not in the list changes nothing. Scripts may call this while RunTimers is working,
// which is why that method looks timers up again by id.
void Vm::ClearTimer(int id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

// Only queues the result; RunTimers hands it to script later. A load without text stays distinct
// from one with empty text.
void Vm::AddLoad(const Value& target, std::optional<std::string> text, bool variablesOnClip) {
    heap.Charge(128 + (text ? text->size() : 0));
    loads_.push_back(Load{target, std::move(text), variablesOnClip});
}

void Vm::RunTimers() {
    std::vector<Load> loads;
    // Taking the queue first means loads added by the scripts called here wait for the next run,
    // and the loop is not disturbed by a growing list.
    loads.swap(loads_);
    for (Load& load : loads) {
        try {
            FinishLoad(*this, load.target, load.text, load.variablesOnClip);
        } catch (const ScriptThrow&) {
        } catch (const ScriptAbort&) {
            callDepth_ = 0;
            return;
        }
    }
    const double now = stage_.Milliseconds();
    // The due ids are settled before any script runs, because script can add or clear timers and
    // so move the list's elements. A timer started during this pass waits for the next one.
    std::vector<int> due;
    for (const Timer& t : timers_) {
        if (t.due <= now) {
            due.push_back(t.id);
        }
    }
    for (int id : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) {
            continue;
        }
        // Copied, since the call below may remove the original or move it in memory.
        Timer timer = *it;
        if (timer.repeat) {
            // Counted from now, so missed intervals are not made up: a 10 ms timer due at 100 that
            // runs at 135 is next due at 145.
            it->due = now + timer.interval;
        } else {
            timers_.erase(it);
        }
        // An exception from one timer does not stop the others. An abort ends the pass, and due
        // timers not yet reached keep their time and are tried again on the next one.
        try {
            if (!timer.method.empty()) {
                CallMethod(timer.target, timer.method, timer.args);
            } else {
                Call(timer.function, Value(), timer.args);
            }
        } catch (const ScriptThrow&) {
        } catch (const ScriptAbort&) {
            callDepth_ = 0;
            return;
        }
    }
}

void Vm::Collect(const std::vector<Clip*>& liveClips) {
    for (Object* o :
         {global, objectProto, functionProto, arrayProto, stringProto, numberProto, booleanProto,
          dateProto, errorProto, movieClipProto, textFieldProto, buttonProto, xmlNodeProto,
          xmlProto, exportedClasses, stageListeners, soundsPlaying, clipLoads}) {
        heap.Mark(o);
    }
    // The inactive world has to be marked as well, or its prototypes and globals would be gone
    // when MatchWorld swaps them back in.
    for (Object* o : otherWorld_) {
        heap.Mark(o);
    }
    // Script objects of clips in this list are kept even when no script refers to them, since they
    // may carry variables that script will ask for again.
    for (Clip* clip : liveClips) {
        heap.Mark(clip->scriptObject);
        if (TextFieldState* field = clip->TextField()) {
            heap.Mark(field->styleSheet);
        }
    }
    auto markValue = [this](const Value& v) {
        if (v.IsObject()) {
            heap.Mark(v.AsObject());
        }
    };
    for (const Value& r : globalRegisters) {
        markValue(r);
    }
    for (const Load& l : loads_) {
        markValue(l.target);
    }
    // A pending timer may be the only holder of its target, function and arguments.
    for (const Timer& t : timers_) {
        markValue(t.target);
        markValue(t.function);
        for (const Value& a : t.args) {
            markValue(a);
        }
    }
    // Script objects of clips no longer alive are dropped from the table before the sweep.
    heap.Sweep([](Cell& cell) {
        // An estimate of the memory a cell uses, not a measurement: an object with 10 properties
        // and no other owned bytes counts as 96 + 640 = 736.
        std::size_t bytes = 96 + cell.OwnedBytes();
        if (auto* o = dynamic_cast<Object*>(&cell)) {
            bytes += o->Properties().size() * 64;
        }
        return bytes;
    });
}

}  // namespace script
