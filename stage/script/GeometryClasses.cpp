/*
 * Gives scripts the Matrix, Point, Rectangle and ColorTransform classes of flash.geom. Instances
 * keep their state in ordinary script properties, which a script can change or replace with any
 * value, so methods read the fields afresh on each call. Matrix operations copy the six fields
 * into an array, compute there and write the result back to `self`. A point (x, y) maps to (a*x +
 * c*y + tx, b*x + d*y + ty).
 */
#include <algorithm>
#include <cmath>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// This order fixes the array indices used below: m[0] to m[3] are a, b, c, d, and m[4], m[5] are
// the offsets tx, ty.
constexpr const char* kMatrixFields[] = {"a", "b", "c", "d", "tx", "ty"};

// Looks the prototype up through script-visible properties on each call, so replacing
// flash.geom.Point in a script changes what later results inherit from. A missing step gives null,
// and the new object then has no prototype.
Object* ClassProto(Vm& vm, const char* name) {
    Object* flash = vm.global->Get(vm, "flash").ObjectOrNull();
    Object* geom = flash != nullptr ? flash->Get(vm, "geom").ObjectOrNull() : nullptr;
    Object* ctor = geom != nullptr ? geom->Get(vm, name).ObjectOrNull() : nullptr;
    return ctor != nullptr ? ctor->Get(vm, "prototype").ObjectOrNull() : nullptr;
}

// NaN for a non-object carries through the arithmetic, so adding a missing point gives NaN
// coordinates rather than an error.
double Field(Vm& vm, const Value& self, const char* name) {
    Object* o = self.ObjectOrNull();
    return o != nullptr ? ToNumber(vm, o->Get(vm, name)) : std::nan("");
}

// new Matrix(a, b, c, d, tx, ty): with no arguments the identity; otherwise each field takes
// its argument, undefined past the last given.
Value MatrixInit(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr) {
        return Value();
    }
    for (std::size_t i = 0; i < 6; ++i) {
        // Indices 0 and 3 are a and d, the diagonal that is 1 in the identity.
        if (args.empty()) {
            o->Set(vm, kMatrixFields[i], Value(i == 0 || i == 3 ? 1.0 : 0.0));
        } else {
            o->Set(vm, kMatrixFields[i], Arg(args, i));
        }
    }
    return Value();
}

void SetMatrix(Vm& vm, const Value& self, const double (&m)[6]) {
    if (Object* o = self.ObjectOrNull()) {
        for (std::size_t i = 0; i < 6; ++i) {
            o->Set(vm, kMatrixFields[i], Value(m[i]));
        }
    }
}

// Converts all six fields to numbers before the caller writes any, so a later SetMatrix leaves
// numbers even where a field held a string or undefined.
void ReadMatrix(Vm& vm, const Value& v, double (&m)[6]) {
    for (std::size_t i = 0; i < 6; ++i) {
        m[i] = Field(vm, v, kMatrixFields[i]);
    }
}

// "(label=value, ...)" for fields read from `self`, each labelled by its name unless `labels`
// gives others; undefined fields spell "undefined".
Value FieldsText(Vm& vm, const Value& self, const char* const* fields, std::size_t count,
                 const char* const* labels = nullptr) {
    // toString on something that is no object gives undefined, not text.
    Object* o = self.ObjectOrNull();
    if (o == nullptr) {
        return Value();
    }
    std::string s = "(";
    for (std::size_t i = 0; i < count; ++i) {
        const Value v = o->Get(vm, fields[i]);
        s += std::string(i > 0 ? ", " : "") + (labels != nullptr ? labels[i] : fields[i]) + "=" +
             (v.IsUndefined() ? std::string("undefined") : ToString(vm, v));
    }
    return Value(s + ")");
}

Value MatrixToString(Vm& vm, const Value& self, Args&) {
    return FieldsText(vm, self, kMatrixFields, 6);
}

