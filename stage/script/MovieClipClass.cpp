/*
 * Gives scripts the movie clip class and the smaller text field and button classes. The native
 * functions turn `this` into a Clip, read their arguments with the script conversions, hand the
 * work to the clip or the host and wrap the outcome as a script value. Where `this` is no clip
 * they do nothing, and the script gets undefined or a fixed answer such as false or -1.
 * InstallMovieClip hangs them on prototypes kept in the VM, some functions on more than one. State
 * carried from one call to the next is vm.emptyBoundsRoundUp, which getBounds raises and later
 * calls read.
 */
#include <algorithm>
#include <cmath>

#include "stage/script/Classes.h"
#include "stage/script/ClipObject.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// Null when `this` is no clip. A script can call these functions on any object, so callers test
// the result before using it.
Clip* Self(Vm& vm, const Value& self) {
    return vm.ClipOf(self);
}

// A null clip becomes undefined, so a failed attach or an empty depth reaches the script as
// undefined rather than null.
Value ClipValue(Vm& vm, Clip* clip) {
    return clip != nullptr ? Value(vm.ClipObject(clip)) : Value();
}

// Shared body of gotoAndPlay and gotoAndStop. A string is tried as a number first and as a label
// only if it is not a finite one: "5" goes to a frame, "0" does nothing at all, and "intro" is
// looked up as a label. Any other value is converted to a number, and NaN or an infinity leaves
// the clip untouched.
void Goto(Vm& vm, const Value& self, Args& args, bool play) {
    Clip* clip = Self(vm, self);
    if (clip == nullptr || args.empty()) {
        return;
    }
    // The frame is the last argument, so in gotoAndPlay("Scene 1", 5) the 5 counts and the scene
    // name is passed over.
    const Value& frame = args.back();
    if (frame.IsString()) {
        const double n = StringToNumber(frame.AsString(), vm.Version());
        if (std::isfinite(n)) {
            if (n >= 1) {
                clip->GotoFrame(FrameIndex(n), play);
            }
        } else if (!clip->GotoLabel(frame.AsString(), play)) {
            // When GotoLabel reports failure, the play or stop half of the request still takes
            // effect.
            clip->SetPlaying(play);
        }
        return;
    }
    const double n = ToNumber(vm, frame);
    if (std::isfinite(n)) {
        clip->GotoFrame(FrameIndex(n), play);
    }
}

Value GotoAndPlay(Vm& vm, const Value& self, Args& args) {
    Goto(vm, self, args, true);
    return Value();
}

Value GotoAndStop(Vm& vm, const Value& self, Args& args) {
    Goto(vm, self, args, false);
    return Value();
}

Value PlayMethod(Vm& vm, const Value& self, Args&) {
    if (Clip* c = Self(vm, self)) {
        c->SetPlaying(true);
    }
    return Value();
}

Value StopMethod(Vm& vm, const Value& self, Args&) {
    if (Clip* c = Self(vm, self)) {
        c->SetPlaying(false);
    }
    return Value();
}

Value NextFrame(Vm& vm, const Value& self, Args&) {
    if (Clip* c = Self(vm, self)) {
        // The clip is left stopped, as play is false. There is no test for the last frame here, so
        // the clip may be handed an index past its end.
        c->GotoFrame(c->CurrentFrame() + 1, false);
    }
    return Value();
}

Value PrevFrame(Vm& vm, const Value& self, Args&) {
    // Frames count from 0 here, so frame 0 has none before it. The whole call is then skipped, and
    // a clip playing on its first frame is not stopped by prevFrame.
    if (Clip* c = Self(vm, self); c != nullptr && c->CurrentFrame() > 0) {
        c->GotoFrame(c->CurrentFrame() - 1, false);
    }
    return Value();
}

// Copies the properties of an init object onto a new clip.
void ApplyInit(Vm& vm, Clip* clip, const Value& init) {
    Object* from = init.ObjectOrNull();
    if (clip == nullptr || from == nullptr) {
        return;
    }
    Object* to = vm.ClipObject(clip);
    // Get and Set are used instead of a raw copy of the properties: a getter on the init object is
    // run and its result stored, and a setter or watcher on the clip's object gets its turn as
    // with any script assignment.
    for (const std::string& key : EnumerationKeys(vm, from)) {
        to->Set(vm, key, from->Get(vm, key));
    }
}

