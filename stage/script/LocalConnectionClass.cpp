#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// Connections reach only receivers in this same movie: there is no other player to talk to.
// The receivers are kept by name on a hidden object of the class.
Object* Receivers(Vm& vm) {
    Object* ctor = vm.global->Get(vm, "LocalConnection").ObjectOrNull();
    return ctor != nullptr ? ctor->Get(vm, "__receivers").ObjectOrNull() : nullptr;
}

Value Connect(Vm& vm, const Value& self, Args& args) {
    Object* receivers = Receivers(vm);
    const std::string name = ToString(vm, Arg(args, 0));
    if (receivers == nullptr || !self.IsObject() || name.empty() || receivers->HasOwn(vm, name)) {
        return Value(false);
    }
    receivers->Define(vm, name, self, kDontEnum);
    if (Object* o = self.ObjectOrNull()) {
        o->Define(vm, "__connection", Value(name), kDontEnum);
    }
    return Value(true);
}

Value Close(Vm& vm, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    Object* receivers = Receivers(vm);
    if (o != nullptr && receivers != nullptr && o->HasOwn(vm, "__connection")) {
        receivers->Delete(vm, ToString(vm, o->Get(vm, "__connection")));
        o->Delete(vm, "__connection");
    }
    return Value();
}

// What survives the trip between players: display objects arrive undefined and functions as
// empty objects; other values as they are.
Value Carried(Vm& vm, const Value& v) {
    Object* o = v.ObjectOrNull();
    if (o == nullptr) {
        return v;
    }
    switch (o->Kind()) {
        case ObjectKind::MovieClip:
        case ObjectKind::TextField:
        case ObjectKind::Button:
            return Value();
        case ObjectKind::Function:
            return Value(vm.NewObject());
        default:
            return v;
    }
}

// The call reaches the receiver on a later frame, as a message between players does.
Value Send(Vm& vm, const Value&, Args& args) {
    if (args.size() < 2) {
        return Value(false);
    }
    Object* receivers = Receivers(vm);
    const Value receiver =
        receivers != nullptr ? receivers->Get(vm, ToString(vm, args[0])) : Value();
    if (receiver.IsObject()) {
        Args carried;
        for (std::size_t i = 2; i < args.size(); ++i) {
            carried.push_back(Carried(vm, args[i]));
        }
        vm.AddTimer(receiver, Value(), ToString(vm, args[1]), 0, std::move(carried), false);
    }
    return Value(true);
}

Value Domain(Vm&, const Value&, Args&) {
    return Value("localhost");
}

}  // namespace

void InstallLocalConnection(Vm& vm) {
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, [](Vm&, const Value&, Args&) { return Value(); });
    ctor->Define(vm, "__receivers", Value(vm.NewObject()), kDontEnum);
    vm.Method(proto, "connect", Connect);
    vm.Method(proto, "close", Close);
    vm.Method(proto, "send", Send);
    vm.Method(proto, "domain", Domain);
    vm.global->Define(vm, "LocalConnection", Value(ctor), kDontEnum);
}

}  // namespace script
