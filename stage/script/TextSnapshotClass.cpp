// TextSnapshot: the static text of a clip. The stage keeps no snapshot of static text, so a
// snapshot holds no characters and its queries answer as for an empty one.
#include "stage/script/Classes.h"

namespace script {

namespace {

Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

Value Zero(Vm&, const Value&, Args&) {
    return Value(0.0);
}

Value NotFound(Vm&, const Value&, Args&) {
    return Value(-1.0);
}

Value NoText(Vm&, const Value&, Args&) {
    return Value("");
}

Value NotSelected(Vm&, const Value&, Args&) {
    return Value(false);
}

Value NoRuns(Vm& vm, const Value&, Args&) {
    return Value(vm.NewArray());
}

}  // namespace

void InstallTextSnapshot(Vm& vm) {
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, Nothing);
    // Enumerable, as the methods of this class are, and from SWF 6 on: a SWF 5 movie lists
    // their names but reads them as undefined.
    constexpr std::uint8_t kFromSwf6 = 1u << 7;
    vm.Method(proto, "getCount", Zero, 0, kFromSwf6);
    vm.Method(proto, "setSelected", Nothing, 0, kFromSwf6);
    vm.Method(proto, "getSelected", NotSelected, 0, kFromSwf6);
    vm.Method(proto, "getText", NoText, 0, kFromSwf6);
    vm.Method(proto, "getSelectedText", NoText, 0, kFromSwf6);
    vm.Method(proto, "hitTestTextNearPos", NotFound, 0, kFromSwf6);
    vm.Method(proto, "findText", NotFound, 0, kFromSwf6);
    vm.Method(proto, "setSelectColor", Nothing, 0, kFromSwf6);
    vm.Method(proto, "getTextRunInfo", NoRuns, 0, kFromSwf6);
    vm.global->Define(vm, "TextSnapshot", Value(ctor), kDontEnum);
}

}  // namespace script
