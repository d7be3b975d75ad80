/*
 * Builds the script Error class, whose prototype carries "Error" as both message and name, so an
 * instance made without a message still reads and prints as "Error".
 */
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

Value ErrorConstruct(Vm& vm, const Value& self, Args& args) {
    Object* e = self.ObjectOrNull();
    if (e == nullptr) {
        // Without an object as `self` one is made here; InstallError sets vm.errorProto before it
        // registers this constructor.
        e = vm.heap.Make<Object>(vm.errorProto);
    }
    // An undefined argument sets nothing, which leaves the prototype's message showing through.
    if (!Arg(args, 0).IsUndefined()) {
        e->Set(vm, "message", args[0]);
    }
    return Value(e);
}

Value ErrorToString(Vm& vm, const Value& self, Args&) {
    Object* e = self.ObjectOrNull();
    return e != nullptr ? Value(ToString(vm, e->Get(vm, "message"))) : Value("Error");
}

}  // namespace

void InstallError(Vm& vm) {
    vm.errorProto = vm.NewObject();
    Object* proto = vm.errorProto;
    Object* ctor = vm.NewClass(proto, ErrorConstruct);
    proto->Define(vm, "message", Value("Error"), kDontEnum);
    proto->Define(vm, "name", Value("Error"), kDontEnum);
    vm.Method(proto, "toString", ErrorToString);
    vm.global->Define(vm, "Error", Value(ctor), kDontEnum);
}

}  // namespace script
