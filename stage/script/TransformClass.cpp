// flash.geom.Transform and MovieClip's transform: a clip's matrix and colour transform, its own
// and as its parents concatenate them, and its box on the stage.
#include <cmath>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// A Transform: the clip it reads and changes, by its script object.
class TransformObject : public Object {
public:
    using Object::Object;
    // Marking the script object keeps it through a collection for as long as script holds the
    // Transform, even when nothing else refers to the clip's object.
    void TraceCells(Heap& heap) override {
        Object::TraceCells(heap);
        heap.Mark(clip);
    }
    Object* clip = nullptr;
};

// The clip is looked up through its script object on each use instead of being held directly. Once
// ClipGone has cleared that object's clip, this gives null, so the getters answer undefined and
// the setters do nothing.
Clip* TargetOf(Vm& vm, const Value& self) {
    const auto* t = dynamic_cast<TransformObject*>(self.ObjectOrNull());
    return t != nullptr && t->clip != nullptr ? vm.ClipOf(Value(t->clip)) : nullptr;
}

// The class is read from the package by name at each use, so its constructor is not held anywhere
// in this code.
Value Geom(Vm& vm, const char* name) {
    return Package(vm, "geom")->Get(vm, name);
}

Value NewGeom(Vm& vm, const char* name, Args args) {
    return vm.Construct(Geom(vm, name), args);
}

Value MatrixValue(Vm& vm, const ClipMatrix& m) {
    return NewGeom(vm, "Matrix",
                   {Value(m.a), Value(m.b), Value(m.c), Value(m.d), Value(m.tx), Value(m.ty)});
}

// The arguments go in constructor order, multipliers first and then offsets. A stored multiplier
// of 256 is handed to script as 1.0 and 128 as 0.5, while offsets pass unscaled.
Value ColorsValue(Vm& vm, const ClipColors& c) {
    Args args;
    for (const std::int32_t mul : c.mul) {
        args.push_back(Value(mul / 256.0));
    }
    for (const std::int32_t add : c.add) {
        args.push_back(Value(double(add)));
    }
    return NewGeom(vm, "ColorTransform", std::move(args));
}

// A property that gives NaN or an infinity counts as 0. This also keeps such values away from the
// integer cast in Short, which has no defined result for them.
double Number(Vm& vm, Object* o, const char* name) {
    const double n = ToNumber(vm, o->Get(vm, name));
    return std::isfinite(n) ? n : 0;
}

// Flash keeps colour transforms in 16 bits: multipliers in 1/256, offsets in levels.
std::int32_t Short(double v) {
    // Rounds down and then keeps the low 16 bits as a signed number, so values wrap instead of
    // clamping: -0.5 becomes -1, and a multiplier of 128.0, scaled to 32768, becomes -32768.
    return std::int32_t(std::int16_t(std::uint16_t(std::int64_t(std::floor(v)) & 0xFFFF)));
}

// Walks from the clip up to and including its root, applying each parent's matrix on the outside
// of the result so far. With tx 10 in the clip and a parent with a = 2, c = 0 and tx = 5, the
// result has tx 2 * 10 + 5 = 25.
ClipMatrix Concatenated(Clip* clip) {
    ClipMatrix m = clip->Matrix();
    for (Clip* p = clip->Parent(); p != nullptr; p = p->Parent()) {
        const ClipMatrix o = p->Matrix();
        m = {o.a * m.a + o.c * m.b, o.b * m.a + o.d * m.b,          o.a * m.c + o.c * m.d,
             o.b * m.c + o.d * m.d, o.a * m.tx + o.c * m.ty + o.tx, o.b * m.tx + o.d * m.ty + o.ty};
    }
    return m;
}

// Every level is rounded down and wrapped before the next one is applied, so the result can differ
// from one product rounded at the end. A clip with multiplier 128 and offset 10 under a parent
// with 128 and 20 gives multiplier 64 and offset 5 + 20 = 25.
ClipColors ConcatenatedColors(Clip* clip) {
    ClipColors c = clip->Colors();
    for (Clip* p = clip->Parent(); p != nullptr; p = p->Parent()) {
        const ClipColors o = p->Colors();
        for (std::size_t i = 0; i < 4; ++i) {
            c.add[i] = Short(std::floor(o.mul[i] * double(c.add[i]) / 256) + o.add[i]);
            c.mul[i] = Short(std::floor(o.mul[i] * double(c.mul[i]) / 256));
        }
    }
    return c;
}

Value GetMatrix(Vm& vm, const Value& self, Args&) {
    Clip* clip = TargetOf(vm, self);
    return clip != nullptr ? MatrixValue(vm, clip->Matrix()) : Value();
}

// Anything but an instance of the geom package's Matrix leaves the clip as it was, without an
// error. The clip gets all six numbers in one call, after they have been read.
Value SetMatrix(Vm& vm, const Value& self, Args& args) {
    Clip* clip = TargetOf(vm, self);
    Object* m = Arg(args, 0).ObjectOrNull();
    if (clip != nullptr && m != nullptr && IsInstance(vm, Arg(args, 0), Geom(vm, "Matrix"))) {
        clip->SetMatrix({Number(vm, m, "a"), Number(vm, m, "b"), Number(vm, m, "c"),
                         Number(vm, m, "d"), Number(vm, m, "tx"), Number(vm, m, "ty")});
    }
    return Value();
}

Value GetColors(Vm& vm, const Value& self, Args&) {
    Clip* clip = TargetOf(vm, self);
    return clip != nullptr ? ColorsValue(vm, clip->Colors()) : Value();
}