int DepthArg(Vm& vm, const Value& v) {
    // The clamp comes before the cast because converting a double outside int's range is undefined
    // in C++. So 3000000000 becomes 2147483647 and 3.7 becomes 3, while NaN and both infinities
    // become 0 rather than the nearest limit.
    const double d = ToNumber(vm, v);
    return std::isfinite(d) ? int(std::clamp(d, -2147483648.0, 2147483647.0)) : 0;
}

Value AttachMovie(Vm& vm, const Value& self, Args& args) {
    Clip* clip = Self(vm, self);
    if (clip == nullptr || args.size() < 3) {
        return Value();
    }
    Clip* made = clip->Attach(ToString(vm, args[0]), ToString(vm, args[1]), DepthArg(vm, args[2]));
    // The order matters: the init properties must be on the clip before ConstructClip runs.
    // ApplyInit itself passes over a null clip and a missing or non-object init argument, so
    // neither needs a test here.
    ApplyInit(vm, made, Arg(args, 3));
    if (made != nullptr) {
        vm.ConstructClip(made);  // at once, seeing the init object
    }
    return ClipValue(vm, made);
}

Value Duplicate(Vm& vm, const Value& self, Args& args) {
    Clip* clip = Self(vm, self);
    if (clip == nullptr || args.size() < 2) {
        return Value();
    }
    // Takes one argument fewer than attachMovie, since the clip itself is what gets copied. The
    // init object is therefore the third argument, and it is optional.
    Clip* made = clip->Duplicate(ToString(vm, args[0]), DepthArg(vm, args[1]));
    ApplyInit(vm, made, Arg(args, 2));
    return ClipValue(vm, made);
}

Value CreateEmpty(Vm& vm, const Value& self, Args& args) {
    Clip* clip = Self(vm, self);
    if (clip == nullptr || args.size() < 2) {
        return Value();
    }
    Clip* made = clip->CreateEmpty(ToString(vm, args[0]), DepthArg(vm, args[1]));
    if (made != nullptr) {
        // The new clip's onConstruct runs at once; what it throws ends only the handler.
        Object* object = vm.ClipObject(made);
        // Catching here lets the script that called createEmptyMovieClip go on and receive its
        // clip; otherwise the exception would unwind through that script too.
        try {
            Args none;
            vm.Call(object->Get(vm, "onConstruct"), Value(object), none);
        } catch (const ScriptThrow& thrown) {
            vm.Host().Trace("Warning: Uncaught exception, " + ToString(vm, thrown.value));
        }
    }
    return ClipValue(vm, made);
}

Value CreateTextField(Vm& vm, const Value& self, Args& args) {
    Clip* clip = Self(vm, self);
    if (clip == nullptr || args.size() < 6) {
        return Value();
    }
    // Scripts give x, y, width and height, but the box holds two corners: 10, 20, 100, 50 becomes
    // 10, 20, 110, 70.
    const ClipRect box{ToNumber(vm, args[2]), ToNumber(vm, args[3]),
                       ToNumber(vm, args[2]) + ToNumber(vm, args[4]),
                       ToNumber(vm, args[3]) + ToNumber(vm, args[5])};
    Clip* made = clip->CreateText(ToString(vm, args[0]), DepthArg(vm, args[1]), box);
    // The field is created for every version; only code of version 8 or later gets it back as the
    // result.
    return vm.Version() >= 8 ? ClipValue(vm, made) : Value();
}

Value RemoveClip(Vm& vm, const Value& self, Args&) {
    if (Clip* c = Self(vm, self)) {
        c->Remove();
    }
    return Value();
}

Value SwapDepths(Vm& vm, const Value& self, Args& args) {
    Clip* clip = Self(vm, self);
    if (clip == nullptr || args.empty()) {
        return Value();
    }
    // The argument is tried as a clip before it is tried as a number. Two clips trade depths only
    // under the same parent, since a depth has meaning only among siblings; with different parents
    // nothing happens, and there is no fallback to the number branch.
    if (Clip* other = vm.ClipOf(args[0])) {
        if (other->Parent() == clip->Parent()) {
            clip->SwapDepths(other->Depth());
        }
    } else {
        const double d = ToNumber(vm, args[0]);
        // NaN, as from a word that is no number, leaves the clip at its depth.
        if (std::isfinite(d)) {
            clip->SwapDepths(int(d));
        }
    }
    return Value();
}

// Shared by the movie clip, text field and button prototypes.
Value GetDepth(Vm& vm, const Value& self, Args&) {
    Clip* c = Self(vm, self);
    return c != nullptr ? Value(double(c->Depth())) : Value();
}

