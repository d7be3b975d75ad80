// Selection: which object holds the keyboard focus, and the selected span of a focused field.
#include <algorithm>
#include <cmath>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"
#include "stage/script/StringUnits.h"

namespace script {

namespace {

// Looked up afresh at each focus change, so an object a script has put in place of Selection
// receives the broadcast.
Object* SelectionObject(Vm& vm) {
    return vm.global->Get(vm, "Selection").ObjectOrNull();
}

Value ClipOrNull(Vm& vm, Clip* clip) {
    return clip != nullptr ? Value(vm.ClipObject(clip)) : Value::Null();
}

TextFieldState* FocusedField(Vm& vm) {
    return vm.focus != nullptr ? vm.focus->TextField() : nullptr;
}

Value GetFocus(Vm& vm, const Value&, Args&) {
    return vm.focus != nullptr ? Value(vm.TargetPath(vm.focus)) : Value::Null();
}

Value SetFocus(Vm& vm, const Value&, Args& args) {
    if (args.empty()) {
        return Value(false);
    }
    // Null or undefined leaves this null, which clears the focus. Any other value that is not a
    // string and not a clip returns false and leaves the focus where it was.
    Clip* target = nullptr;
    if (args[0].IsString()) {
        target = vm.ResolveClipPath(vm.Host().Level(0), ToString(vm, args[0]));
    } else if (!args[0].IsNullish()) {
        target = vm.ClipOf(args[0]);
        if (target == nullptr) {
            return Value(false);
        }
    }
    MoveFocus(vm, target);
    return Value(true);
}

// Both indexes read -1 when no text field has the focus.
Value Index(Vm& vm, bool end) {
    const TextFieldState* f = FocusedField(vm);
    if (f == nullptr) {
        return Value(-1.0);
    }
    return Value(double(end ? f->selectionEnd : f->selectionBegin));
}

Value GetBeginIndex(Vm& vm, const Value&, Args&) {
    return Index(vm, false);
}

Value GetEndIndex(Vm& vm, const Value&, Args&) {
    return Index(vm, true);
}

Value SetSelection(Vm& vm, const Value&, Args& args) {
    TextFieldState* f = FocusedField(vm);
    if (f == nullptr || args.empty()) {
        return Value();
    }
    const double length = double(UnitLength(f->text, vm.Version()));
    auto position = [&](const Value& v) {
        const double n = ToNumber(vm, v);
        // NaN is caught first because it would pass through clamp and has no valid conversion to
        // an integer. With a length of 5, -2 gives 0, 2.7 gives 2 and 9 gives 5.
        return std::size_t(std::isnan(n) ? 0 : std::clamp(n, 0.0, length));
    };
    f->selectionBegin = position(args[0]);
    // A single argument places a caret: begin and end become equal. A reversed pair such as 4 and
    // 1 is swapped below, so begin never exceeds end.
    f->selectionEnd = args.size() > 1 ? position(args[1]) : f->selectionBegin;
    if (f->selectionEnd < f->selectionBegin) {
        std::swap(f->selectionBegin, f->selectionEnd);
    }
    return Value();
}

}  // namespace

// Setting the focus to its present holder does nothing: the selection stays and no message goes
// out.
void MoveFocus(Vm& vm, Clip* target) {
    if (target == vm.focus) {
        return;
    }
    Clip* old = vm.focus;
    // The focus changes before the broadcast, so a listener that asks for it gets the new holder.
    // FocusedField below also depends on this, as it must select the whole text of the new field,
    // not the old one.
    vm.focus = target;
    if (TextFieldState* f = FocusedField(vm)) {
        f->selectionBegin = 0;
        f->selectionEnd = UnitLength(f->text, vm.Version());
    }
    Object* selection = SelectionObject(vm);
    if (selection == nullptr) {
        return;
    }
    const Value broadcast = selection->Get(vm, "broadcastMessage");
    if (broadcast.IsObject()) {
        // Listeners receive the old holder, then the new one, with null standing for no focus.
        Args message{Value("onSetFocus"), ClipOrNull(vm, old), ClipOrNull(vm, target)};
        vm.Call(broadcast, Value(selection), message);
    }
}

void InstallSelection(Vm& vm) {
    Object* selection = vm.NewObject();
    vm.Method(selection, "getFocus", GetFocus);
    vm.Method(selection, "setFocus", SetFocus);
    vm.Method(selection, "getBeginIndex", GetBeginIndex);
    vm.Method(selection, "getEndIndex", GetEndIndex);
    // The caret is reported as the end of the selection, so it shares the function of getEndIndex.
    vm.Method(selection, "getCaretIndex", GetEndIndex);
    vm.Method(selection, "setSelection", SetSelection);
    InitializeBroadcaster(vm, selection);
    vm.global->Define(vm, "Selection", Value(selection), kDontEnum);
}

}  // namespace script