Value Identity(Vm& vm, const Value& self, Args&) {
    SetMatrix(vm, self, {1, 0, 0, 1, 0, 0});
    return Value();
}

Value Clone(Vm& vm, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr) {
        return Value();
    }
    Object* copy = vm.heap.Make<Object>(ClassProto(vm, "Matrix"));
    // Values are copied as they are, without number conversion, so an undefined or string field
    // stays so in the copy.
    for (const char* f : kMatrixFields) {
        copy->Set(vm, f, o->Get(vm, f));
    }
    return Value(copy);
}

// Makes m the transform that applies m first and n second, so the order matters: a move by 10
// followed by a scale of 2 gives tx = 10 * 2 = 20, while the reverse keeps 10.
void Concat(double (&m)[6], const double (&n)[6]) {
    // Each entry needs the old values of m, so the product is built aside and copied over at the
    // end.
    const double r[6] = {m[0] * n[0] + m[1] * n[2],        m[0] * n[1] + m[1] * n[3],
                         m[2] * n[0] + m[3] * n[2],        m[2] * n[1] + m[3] * n[3],
                         m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
    std::copy(r, r + 6, m);
}

Value ConcatMethod(Vm& vm, const Value& self, Args& args) {
    double m[6];
    double n[6];
    ReadMatrix(vm, self, m);
    ReadMatrix(vm, Arg(args, 0), n);
    Concat(m, n);
    SetMatrix(vm, self, m);
    return Value();
}

// Adding to the offsets equals a Concat with a pure move, since a move applied last leaves a, b, c
// and d as they were.
Value Translate(Vm& vm, const Value& self, Args& args) {
    double m[6];
    ReadMatrix(vm, self, m);
    m[4] += ToNumber(vm, Arg(args, 0));
    m[5] += ToNumber(vm, Arg(args, 1));
    SetMatrix(vm, self, m);
    return Value();
}

// Applied after the existing transform, so the offsets are scaled too: tx = 10 with sx = 2 becomes
// 20.
Value Scale(Vm& vm, const Value& self, Args& args) {
    double m[6];
    ReadMatrix(vm, self, m);
    const double sx = ToNumber(vm, Arg(args, 0));
    const double sy = ToNumber(vm, Arg(args, 1));
    Concat(m, {sx, 0, 0, sy, 0, 0});
    SetMatrix(vm, self, m);
    return Value();
}

// The angle is in radians. From the identity, a quarter turn gives a = 0 and b = 1 (up to
// rounding), taking (1, 0) to (0, 1); offsets turn as well.
Value Rotate(Vm& vm, const Value& self, Args& args) {
    double m[6];
    ReadMatrix(vm, self, m);
    const double r = ToNumber(vm, Arg(args, 0));
    Concat(m, {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0});
    SetMatrix(vm, self, m);
    return Value();
}

Value Invert(Vm& vm, const Value& self, Args&) {
    double m[6];
    ReadMatrix(vm, self, m);
    const double det = m[0] * m[3] - m[1] * m[2];
    // A matrix that flattens the plane has no inverse and becomes the identity. A NaN determinant
    // does not equal 0, so it falls through and yields NaN fields.
    if (det == 0) {
        SetMatrix(vm, self, {1, 0, 0, 1, 0, 0});
        return Value();
    }
    // With a = d = 2, tx = 10 and the rest 0, det is 4, a and d become 0.5 and tx becomes (0 - 2 *
    // 10) / 4 = -5, which takes 12 back to 1.
    SetMatrix(vm, self,
              {m[3] / det, -m[1] / det, -m[2] / det, m[0] / det, (m[2] * m[5] - m[3] * m[4]) / det,
               (m[1] * m[4] - m[0] * m[5]) / det});
    return Value();
}

// Scale by (sx, sy), rotate by r, then move by (tx, ty); an offset not given is 0.
void SetBox(Vm& vm, const Value& self, Args& args, double sx, double sy, double r, double dx,
            double dy) {
    // Both callers take their offsets as the fourth and fifth script arguments, so `args` is
    // passed on whole; dx and dy are added on top.
    const double tx = args.size() > 3 ? ToNumber(vm, args[3]) : 0;
    const double ty = args.size() > 4 ? ToNumber(vm, args[4]) : 0;
    SetMatrix(vm, self,
              {sx * std::cos(r), sx * std::sin(r), -sy * std::sin(r), sy * std::cos(r), tx + dx,
               ty + dy});
}

Value CreateBox(Vm& vm, const Value& self, Args& args) {
    SetBox(vm, self, args, ToNumber(vm, Arg(args, 0)), ToNumber(vm, Arg(args, 1)),
           ToNumber(vm, Arg(args, 2)), 0, 0);
    return Value();
}

// The box a gradient's 1638.4-twip square fills: width by height, centred on the offset.
Value CreateGradientBox(Vm& vm, const Value& self, Args& args) {
    const double width = ToNumber(vm, Arg(args, 0));
    const double height = ToNumber(vm, Arg(args, 1));
    const double r = args.size() > 2 ? ToNumber(vm, args[2]) : 0;
    // Unrotated, a width of 1638.4 and a height of 819.2 give scales 1 and 0.5 and offsets 819.2
    // and 409.6, half of each side.
    SetBox(vm, self, args, width / 1638.4, height / 1638.4, r, width / 2, height / 2);
    return Value();
}

// Sets the coordinates directly, without running the script constructor.
Value MakePoint(Vm& vm, double x, double y) {
    Object* o = vm.heap.Make<Object>(ClassProto(vm, "Point"));
    o->Set(vm, "x", Value(x));
    o->Set(vm, "y", Value(y));
    return Value(o);
}

// Gives a new point and changes neither the matrix nor the argument: a = 2, tx = 5 and the point
// (3, 0), with b, c, d and ty 0, give x = 2 * 3 + 5 = 11.
Value TransformPoint(Vm& vm, const Value& self, Args& args) {
    double m[6];
    ReadMatrix(vm, self, m);
    const double x = Field(vm, Arg(args, 0), "x");
    const double y = Field(vm, Arg(args, 0), "y");
    return MakePoint(vm, m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]);
}