// -1 for no clip and for a loaded picture's, which is no SWF.
Value SwfVersion(Vm& vm, const Value& self, Args&) {
    Clip* c = Self(vm, self);
    return Value(c != nullptr && c->Version() > 0 ? double(c->Version()) : -1.0);
}

Value NextHighestDepth(Vm& vm, const Value& self, Args&) {
    Clip* c = Self(vm, self);
    return c != nullptr ? Value(double(c->NextHighestDepth())) : Value();
}

Value InstanceAtDepth(Vm& vm, const Value& self, Args& args) {
    Clip* c = Self(vm, self);
    // With no argument DepthArg yields 0, so the clip at depth 0 is looked up.
    return c != nullptr ? ClipValue(vm, c->AtDepth(DepthArg(vm, Arg(args, 0)))) : Value();
}

Value GetBounds(Vm& vm, const Value& self, Args& args) {
    Clip* c = Self(vm, self);
    if (c == nullptr) {
        return Value();
    }
    // Without an argument the bounds are in the clip's own space. An argument that is no clip
    // gives undefined; it does not fall back to the clip's own space.
    Clip* space = args.empty() ? c : vm.ClipOf(args[0]);
    if (space == nullptr) {
        return Value();
    }
    ClipRect r = c->Bounds(space);
    // A clip with nothing in it has bounds at 0x7FFFFFF twips on every side. Taken into
    // another clip's space they become 0x8000000 for SWF 8 code, and for everyone once SWF 8
    // code has asked for any bounds; in the clip's own space they stay as they are.
    constexpr double kNoBounds = 0x7FFFFFF / 20.0;
    const bool roundUp = space != c && (vm.emptyBoundsRoundUp || vm.Version() >= 8);
    // The flag goes up on any call from version 8 code, even for a clip with content or in its own
    // space, and nothing here lowers it. It lives in the VM, so it changes the answers given to
    // older code from then on.
    if (vm.Version() >= 8) {
        vm.emptyBoundsRoundUp = true;
    }
    if (roundUp && r.xMin == kNoBounds && r.yMin == kNoBounds && r.xMax == kNoBounds &&
        r.yMax == kNoBounds) {
        r = ClipRect{0x8000000 / 20.0, 0x8000000 / 20.0, 0x8000000 / 20.0, 0x8000000 / 20.0};
    }
    Object* o = vm.NewObject();
    // The order of these four is visible to scripts: for-in lists the newest property first, so it
    // meets yMax, yMin, xMax, xMin.
    o->Set(vm, "xMin", Value(r.xMin));
    o->Set(vm, "xMax", Value(r.xMax));
    o->Set(vm, "yMin", Value(r.yMin));
    o->Set(vm, "yMax", Value(r.yMax));
    return Value(o);
}

// Changes the script's point object in place and returns undefined. Without a clip or a point
// object, nothing is touched.
Value PointConvert(Vm& vm, const Value& self, Args& args, bool toGlobal) {
    Clip* c = Self(vm, self);
    Object* point = Arg(args, 0).ObjectOrNull();
    if (c == nullptr || point == nullptr) {
        return Value();
    }
    // Both coordinates are read before either is written back, because the conversion needs the
    // old pair: with rotation the new x depends on the old y.
    double x = ToNumber(vm, point->Get(vm, "x"));
    double y = ToNumber(vm, point->Get(vm, "y"));
    if (toGlobal) {
        c->LocalToGlobal(x, y);
    } else {
        c->GlobalToLocal(x, y);
    }
    point->Set(vm, "x", Value(x));
    point->Set(vm, "y", Value(y));
    return Value();
}

Value LocalToGlobal(Vm& vm, const Value& self, Args& args) {
    return PointConvert(vm, self, args, true);
}

Value GlobalToLocal(Vm& vm, const Value& self, Args& args) {
    return PointConvert(vm, self, args, false);
}

// Two forms chosen by argument count: two or more mean a point, with an optional flag that is
// false when missing; one means another clip, tested by bounding boxes.
Value HitTest(Vm& vm, const Value& self, Args& args) {
    Clip* c = Self(vm, self);
    if (c == nullptr || args.empty()) {
        return Value(false);
    }
    if (args.size() >= 2) {
        return Value(c->HitTestPoint(ToNumber(vm, args[0]), ToNumber(vm, args[1]),
                                     ToBoolean(vm, Arg(args, 2))));
    }
    Clip* other = vm.ClipOf(args[0]);
    if (other == nullptr) {
        return Value(false);
    }
    // Boxes can only be compared in one space, so both are taken in that of the topmost ancestor
    // of this clip. The tests below are inclusive: boxes spanning 0 to 10 and 10 to 20 touch and
    // count as a hit.
    Clip* root = c;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    const ClipRect a = c->Bounds(root);
    const ClipRect b = other->Bounds(root);
    return Value(a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax);
}

