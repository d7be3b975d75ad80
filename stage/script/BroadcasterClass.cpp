/*
 * Lets an object keep a list of listeners and call a named method on each of them. The list is a
 * script-visible array in the object's `_listeners` property, looked up afresh by each call, so
 * the functions hold no state of their own. InstallBroadcaster must have run before
 * InitializeBroadcaster, which copies the three methods from the global AsBroadcaster and does
 * nothing when that is absent.
 */
#include "stage/script/ArrayObject.h"
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// Null when self is no object or its `_listeners` is not a real array; callers then answer false
// or undefined.
ArrayObject* Listeners(Vm& vm, const Value& self) {
    Object* o = self.ObjectOrNull();
    return o != nullptr ? dynamic_cast<ArrayObject*>(o->Get(vm, "_listeners").ObjectOrNull())
                        : nullptr;
}

// Listeners compare as == does, so null and undefined stand for each other.
bool RemoveFrom(Vm& vm, ArrayObject* list, const Value& listener) {
    std::vector<Value> listeners = ElementsOf(vm, list);
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (LooseEquals(vm, *it, listener)) {
            listeners.erase(it);
            // Only the first match goes, and rewriting the whole array closes the gap, leaving no
            // hole.
            list->Assign(vm, listeners);
            return true;
        }
    }
    return false;
}

// Adding a listener again moves it to the end.
Value AddListener(Vm& vm, const Value& self, Args& args) {
    ArrayObject* list = Listeners(vm, self);
    if (list == nullptr) {
        return Value(false);
    }
    // Removal comes before Length() is read: with A, B, C listed, adding A leaves B, C and a
    // length of 2, so A lands at index 2.
    RemoveFrom(vm, list, Arg(args, 0));
    SetElement(vm, list, list->Length(), Arg(args, 0));
    return Value(true);
}

Value RemoveListener(Vm& vm, const Value& self, Args& args) {
    ArrayObject* list = Listeners(vm, self);
    return Value(list != nullptr && RemoveFrom(vm, list, Arg(args, 0)));
}

Value BroadcastMessage(Vm& vm, const Value& self, Args& args) {
    ArrayObject* list = Listeners(vm, self);
    if (list == nullptr || args.empty()) {
        return Value();
    }
    const std::string name = ToString(vm, args[0]);
    Args rest(args.begin() + 1, args.end());
    // A copy, so listeners added or removed during the calls do not change who gets this message.
    const std::vector<Value> listeners = ElementsOf(vm, list);
    for (const Value& l : listeners) {
        // Each call takes its arguments by a changeable reference, so each listener starts from a
        // fresh list.
        Args copy = rest;
        // An empty message name calls each listener itself, as a method call with no name does.
        if (name.empty()) {
            vm.Call(l, Value(), copy);
        } else {
            vm.CallMethod(l, name, copy);
        }
    }
    // True when the list had entries, whether or not they have a method of that name.
    return Value(!listeners.empty());
}

Value Initialize(Vm& vm, const Value&, Args& args) {
    if (Object* o = Arg(args, 0).ObjectOrNull()) {
        InitializeBroadcaster(vm, o);
    }
    return Value();
}

}  // namespace

void InitializeBroadcaster(Vm& vm, Object* object) {
    Object* broadcaster = vm.global->Get(vm, "AsBroadcaster").ObjectOrNull();
    if (broadcaster == nullptr) {
        return;
    }
    for (const char* name : {"broadcastMessage", "addListener", "removeListener"}) {
        object->Define(vm, name, broadcaster->Get(vm, name), kDontEnum);
    }
    // A new array each time, so initializing an object again starts it with no listeners.
    object->Define(vm, "_listeners", Value(vm.NewArray()), kDontEnum);
}

void InstallBroadcaster(Vm& vm) {
    Object* b = vm.NewFunction([](Vm&, const Value&, Args&) { return Value(); });
    vm.Method(b, "initialize", Initialize);
    vm.Method(b, "addListener", AddListener);
    vm.Method(b, "removeListener", RemoveListener);
    vm.Method(b, "broadcastMessage", BroadcastMessage);
    vm.global->Define(vm, "AsBroadcaster", Value(b), kDontEnum);
}

}  // namespace script
