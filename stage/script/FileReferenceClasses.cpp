#include "stage/script/ArrayObject.h"
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// A filter field the filter holds itself; a getter that throws counts as absent. Its text
// conversion may throw, and that reaches the script.
bool FilterField(Vm& vm, Object* filter, const char* name) {
    if (!filter->HasOwn(vm, name)) {
        return false;
    }
    Value v;
    try {
        v = filter->Get(vm, name);
    } catch (const ScriptThrow&) {
        return false;
    }
    return !ToString(vm, v).empty();
}

// browse() takes nothing, or a non-empty array of filters each with a description and an
// extension.
bool ValidFilters(Vm& vm, Args& args) {
    if (args.empty()) {
        return true;
    }
    auto* list = dynamic_cast<ArrayObject*>(args[0].ObjectOrNull());
    if (list == nullptr || list->Length() <= 0) {
        return false;
    }
    for (const Value& element : ElementsOf(vm, list)) {
        Object* filter = element.ObjectOrNull();
        if (filter == nullptr || !FilterField(vm, filter, "description") ||
            !FilterField(vm, filter, "extension")) {
            return false;
        }
        if (filter->HasOwn(vm, "macType")) {
            ToString(vm, filter->Get(vm, "macType"));
        }
    }
    return true;
}

// No file dialog can open here: a valid browse is answered at once as cancelled.
Value Browse(Vm& vm, const Value& self, Args& args) {
    if (!ValidFilters(vm, args)) {
        return Value(false);
    }
    Args cancel{Value("onCancel"), self};
    vm.CallMethod(self, "broadcastMessage", cancel);
    return Value(true);
}

Value False(Vm&, const Value&, Args&) {
    return Value(false);
}

Value Listening(Vm& vm, const Value& self, Args&) {
    if (Object* o = self.ObjectOrNull()) {
        InitializeBroadcaster(vm, o);
    }
    return Value();
}

}  // namespace

void InstallFileReference(Vm& vm) {
    Object* net = Package(vm, "net");
    Object* file = vm.NewObject();
    net->Define(vm, "FileReference", Value(vm.NewClass(file, Listening)), kDontEnum);
    vm.Method(file, "browse", Browse);
    for (const char* name : {"upload", "download"}) {
        vm.Method(file, name, False);
    }
    vm.Method(file, "cancel", [](Vm&, const Value&, Args&) { return Value(); });

    Object* list = vm.NewObject();
    net->Define(vm, "FileReferenceList", Value(vm.NewClass(list, Listening)), kDontEnum);
    vm.Method(list, "browse", Browse);
}

}  // namespace script