// The position plus one is the mode's number: "normal" is 1, "multiply" 3, "hardlight" 14. The
// order must not change, and the limit 14 in the getter and the setter must follow the table's
// length.
constexpr const char* kBlendModes[] = {"normal", "layer",      "multiply", "screen",   "lighten",
                                       "darken", "difference", "add",      "subtract", "invert",
                                       "alpha",  "erase",      "overlay",  "hardlight"};

Value GetBlendMode(Vm& vm, const Value& self, Args&) {
    Clip* c = Self(vm, self);
    if (c == nullptr) {
        return Value();
    }
    const int mode = c->BlendMode();
    // A stored mode outside 1 to 14, such as 0, reads as "normal" and keeps the index inside the
    // table.
    return Value(kBlendModes[mode >= 1 && mode <= 14 ? mode - 1 : 0]);
}

// A name sets its mode exactly; a number its mode by its low byte (0 is normal); null and
// undefined set normal; anything else leaves the mode as it was.
Value SetBlendMode(Vm& vm, const Value& self, Args& args) {
    Clip* c = Self(vm, self);
    const Value& v = Arg(args, 0);
    if (c == nullptr) {
        return Value();
    }
    // Here 0 means that the argument names no mode, and the clip is then left alone.
    int mode = 0;
    if (v.IsNullish()) {
        mode = 1;
    } else if (v.IsNumber()) {
        // For example 258 has the low byte 2 and sets "layer", 256 has 0 and sets "normal", while
        // 15 and -1 (low byte 255) change nothing.
        const int n = ToInt32(v.AsNumber()) & 0xff;
        mode = n == 0 ? 1 : n <= 14 ? n : 0;
    } else if (v.IsString()) {
        // The match is exact, capitals included, so "Multiply" is not found.
        const auto* it = std::find(std::begin(kBlendModes), std::end(kBlendModes), v.AsString());
        mode = it != std::end(kBlendModes) ? int(it - std::begin(kBlendModes)) + 1 : 0;
    }
    if (mode != 0) {
        c->SetBlendMode(mode);
    }
    return Value();
}

Value GetCacheAsBitmap(Vm& vm, const Value& self, Args&) {
    Clip* c = Self(vm, self);
    return c != nullptr ? Value(c->CacheAsBitmap()) : Value();
}

Value SetCacheAsBitmap(Vm& vm, const Value& self, Args& args) {
    if (Clip* c = Self(vm, self)) {
        c->SetCacheAsBitmap(ToBoolean(vm, Arg(args, 0)));
    }
    return Value();
}

Value GetOpaqueBackground(Vm& vm, const Value& self, Args&) {
    Clip* c = Self(vm, self);
    if (c == nullptr) {
        return Value();
    }
    // Null means a clip with no background colour; undefined is kept for `this` being no clip.
    const std::optional<std::uint32_t> color = c->OpaqueBackground();
    return color ? Value(double(*color)) : Value::Null();
}

// A colour number sets the background; null, undefined and what is no number take it away.
Value SetOpaqueBackground(Vm& vm, const Value& self, Args& args) {
    if (Clip* c = Self(vm, self)) {
        // NaN serves as the mark for "no colour", whether it comes from a nullish argument or a
        // failed conversion. Only the low 24 bits of a number are kept, so 0xFF336699 is stored as
        // 0x336699.
        const double n = Arg(args, 0).IsNullish() ? std::nan("") : ToNumber(vm, Arg(args, 0));
        c->SetOpaqueBackground(std::isnan(n) ? std::nullopt
                                             : std::optional(ToUint32(n) & 0xFFFFFF));
    }
    return Value();
}

// Installed as both getBytesLoaded and getBytesTotal, so a script comparing the two finds them
// equal at once.
Value BytesTotal(Vm& vm, const Value& self, Args&) {
    Clip* c = Self(vm, self);
    return c != nullptr ? Value(c->BytesTotal()) : Value();
}