// Leaves the offsets out, as suits a distance between points: where TransformPoint gives 11 for a
// = 2, tx = 5, x = 3, this gives 6.
Value DeltaTransformPoint(Vm& vm, const Value& self, Args& args) {
    double m[6];
    ReadMatrix(vm, self, m);
    const double x = Field(vm, Arg(args, 0), "x");
    const double y = Field(vm, Arg(args, 0), "y");
    return MakePoint(vm, m[0] * x + m[2] * y, m[1] * x + m[3] * y);
}

// The zeros apply only when no argument is given at all; with x alone, y becomes undefined.
Value PointInit(Vm& vm, const Value& self, Args& args) {
    if (Object* o = self.ObjectOrNull()) {
        o->Set(vm, "x", args.empty() ? Value(0.0) : Arg(args, 0));
        o->Set(vm, "y", args.empty() ? Value(0.0) : Arg(args, 1));
    }
    return Value();
}

Value PointToString(Vm& vm, const Value& self, Args&) {
    constexpr const char* kFields[] = {"x", "y"};
    return FieldsText(vm, self, kFields, 2);
}

// std::hypot avoids overflow in the intermediate squares; (3, 4) gives 5.
Value PointLength(Vm& vm, const Value& self, Args&) {
    return Value(std::hypot(Field(vm, self, "x"), Field(vm, self, "y")));
}

Value PointAdd(Vm& vm, const Value& self, Args& args) {
    return MakePoint(vm, Field(vm, self, "x") + Field(vm, Arg(args, 0), "x"),
                     Field(vm, self, "y") + Field(vm, Arg(args, 0), "y"));
}