// Multipliers lose what does not fit in 1/256: 0.3 becomes 76.8, is stored as 76 and reads back as
// 0.296875. A multiplier that is no finite number becomes 0, not 1.
Value SetColors(Vm& vm, const Value& self, Args& args) {
    constexpr const char* kMultipliers[] = {"redMultiplier", "greenMultiplier", "blueMultiplier",
                                            "alphaMultiplier"};
    constexpr const char* kOffsets[] = {"redOffset", "greenOffset", "blueOffset", "alphaOffset"};
    Clip* clip = TargetOf(vm, self);
    Object* c = Arg(args, 0).ObjectOrNull();
    if (clip == nullptr || c == nullptr ||
        !IsInstance(vm, Arg(args, 0), Geom(vm, "ColorTransform"))) {
        return Value();
    }
    ClipColors colors;
    for (std::size_t i = 0; i < 4; ++i) {
        colors.mul[i] = Short(Number(vm, c, kMultipliers[i]) * 256);
        colors.add[i] = Short(Number(vm, c, kOffsets[i]));
    }
    clip->SetColors(colors);
    return Value();
}

Value GetConcatenatedMatrix(Vm& vm, const Value& self, Args&) {
    Clip* clip = TargetOf(vm, self);
    return clip != nullptr ? MatrixValue(vm, Concatenated(clip)) : Value();
}

Value GetConcatenatedColors(Vm& vm, const Value& self, Args&) {
    Clip* clip = TargetOf(vm, self);
    return clip != nullptr ? ColorsValue(vm, ConcatenatedColors(clip)) : Value();
}

// The clip's box on the stage, in whole pixels.
Value GetPixelBounds(Vm& vm, const Value& self, Args&) {
    Clip* clip = TargetOf(vm, self);
    if (clip == nullptr) {
        return Value();
    }
    Clip* root = clip;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    // The bounds are asked for in the root's own space, so the root's matrix still has to be
    // applied to reach the stage.
    ClipRect r = clip->Bounds(root);
    const ClipMatrix m = root->Matrix();
    const double xs[] = {r.xMin, r.xMax};
    const double ys[] = {r.yMin, r.yMax};
    // Starting from the infinities lets the first corner set all four limits. All four corners are
    // needed, because under rotation or skew any of them can be the outermost.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const double x : xs) {
        for (const double y : ys) {
            const double gx = m.a * x + m.c * y + m.tx;
            const double gy = m.b * x + m.d * y + m.ty;
            x0 = std::min(x0, gx);
            x1 = std::max(x1, gx);
            y0 = std::min(y0, gy);
            y1 = std::max(y1, gy);
        }
    }
    // The box is rounded outwards, so it covers each pixel it touches: x from 1.2 to 3.5 gives x =
    // 1 and width 4 - 1 = 3.
    return NewGeom(vm, "Rectangle",
                   {Value(std::floor(x0)), Value(std::floor(y0)),
                    Value(std::ceil(x1) - std::floor(x0)), Value(std::ceil(y1) - std::floor(y0))});
}

// Each call makes a new object, so reading a clip's transform twice gives two Transforms that work
// on the same clip.
Value MakeTransform(Vm& vm, Clip* clip) {
    Object* proto = Geom(vm, "Transform").ObjectOrNull()->Get(vm, "prototype").ObjectOrNull();
    auto* t = vm.heap.Make<TransformObject>(proto);
    t->clip = vm.ClipObject(clip);
    return Value(t);
}

// new Transform(clip): without a clip there is no Transform.
Value Construct(Vm& vm, const Value&, Args& args) {
    Clip* clip = vm.ClipOf(Arg(args, 0));
    return clip != nullptr ? MakeTransform(vm, clip) : Value();
}

// This is what Transform does when called without new; building the object is left to Construct.
Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

// Here self is the clip itself, not a Transform, so it goes straight to ClipOf.
Value GetClipTransform(Vm& vm, const Value& self, Args&) {
    Clip* clip = vm.ClipOf(self);
    return clip != nullptr ? MakeTransform(vm, clip) : Value();
}

// Another clip's Transform gives this clip its matrix and colour transform.
Value SetClipTransform(Vm& vm, const Value& self, Args& args) {
    Clip* clip = vm.ClipOf(self);
    Clip* from = TargetOf(vm, Arg(args, 0));
    if (clip != nullptr && from != nullptr) {
        // The values are copied once. The two clips are not linked, and later changes to the other
        // one do not reach this one.
        clip->SetMatrix(from->Matrix());
        clip->SetColors(from->Colors());
    }
    return Value();
}

}  // namespace

// Runs once for each set of globals. Accessors given no setter function are the ones computed from
// the clip and its parents.
void InstallTransform(Vm& vm) {
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, Nothing, Construct);
    Package(vm, "geom")->Define(vm, "Transform", Value(ctor), kDontEnum);
    const auto accessor = [&](const char* name, NativeCode get, NativeCode set) {
        proto->DefineAccessor(vm, name, vm.NewFunction(get),
                              set != nullptr ? vm.NewFunction(set) : nullptr, kDontEnum);
    };
    accessor("matrix", GetMatrix, SetMatrix);
    accessor("colorTransform", GetColors, SetColors);
    accessor("concatenatedMatrix", GetConcatenatedMatrix, nullptr);
    accessor("concatenatedColorTransform", GetConcatenatedColors, nullptr);
    accessor("pixelBounds", GetPixelBounds, nullptr);
    // The class is defined for every version, but clips get their transform property only from SWF
    // 8 on.
    if (vm.Version() >= 8) {
        vm.movieClipProto->DefineAccessor(vm, "transform", vm.NewFunction(GetClipTransform),
                                          vm.NewFunction(SetClipTransform), kDontEnum);
    }
}

}  // namespace script
