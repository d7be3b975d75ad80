/*
 * Gives scripts the Object class and ASSetPropFlags, and gives the machine its instance test,
 * interface lists and for-in key order. InstallObject hangs the native functions on the object
 * prototype, the constructor and the globals; each takes the script's this value and arguments and
 * answers an unusable receiver with false or undefined. SetInterfaces stores a hidden list on a
 * prototype, which IsInstance later reads back. The prototype walks written here stop after 256
 * steps, so a chain that loops back on itself still ends.
 */
#include <algorithm>
#include <set>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// An object argument comes back as itself, not as a copy. Other values are wrapped by ToObject,
// and null, undefined or no argument at all gives a new empty object.
Value ObjectConstruct(Vm& vm, const Value&, Args& args) {
    if (Object* o = Arg(args, 0).ObjectOrNull()) {
        return Value(o);
    }
    if (!Arg(args, 0).IsNullish()) {
        return Value(ToObject(vm, Arg(args, 0)));
    }
    return Value(vm.NewObject());
}

// Calling Object without new converts exactly as new does; the this value has no effect.
Value ObjectCall(Vm& vm, const Value& self, Args& args) {
    return ObjectConstruct(vm, self, args);
}

Value ObjectToString(Vm&, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    if (o != nullptr && o->Kind() == ObjectKind::Function) {
        return Value("[type Function]");
    }
    return Value("[object Object]");
}

Value ObjectValueOf(Vm&, const Value& self, Args&) {
    return self;
}

// A call without arguments is false before any conversion, and an empty name is false without a
// lookup.
Value HasOwnProperty(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr || args.empty()) {
        return Value(false);
    }
    const std::string name = ToString(vm, args[0]);
    return Value(!name.empty() && o->HasOwn(vm, name));
}

Value IsPropertyEnumerable(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr) {
        return Value(false);
    }
    Property* p = o->FindOwn(vm, ToString(vm, Arg(args, 0)));
    // A property that sits on a prototype gives false here, since FindOwn looks at the object
    // alone.
    return Value(p != nullptr && (p->flags & kDontEnum) == 0);
}

Value IsPrototypeOf(Vm&, const Value& self, Args& args) {
    Object* proto = self.ObjectOrNull();
    Object* o = Arg(args, 0).ObjectOrNull();
    for (int depth = 0; o != nullptr && depth < 256; ++depth) {
        o = o->Proto();
        // The step to the prototype comes first, so an object is not its own prototype unless its
        // chain loops. The null test matters when this is not an object: proto is then null and
        // would match the end of the chain.
        if (o == proto && o != nullptr) {
            return Value(true);
        }
    }
    return Value(false);
}

Value AddProperty(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    const std::string name = ToString(vm, Arg(args, 0));
    Object* getter = Arg(args, 1).ObjectOrNull();
    const Value& setterArg = Arg(args, 2);
    if (o == nullptr || name.empty() || getter == nullptr ||
        getter->Kind() != ObjectKind::Function) {
        return Value(false);
    }
    Object* setter = setterArg.ObjectOrNull();
    if (setter != nullptr && setter->Kind() != ObjectKind::Function) {
        return Value(false);
    }
    // A property without a setter must say so with an explicit null. Leaving the argument out
    // yields undefined, which is refused like any other value that is not a function.
    if (setter == nullptr && !setterArg.IsNull()) {
        return Value(false);
    }
    // The low eight flag bits of an own property being replaced carry over, so one hidden with
    // kDontEnum stays hidden as an accessor.
    std::uint8_t flags = 0;
    if (Property* p = o->FindOwn(vm, name)) {
        flags = p->flags;
    }
    o->DefineAccessor(vm, name, getter, setter, flags);
    return Value(true);
}

Value WatchMethod(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    Object* callback = Arg(args, 1).ObjectOrNull();
    if (o == nullptr || callback == nullptr || callback->Kind() != ObjectKind::Function) {
        return Value(false);
    }
    o->Watch(vm, ToString(vm, Arg(args, 0)), callback, Arg(args, 2));
    return Value(true);
}

Value UnwatchMethod(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    return Value(o != nullptr && o->Unwatch(vm, ToString(vm, Arg(args, 0))));
}

// A second argument that is not an object removes the name's entry. The result is true even when
// there was nothing to remove.
Value RegisterClass(Vm& vm, const Value&, Args& args) {
    const std::string name = ToString(vm, Arg(args, 0));
    if (Arg(args, 1).IsObject()) {
        vm.exportedClasses->Set(vm, name, Arg(args, 1));
    } else {
        vm.exportedClasses->Delete(vm, name);
    }
    return Value(true);
}

