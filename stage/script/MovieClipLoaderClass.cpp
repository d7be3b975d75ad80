#include <cmath>
#include <string>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// What a loader's target names: a clip, nothing (a path or level that holds no clip), or no
// target at all (a value that is neither a clip, a path nor a level).
struct Target {
    bool named = false;
    Clip* clip = nullptr;
};

// A movie clip as itself, a string as a path from _level0, a number as the level it truncates
// to. A path is not made from any other value, so no toString runs.
Target TargetOf(Vm& vm, const Value& target) {
    if (target.IsString()) {
        Clip* clip = vm.ResolveClipPath(vm.Host().Level(0), target.AsString());
        return {true, clip != nullptr && clip->IsMovieClip() ? clip : nullptr};
    }
    if (target.IsNumber()) {
        const double level = std::trunc(target.AsNumber());
        return {true, std::isfinite(level) && level >= 0 && level <= 0x7FFFFFFF
                          ? vm.Host().Level(int(level))
                          : nullptr};
    }
    Clip* clip = vm.ClipOf(target);
    return clip != nullptr && clip->IsMovieClip() ? Target{true, clip} : Target{};
}

// The broadcast of one event about the target clip to the loader's listeners, through the
// loader's own broadcastMessage.
void Broadcast(Vm& vm, int load, const char* event, const Value& target, const Args& more = {}) {
    // The load's own entry only: Object.prototype is the scripts' to change.
    const Property* entry = vm.clipLoads->FindOwn(vm, std::to_string(load));
    if (entry == nullptr || !entry->value.IsObject()) {
        return;
    }
    const Value loader = entry->value;
    Args args;
    args.emplace_back(event);
    args.push_back(target);
    args.insert(args.end(), more.begin(), more.end());
    vm.CallFromHost(loader, "broadcastMessage", std::move(args));
}

void EndLoad(Vm& vm, int load) {
    vm.clipLoads->Delete(vm, std::to_string(load));
}

// Listens to itself: a loader's own onLoadStart and the rest are called like any listener's.
Value Construct(Vm& vm, const Value& self, Args&) {
    if (Object* o = self.ObjectOrNull()) {
        o->Define(vm, "_listeners", Value(vm.NewArray({self})), kDontEnum);
    }
    return Value();
}

// loadClip(url, target): true once the load is under way, false for a URL that is no string or
// a target that is no clip, undefined with an argument short.
Value LoadClip(Vm& vm, const Value& self, Args& args) {
    if (args.size() < 2) {
        return Value();
    }
    const Target target = TargetOf(vm, args[1]);
    if (!args[0].IsString() || !self.IsObject() || !target.named ||
        (target.clip == nullptr && !args[1].IsNumber())) {
        return Value(false);
    }
    const double level = target.clip == nullptr ? std::trunc(args[1].AsNumber()) : 0;
    if (target.clip == nullptr && !(level > 0 && level <= 0x7FFFFFFF)) {
        return Value(true);  // no level a load could make
    }
    const int load = int(vm.clipLoads->nativeNumber) + 1;
    // A level not yet there is made by the load.
    const bool started = target.clip != nullptr
                             ? vm.Host().LoadClip(target.clip, args[0].AsString(), load)
                             : vm.Host().LoadMovieNum(int(level), args[0].AsString(), load);
    if (!started) {
        return Value(false);
    }
    vm.clipLoads->nativeNumber = load;
    vm.clipLoads->Define(vm, std::to_string(load), self);
    return Value(true);
}

Value UnloadClip(Vm& vm, const Value&, Args& args) {
    const Target target = TargetOf(vm, Arg(args, 0));
    if (target.clip == nullptr) {
        return Value(false);
    }
    vm.Host().LoadMovie(target.clip, "");
    return Value(true);
}

// getProgress(target): the bytes of the target's file loaded and in all; both undefined for a
// path or level with no clip, and no object at all for any other value.
Value GetProgress(Vm& vm, const Value&, Args& args) {
    const Target target = TargetOf(vm, Arg(args, 0));
    if (!target.named) {
        return Value();
    }
    Object* progress = vm.NewObject();
    const Value bytes = target.clip != nullptr ? Value(target.clip->BytesTotal()) : Value();
    progress->Set(vm, "bytesLoaded", bytes);
    progress->Set(vm, "bytesTotal", bytes);
    return Value(progress);
}

}  // namespace

// The clip's script object is taken once: a listener may remove the clip itself.
void ClipLoadStarted(Vm& vm, int load, Clip* clip, double bytes) {
    const Value target = Value(vm.ClipObject(clip));
    Broadcast(vm, load, "onLoadStart", target);
    Broadcast(vm, load, "onLoadProgress", target, Args{Value(bytes), Value(bytes)});
    Broadcast(vm, load, "onLoadComplete", target, Args{Value(0)});
}

void ClipLoadInitialised(Vm& vm, int load, Clip* clip) {
    Broadcast(vm, load, "onLoadInit", Value(vm.ClipObject(clip)));
    EndLoad(vm, load);
}

void ClipLoadFailed(Vm& vm, int load, Clip* clip) {
    if (clip != nullptr) {
        Broadcast(vm, load, "onLoadError", Value(vm.ClipObject(clip)),
                  Args{Value("URLNotFound"), Value(0)});
    }
    EndLoad(vm, load);
}

void InstallMovieClipLoader(Vm& vm) {
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, Construct);
    Object* broadcaster = vm.global->Get(vm, "AsBroadcaster").ObjectOrNull();
    for (const char* name : {"addListener", "removeListener", "broadcastMessage"}) {
        proto->Define(vm, name, broadcaster != nullptr ? broadcaster->Get(vm, name) : Value(),
                      kDontEnum);
    }
    vm.Method(proto, "loadClip", LoadClip, 2);
    vm.Method(proto, "unloadClip", UnloadClip, 1);
    vm.Method(proto, "getProgress", GetProgress, 1);
    vm.global->Define(vm, "MovieClipLoader", Value(ctor), kDontEnum);
    vm.clipLoads = vm.NewObject();
}

}  // namespace script
