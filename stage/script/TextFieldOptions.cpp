// TextField's options for drawing and input that change nothing of its text: the stage keeps
// them for scripts to read back.
#include <cmath>
#include <initializer_list>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// Stores drawing and input options of text fields in the field's state and hands them back to
// scripts. Setters only convert and check the value; none of them measures, refits or edits the
// text. Field finds the state behind `self`, and without one getters give undefined and setters do
// nothing. Each kind of value has its own rule for bad input: words off the list are ignored,
// numbers that are not finite become 0, and null clears the restriction.
TextFieldState* Field(Vm& vm, const Value& self) {
    Clip* clip = vm.ClipOf(self);
    return clip != nullptr ? clip->TextField() : nullptr;
}

template <std::string TextFieldState::*Member>
Value GetWord(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr ? Value(f->*Member) : Value();
}

// A word out of a fixed list; anything else leaves the value as it was.
void SetWord(Vm& vm, std::string& to, const Value& value,
             std::initializer_list<std::string_view> words) {
    // The comparison is exact, with no folding as type and autoSize have, so "Pixel" does not
    // match "pixel" and the old value stays.
    const std::string word = ToString(vm, value);
    for (std::string_view w : words) {
        if (word == w) {
            to = word;
        }
    }
}

Value SetAntiAliasType(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        SetWord(vm, f->antiAliasType, args[0], {"normal", "advanced"});
    }
    return Value();
}

Value SetGridFitType(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        SetWord(vm, f->gridFitType, args[0], {"none", "pixel", "subpixel"});
    }
    return Value();
}

template <double TextFieldState::*Member>
Value GetNumber(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr ? Value(f->*Member) : Value();
}

template <double TextFieldState::*Member>
Value SetNumber(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        const double n = ToNumber(vm, args[0]);
        // NaN and infinities become 0, so the state holds only finite numbers from here. No range
        // is enforced: -500 is stored as given.
        f->*Member = std::isfinite(n) ? n : 0;
    }
    return Value();
}

Value GetCondenseWhite(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr ? Value(f->condenseWhite) : Value();
}

Value SetCondenseWhite(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        f->condenseWhite = ToBoolean(vm, args[0]);
    }
    return Value();
}

Value GetRestrict(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr) {
        return Value();
    }
    // Null means no restriction is set, which stays distinct from an empty string that a script
    // has stored.
    return f->restrict ? Value(*f->restrict) : Value::Null();
}

Value SetRestrict(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        // Null and undefined clear the option instead of being stored as the words they convert
        // to. An empty string is kept as a value.
        f->restrict = args[0].IsNullish() ? std::nullopt : std::optional(ToString(vm, args[0]));
    }
    return Value();
}

// Unlike the helpers of the same name in the other text field code, this one wraps the setter
// without a null check, so it must be given both functions.
void Accessor(Vm& vm, const char* name, NativeCode get, NativeCode set) {
    vm.textFieldProto->DefineAccessor(vm, name, vm.NewFunction(get), vm.NewFunction(set),
                                      kDontEnum);
}

}  // namespace

// Adds to the shared text field prototype, which has to exist before this runs.
void InstallTextFieldOptions(Vm& vm) {
    using S = TextFieldState;
    Accessor(vm, "antiAliasType", GetWord<&S::antiAliasType>, SetAntiAliasType);
    Accessor(vm, "gridFitType", GetWord<&S::gridFitType>, SetGridFitType);
    Accessor(vm, "sharpness", GetNumber<&S::sharpness>, SetNumber<&S::sharpness>);
    Accessor(vm, "thickness", GetNumber<&S::thickness>, SetNumber<&S::thickness>);
    Accessor(vm, "condenseWhite", GetCondenseWhite, SetCondenseWhite);
    Accessor(vm, "restrict", GetRestrict, SetRestrict);
}

}  // namespace script