Value PointSubtract(Vm& vm, const Value& self, Args& args) {
    return MakePoint(vm, Field(vm, self, "x") - Field(vm, Arg(args, 0), "x"),
                     Field(vm, self, "y") - Field(vm, Arg(args, 0), "y"));
}

constexpr const char* kRectangleFields[] = {"x", "y", "width", "height"};

// new Rectangle(x, y, width, height): with no arguments all 0; otherwise each field takes its
// argument, undefined past the last given.
Value RectangleInit(Vm& vm, const Value& self, Args& args) {
    if (Object* o = self.ObjectOrNull()) {
        for (std::size_t i = 0; i < 4; ++i) {
            o->Set(vm, kRectangleFields[i], args.empty() ? Value(0.0) : Arg(args, i));
        }
    }
    return Value();
}

Value RectangleToString(Vm& vm, const Value& self, Args&) {
    // Runs parallel to kRectangleFields, so the two must keep the same order and count: the text
    // reads "(x=1, y=2, w=3, h=4)".
    constexpr const char* kLabels[] = {"x", "y", "w", "h"};
    return FieldsText(vm, self, kRectangleFields, 4, kLabels);
}

// The multipliers must stay the first four: ColorTransformInit defaults indices below 4 to 1 and
// the others to 0, which leaves colours unchanged.
constexpr const char* kColorTransformFields[] = {
    "redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
    "redOffset",     "greenOffset",     "blueOffset",     "alphaOffset"};

// new ColorTransform(multipliers..., offsets...): with no arguments the identity; otherwise each
// field takes its argument, undefined past the last given.
Value ColorTransformInit(Vm& vm, const Value& self, Args& args) {
    if (Object* o = self.ObjectOrNull()) {
        for (std::size_t i = 0; i < 8; ++i) {
            o->Set(vm, kColorTransformFields[i],
                   args.empty() ? Value(i < 4 ? 1.0 : 0.0) : Arg(args, i));
        }
    }
    return Value();
}

Value ColorTransformToString(Vm& vm, const Value& self, Args&) {
    return FieldsText(vm, self, kColorTransformFields, 8);
}

// Registers the constructor in the package but returns the prototype, since that is where the
// caller adds the methods.
Object* Class(Vm& vm, Object* package, const char* name, NativeCode init) {
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, init);
    package->Define(vm, name, Value(ctor), kDontEnum);
    return proto;
}

}  // namespace

void InstallGeometry(Vm& vm) {
    Object* geom = Package(vm, "geom");

    Object* matrix = Class(vm, geom, "Matrix", MatrixInit);
    vm.Method(matrix, "toString", MatrixToString);
    vm.Method(matrix, "identity", Identity);
    vm.Method(matrix, "clone", Clone);
    vm.Method(matrix, "concat", ConcatMethod);
    vm.Method(matrix, "translate", Translate);
    vm.Method(matrix, "scale", Scale);
    vm.Method(matrix, "rotate", Rotate);
    vm.Method(matrix, "invert", Invert);
    vm.Method(matrix, "createBox", CreateBox);
    vm.Method(matrix, "createGradientBox", CreateGradientBox);
    vm.Method(matrix, "transformPoint", TransformPoint);
    vm.Method(matrix, "deltaTransformPoint", DeltaTransformPoint);

    Object* rectangle = Class(vm, geom, "Rectangle", RectangleInit);
    vm.Method(rectangle, "toString", RectangleToString);

    Object* colorTransform = Class(vm, geom, "ColorTransform", ColorTransformInit);
    vm.Method(colorTransform, "toString", ColorTransformToString);

    Object* point = Class(vm, geom, "Point", PointInit);
    vm.Method(point, "toString", PointToString);
    vm.Method(point, "add", PointAdd);
    vm.Method(point, "subtract", PointSubtract);
    // An accessor with no setter, so the length is computed on each read and follows later changes
    // to x and y.
    point->DefineAccessor(vm, "length", vm.NewFunction(PointLength), nullptr, kDontEnum);
}

}  // namespace script