// ASSetPropFlags(object, names, set, clear): names is an array, a comma list or null (all).
Value SetPropFlags(Vm& vm, const Value&, Args& args) {
    Object* o = Arg(args, 0).ObjectOrNull();
    if (o == nullptr) {
        return Value();
    }
    // Both masks keep the low 16 bits of the number, so -1 means every bit and 65537 means 1.
    const auto set = std::uint16_t(ToInt32(ToNumber(vm, Arg(args, 2))) & 0xFFFF);
    const auto clear = std::uint16_t(ToInt32(ToNumber(vm, Arg(args, 3))) & 0xFFFF);
    std::vector<std::string> names;
    const Value& list = Arg(args, 1);
    bool all = list.IsNull();
    if (Object* array = list.ObjectOrNull()) {
        // Any object with a length works as the list. A length of NaN fails the loop test at once
        // and names nothing, and the cap bounds the work for a huge one.
        const double n = ToNumber(vm, array->Get(vm, "length"));
        for (int i = 0; i < n && i < 100000; ++i) {
            names.push_back(ToString(vm, array->Get(vm, std::to_string(i))));
        }
    } else if (!all) {
        const std::string text = ToString(vm, list);
        std::size_t start = 0;
        // Without a further comma, the end of the text closes the last name. For "a,b" start goes
        // 0, 2, 4 and yields "a" and "b". The test is <= so that "a," also yields an empty last
        // name; spaces are kept as part of a name.
        while (start <= text.size()) {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            names.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
    }
    for (Property& p : o->Properties()) {
        const bool named =
            all || std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                return vm.CaseSensitive() ? n == p.name : FoldName(n) == FoldName(p.name);
            });
        if (named) {
            // Clearing comes before setting, so a bit in both masks ends up set: flags 7 with
            // clear 7 and set 1 gives 1.
            p.flags = std::uint16_t((p.flags & ~clear) | set);
        }
    }
    return Value();
}

}  // namespace

// The test compares the constructor's current prototype property with the object's chain, so
// giving the constructor another prototype changes the answer for objects made earlier.
bool IsInstance(Vm& vm, const Value& object, const Value& constructor) {
    Object* o = object.ObjectOrNull();
    Object* c = constructor.ObjectOrNull();
    if (o == nullptr || c == nullptr) {
        return false;
    }
    Object* proto = c->Get(vm, "prototype").ObjectOrNull();
    if (proto == nullptr) {
        return false;
    }
    Object* p = o->Proto();
    for (int depth = 0; p != nullptr && depth < 256; ++depth, p = p->Proto()) {
        if (p == proto) {
            return true;
        }
        // Interfaces named by ImplementsOp are kept on the prototype, hidden.
        const Value interfaces = p->Get(vm, "__interfaces__");
        if (Object* list = interfaces.ObjectOrNull()) {
            for (const Property& i : list->Properties()) {
                // An interface matches by its own prototype object alone; the chain above that
                // prototype is not followed here.
                if (Object* iface = i.value.ObjectOrNull();
                    iface != nullptr && iface->Get(vm, "prototype").ObjectOrNull() == proto) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The list has no prototype of its own and holds the constructors under "0", "1" and so on, so
// IsInstance can walk its properties without meeting anything else.
void SetInterfaces(Vm& vm, Object* prototype, const std::vector<Value>& interfaces) {
    Object* list = vm.heap.Make<Object>(nullptr);
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        list->Define(vm, std::to_string(i), interfaces[i]);
    }
    prototype->Define(vm, "__interfaces__", Value(list), kDontEnum | kDontDelete);
}

// Keys come nearest object first, and the first spelling met wins: below SWF 7, an own "x" keeps a
// prototype's "X" out of the result.
std::vector<std::string> EnumerationKeys(Vm& vm, Object* object) {
    std::vector<std::string> keys;
    std::set<std::string> seen;
    Object* o = object;
    for (int depth = 0; o != nullptr && depth < 256; ++depth, o = o->Proto()) {
        std::vector<std::string> own;
        o->EnumerableKeys(vm, own);
        for (std::string& k : own) {
            // This copy is taken before k is moved into the result, and it is folded only for
            // comparing; the loop sees the name as it was written.
            const std::string key = vm.CaseSensitive() ? k : FoldName(k);
            if (seen.insert(key).second) {
                keys.push_back(std::move(k));
            }
        }
        // Hidden names shadow the same name further up.
        for (const Property& p : o->Properties()) {
            // This has to follow the loop above, because filling seen first would drop the
            // object's own visible names as duplicates.
            seen.insert(vm.CaseSensitive() ? p.name : FoldName(p.name));
        }
    }
    return keys;
}

// vm.objectProto and vm.global must exist before this runs. The methods go onto that shared
// prototype, so objects whose chain reaches it see them.
void InstallObject(Vm& vm) {
    Object* proto = vm.objectProto;
    Object* ctor = vm.NewClass(proto, ObjectCall, ObjectConstruct);
    vm.Method(proto, "toString", ObjectToString);
    vm.Method(proto, "valueOf", ObjectValueOf);
    // Flash Player 6 brought these: SWF 5 movies do not see them.
    constexpr std::uint8_t kFromSwf6 = 1u << 7;
    vm.Method(proto, "hasOwnProperty", HasOwnProperty, 0, kDontEnum | kFromSwf6);
    vm.Method(proto, "isPropertyEnumerable", IsPropertyEnumerable, 0, kDontEnum | kFromSwf6);
    vm.Method(proto, "isPrototypeOf", IsPrototypeOf, 0, kDontEnum | kFromSwf6);
    vm.Method(proto, "addProperty", AddProperty);
    vm.Method(proto, "watch", WatchMethod);
    vm.Method(proto, "unwatch", UnwatchMethod);
    vm.Method(ctor, "registerClass", RegisterClass);
    vm.global->Define(vm, "Object", Value(ctor), kDontEnum);
    vm.Method(vm.global, "ASSetPropFlags", SetPropFlags);
}

}  // namespace script
