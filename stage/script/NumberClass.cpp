/*
 * Gives scripts the Number and Boolean classes. Called as plain functions they convert their
 * argument; with new they make a wrapper object whose primitive the methods read back. The methods
 * take either a bare primitive or a wrapper as `this` and return undefined for anything else. The
 * install functions create the prototypes in the VM that the constructors give to each new
 * wrapper, so they have to run first.
 */
#include <cmath>
#include <limits>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

Value NumberCall(Vm& vm, const Value&, Args& args) {
    // Number() is 0, while Number(undefined) goes through ToNumber like any other value.
    return Value(args.empty() ? 0.0 : ToNumber(vm, args[0]));
}

Value NumberConstruct(Vm& vm, const Value&, Args& args) {
    Object* o = vm.heap.Make<Object>(vm.numberProto, ObjectKind::Number);
    HoldPrimitive(vm, o, ObjectKind::Number, args);
    return Value(o);
}

double NumberOf(const Value& self) {
    Object* o = self.ObjectOrNull();
    if (o != nullptr && o->Kind() == ObjectKind::Number) {
        // The kind alone is checked, so a Number object must always hold a number in its
        // primitive.
        return o->primitive.AsNumber();
    }
    return self.IsNumber() ? self.AsNumber() : std::nan("");
}

Value ValueOf(Vm&, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    if (o != nullptr && o->Kind() == ObjectKind::Number) {
        return o->primitive;
    }
    return self.IsNumber() ? self : Value();
}

Value ToStringMethod(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    // Tested before NumberOf, which would turn a foreign `this` into NaN and so into text instead
    // of undefined.
    if (!self.IsNumber() && (o == nullptr || o->Kind() != ObjectKind::Number)) {
        return Value();
    }
    const double n = NumberOf(self);
    // Indexing args[0] is sound because a missing argument already reads as undefined and selects
    // 10. With 16, the number 255 gives "ff".
    const int radix = Arg(args, 0).IsUndefined() ? 10 : ToInt32(ToNumber(vm, args[0]));
    return Value(NumberToRadix(n, radix));
}

Value BooleanCall(Vm& vm, const Value&, Args& args) {
    // Without an argument the result is undefined, not false, unlike Number() with its 0.
    return args.empty() ? Value() : Value(ToBoolean(vm, args[0]));
}

Value BooleanConstruct(Vm& vm, const Value&, Args& args) {
    Object* o = vm.heap.Make<Object>(vm.booleanProto, ObjectKind::Boolean);
    HoldPrimitive(vm, o, ObjectKind::Boolean, args);
    return Value(o);
}

Value BooleanValueOf(Vm&, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    if (o != nullptr && o->Kind() == ObjectKind::Boolean) {
        return o->primitive;
    }
    return self.IsBoolean() ? self : Value();
}

Value BooleanToString(Vm& vm, const Value& self, Args& args) {
    const Value v = BooleanValueOf(vm, self, args);
    return v.IsBoolean() ? Value(v.AsBoolean() ? "true" : "false") : Value();
}

}  // namespace

void InstallNumber(Vm& vm) {
    vm.numberProto = vm.heap.Make<Object>(vm.objectProto);
    Object* proto = vm.numberProto;
    Object* ctor = vm.NewClass(proto, NumberCall, NumberConstruct);
    vm.Method(proto, "valueOf", ValueOf);
    vm.Method(proto, "toString", ToStringMethod);
    const std::uint8_t constant = kDontEnum | kDontDelete | kReadOnly;
    ctor->Define(vm, "MAX_VALUE", Value(std::numeric_limits<double>::max()), constant);
    // The smallest positive double, about 4.9e-324; numeric_limits' min() would give the smallest
    // normal one, about 2.2e-308.
    ctor->Define(vm, "MIN_VALUE", Value(std::numeric_limits<double>::denorm_min()), constant);
    ctor->Define(vm, "NaN", Value(std::nan("")), constant);
    ctor->Define(vm, "NEGATIVE_INFINITY", Value(-std::numeric_limits<double>::infinity()),
                 constant);
    ctor->Define(vm, "POSITIVE_INFINITY", Value(std::numeric_limits<double>::infinity()), constant);
    vm.global->Define(vm, "Number", Value(ctor), kDontEnum);
}

void InstallBoolean(Vm& vm) {
    vm.booleanProto = vm.heap.Make<Object>(vm.objectProto);
    Object* proto = vm.booleanProto;
    Object* ctor = vm.NewClass(proto, BooleanCall, BooleanConstruct);
    vm.Method(proto, "valueOf", BooleanValueOf);
    vm.Method(proto, "toString", BooleanToString);
    vm.global->Define(vm, "Boolean", Value(ctor), kDontEnum);
}

}  // namespace script
