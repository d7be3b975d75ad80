// ContextMenu and ContextMenuItem: the menu a movie would show on a right click. The pet shows
// no such menu, so these hold their settings for scripts and copy them.
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// In the order Flash makes them; for-in meets them the other way round.
constexpr const char* kBuiltIns[] = {"print", "forward_back", "rewind", "loop",
                                     "play",  "quality",      "zoom",   "save"};

// Makes an object with the prototype of the class that _global names at this moment, without
// running its constructor. The copy functions therefore have to set each field themselves. When
// the class is gone, the object keeps the prototype NewObject gave it.
Object* Instance(Vm& vm, const char* className) {
    Object* o = vm.NewObject();
    if (Object* ctor = vm.global->Get(vm, className).ObjectOrNull()) {
        o->SetProto(ctor->Get(vm, "prototype").ObjectOrNull());
    }
    return o;
}

// Each menu gets its own builtInItems object and customItems array, so hiding the items of one
// menu leaves the others as they were.
Value MenuInit(Vm& vm, const Value& self, Args& args) {
    Object* menu = self.ObjectOrNull();
    if (menu == nullptr) {
        return Value();
    }
    menu->Set(vm, "onSelect", Arg(args, 0));
    Object* builtIns = vm.NewObject();
    for (const char* name : kBuiltIns) {
        builtIns->Set(vm, name, Value(true));
    }
    menu->Set(vm, "builtInItems", Value(builtIns));
    menu->Set(vm, "customItems", Value(vm.NewArray()));
    return Value();
}

// Changes the object that builtInItems holds now, which a script may have replaced; if it holds no
// object, nothing happens.
Value HideBuiltIns(Vm& vm, const Value& self, Args&) {
    Object* menu = self.ObjectOrNull();
    Object* builtIns = menu != nullptr ? menu->Get(vm, "builtInItems").ObjectOrNull() : nullptr;
    if (builtIns != nullptr) {
        for (const char* name : kBuiltIns) {
            builtIns->Set(vm, name, Value(false));
        }
    }
    return Value();
}

// Calls `copy` on a value that has it, else keeps the value.
Value CopyOf(Vm& vm, const Value& value) {
    Object* o = value.ObjectOrNull();
    const Value copy = o != nullptr ? o->Get(vm, "copy") : Value();
    if (!copy.IsObject()) {
        return value;
    }
    Args none;
    // The value itself is passed as `this`, which is how ItemCopy receives the item to copy.
    return vm.Call(copy, value, none);
}

Value MenuCopy(Vm& vm, const Value& self, Args&) {
    Object* menu = self.ObjectOrNull();
    if (menu == nullptr) {
        return Value();
    }
    Object* made = Instance(vm, "ContextMenu");
    made->Set(vm, "onSelect", menu->Get(vm, "onSelect"));
    Object* items = vm.NewArray();
    if (Object* from = menu->Get(vm, "customItems").ObjectOrNull()) {
        // A missing length converts to 0 or NaN depending on the version, and the loop runs no
        // round for either.
        const double length = ToNumber(vm, from->Get(vm, "length"));
        for (double i = 0; i < length; ++i) {
            items->Set(vm, ToString(vm, Value(i)),
                       CopyOf(vm, from->Get(vm, ToString(vm, Value(i)))));
        }
    }
    Object* builtIns = vm.NewObject();
    Object* from = menu->Get(vm, "builtInItems").ObjectOrNull();
    for (const char* name : kBuiltIns) {
        // Only the names in kBuiltIns carry over, so properties a script added are dropped.
        // Without a source object each item counts as shown.
        builtIns->Set(vm, name, from != nullptr ? from->Get(vm, name) : Value(true));
    }
    made->Set(vm, "builtInItems", Value(builtIns));
    made->Set(vm, "customItems", Value(items));
    return Value(made);
}

// ItemCopy copies just these, so a field added to ItemInit has to be added here as well.
constexpr const char* kItemFields[] = {"caption", "onSelect", "separatorBefore", "enabled",
                                       "visible"};

Value ItemInit(Vm& vm, const Value& self, Args& args) {
    Object* item = self.ObjectOrNull();
    if (item == nullptr) {
        return Value();
    }
    item->Set(vm, "caption", Value(ToString(vm, Arg(args, 0))));
    item->Set(vm, "onSelect", Arg(args, 1));
    item->Set(vm, "separatorBefore", Value(ToBoolean(vm, Arg(args, 2))));
    // The argument count decides, not the value: leaving the argument out gives true, while
    // passing undefined gives false.
    item->Set(vm, "enabled", Value(args.size() > 3 ? ToBoolean(vm, args[3]) : true));
    item->Set(vm, "visible", Value(args.size() > 4 ? ToBoolean(vm, args[4]) : true));
    return Value();
}

Value ItemCopy(Vm& vm, const Value& self, Args&) {
    Object* item = self.ObjectOrNull();
    if (item == nullptr) {
        return Value();
    }
    Object* made = Instance(vm, "ContextMenuItem");
    for (const char* name : kItemFields) {
        // Values are assigned as they are, so the copy shares the onSelect function with its
        // source.
        made->Set(vm, name, item->Get(vm, name));
    }
    return Value(made);
}

}  // namespace

// Instance looks both classes up in _global by these names, so they must stay the same in both
// places. Each `copy` sits on the prototype, where CopyOf finds it through an ordinary property
// read.
void InstallContextMenu(Vm& vm) {
    Object* menuProto = vm.NewObject();
    vm.global->Define(vm, "ContextMenu", Value(vm.NewClass(menuProto, MenuInit)), kDontEnum);
    vm.Method(menuProto, "hideBuiltInItems", HideBuiltIns);
    vm.Method(menuProto, "copy", MenuCopy);
    Object* itemProto = vm.NewObject();
    vm.global->Define(vm, "ContextMenuItem", Value(vm.NewClass(itemProto, ItemInit)), kDontEnum);
    vm.Method(itemProto, "copy", ItemCopy);
}

}  // namespace script