Value LoadMovie(Vm& vm, const Value& self, Args& args) {
    if (Clip* c = Self(vm, self); c != nullptr && !args.empty()) {
        vm.Host().LoadMovie(c, ToString(vm, args[0]));
    }
    return Value();
}

Value UnloadMovie(Vm& vm, const Value& self, Args&) {
    if (Clip* c = Self(vm, self)) {
        vm.Host().LoadMovie(c, "");
    }
    return Value();
}

// Used as a constructor with no work of its own and as the body of methods that exist but have no
// effect.
Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

}  // namespace

// Creates the three prototypes, stores them in the VM and defines their classes on the global
// object.
void InstallMovieClip(Vm& vm) {
    vm.movieClipProto = vm.NewObject();
    Object* proto = vm.movieClipProto;
    Object* ctor = vm.NewClass(proto, Nothing);
    vm.Method(proto, "gotoAndPlay", GotoAndPlay);
    vm.Method(proto, "gotoAndStop", GotoAndStop);
    vm.Method(proto, "play", PlayMethod);
    vm.Method(proto, "stop", StopMethod);
    vm.Method(proto, "nextFrame", NextFrame);
    vm.Method(proto, "prevFrame", PrevFrame);
    vm.Method(proto, "attachMovie", AttachMovie);
    vm.Method(proto, "duplicateMovieClip", Duplicate);
    vm.Method(proto, "createEmptyMovieClip", CreateEmpty);
    vm.Method(proto, "createTextField", CreateTextField);
    vm.Method(proto, "removeMovieClip", RemoveClip);
    vm.Method(proto, "swapDepths", SwapDepths);
    vm.Method(proto, "getDepth", GetDepth, 0, kDontEnum | kFromSwf6);
    vm.Method(proto, "getNextHighestDepth", NextHighestDepth);
    vm.Method(proto, "getSWFVersion", SwfVersion);
    vm.Method(proto, "getInstanceAtDepth", InstanceAtDepth);
    vm.Method(proto, "getBounds", GetBounds);
    vm.Method(proto, "getRect", GetBounds);
    vm.Method(proto, "localToGlobal", LocalToGlobal);
    vm.Method(proto, "globalToLocal", GlobalToLocal);
    vm.Method(proto, "hitTest", HitTest);
    vm.Method(proto, "getBytesLoaded", BytesTotal);
    vm.Method(proto, "getBytesTotal", BytesTotal);
    vm.Method(proto, "loadMovie", LoadMovie);
    vm.Method(proto, "unloadMovie", UnloadMovie);
    proto->DefineAccessor(vm, "blendMode", vm.NewFunction(GetBlendMode),
                          vm.NewFunction(SetBlendMode), kDontEnum);
    // The version is read once, at installation, so it is the movie running then that decides
    // whether these two properties exist. blendMode above is defined for every version.
    if (vm.Version() >= 8) {
        proto->DefineAccessor(vm, "cacheAsBitmap", vm.NewFunction(GetCacheAsBitmap),
                              vm.NewFunction(SetCacheAsBitmap), kDontEnum);
        proto->DefineAccessor(vm, "opaqueBackground", vm.NewFunction(GetOpaqueBackground),
                              vm.NewFunction(SetOpaqueBackground), kDontEnum);
    }
    // These names are defined so that a script finds a function under them; calling one returns
    // undefined and changes nothing.
    for (const char* name : {"startDrag", "stopDrag", "getURL", "setMask", "loadVariables"}) {
        vm.Method(proto, name, Nothing);
    }
    InstallDrawingMethods(vm, proto);
    vm.global->Define(vm, "MovieClip", Value(ctor), kDontEnum);

    // Text fields and buttons reuse the movie clip functions, which work on whatever clip
    // vm.ClipOf finds for `this`.
    vm.textFieldProto = vm.NewObject();
    Object* textCtor = vm.NewClass(vm.textFieldProto, Nothing);
    vm.Method(vm.textFieldProto, "removeTextField", RemoveClip);
    vm.Method(vm.textFieldProto, "swapDepths", SwapDepths);
    vm.Method(vm.textFieldProto, "getDepth", GetDepth);
    vm.global->Define(vm, "TextField", Value(textCtor), kDontEnum);

    vm.buttonProto = vm.NewObject();
    Object* buttonCtor = vm.NewClass(vm.buttonProto, Nothing);
    vm.Method(vm.buttonProto, "getDepth", GetDepth);
    vm.global->Define(vm, "Button", Value(buttonCtor), kDontEnum);
}

}  // namespace script
