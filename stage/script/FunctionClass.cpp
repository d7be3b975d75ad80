#include <cmath>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// The object a call's `this` argument stands for: a primitive becomes one, as ToObject makes
// it; nothing, or what gives no object, is _global.
Value ThisObject(Vm& vm, const Value& thisArg) {
    Object* o = ToObject(vm, thisArg);
    return Value(o != nullptr ? o : vm.global);
}

Value FunctionCall(Vm& vm, const Value& self, Args& args) {
    Args rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    return vm.Call(self, ThisObject(vm, Arg(args, 0)), rest);
}

Value FunctionApply(Vm& vm, const Value& self, Args& args) {
    Args list;
    if (Object* array = Arg(args, 1).ObjectOrNull()) {
        const double n = ToNumber(vm, array->Get(vm, "length"));
        for (int i = 0; std::isfinite(n) && i < n && i < 65536; ++i) {
            list.push_back(array->Get(vm, std::to_string(i)));
        }
    }
    return vm.Call(self, ThisObject(vm, Arg(args, 0)), list);
}

// Function(x) gives its first argument back, whatever it is; with none, a new bare object.
Value FunctionConstruct(Vm& vm, const Value&, Args& args) {
    if (!args.empty()) {
        return args[0];
    }
    return Value(vm.heap.Make<Object>(nullptr));
}

}  // namespace

void InstallFunction(Vm& vm) {
    Object* proto = vm.functionProto;
    Object* ctor = vm.NewClass(proto, FunctionConstruct, FunctionConstruct);
    vm.Method(proto, "call", FunctionCall);
    vm.Method(proto, "apply", FunctionApply);
    vm.global->Define(vm, "Function", Value(ctor), kDontEnum);
}

}  // namespace script
