// TextField: the properties of a text field live on its display object, reached through
// accessors on the prototype.
#include <algorithm>
#include <cmath>

#include "stage/script/Classes.h"
#include "stage/script/ClipObject.h"
#include "stage/script/Convert.h"
#include "stage/script/StringUnits.h"
#include "stage/script/TextFieldFormats.h"

namespace script {

namespace {

// Implements the script properties of text fields as native accessors on the prototype they share.
// Each accessor asks Field for the state behind `self`; when there is none, getters give undefined
// and setters do nothing. A field can also be bound to a script variable named by a path: reading
// the text pulls the variable in, setting the text pushes it out, and binding decides which side
// starts. Lengths and selection positions count units that depend on the SWF version, so edits
// convert the text to units and back.
TextFieldState* Field(Vm& vm, const Value& self) {
    Clip* clip = vm.ClipOf(self);
    return clip != nullptr ? clip->TextField() : nullptr;
}

// The member pointer is a template argument, so each flag gets a plain function of its own that
// fits NativeCode without captured data.
template <bool TextFieldState::*Member>
Value GetFlag(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr ? Value(f->*Member) : Value();
}

template <bool TextFieldState::*Member>
Value SetFlag(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        f->*Member = ToBoolean(vm, args[0]);
    }
    return Value();
}

template <std::uint32_t TextFieldState::*Member>
Value GetColor(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr ? Value(double(f->*Member)) : Value();
}

template <std::uint32_t TextFieldState::*Member>
Value SetColor(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        // The conversion through a signed integer lets negative numbers wrap, and the mask keeps
        // the low 24 bits: -1 becomes 0xFFFFFF and 0xFF112233 becomes 0x112233.
        f->*Member = std::uint32_t(ToInt32(ToNumber(vm, args[0]))) & 0xFFFFFF;
    }
    return Value();
}

// The object and name a field's variable path names ("a.b:c", "a.b.c" or "c"), each step a
// property from the field's parent; false when the field has no variable or it leads nowhere.
bool BoundVariable(Vm& vm, Clip* field, Object*& holder, std::string& name) {
    const TextFieldState* f = field->TextField();
    if (f == nullptr || f->variable.empty() || field->Parent() == nullptr) {
        return false;
    }
    const std::string& path = f->variable;
    // The path starts at the field's parent, not at the field, so a field without a parent cannot
    // be bound.
    holder = vm.ClipObject(field->Parent());
    std::size_t start = 0;
    // For "a.b:c" the loop steps into a, then into b, and leaves start at 4, so the name is "c". A
    // plain "c" never enters the loop and belongs to the parent itself.
    for (std::size_t end; (end = path.find_first_of(":.", start)) != std::string::npos;
         start = end + 1) {
        holder = holder->Get(vm, std::string_view(path).substr(start, end - start)).ObjectOrNull();
        if (holder == nullptr) {
            return false;
        }
    }
    name = path.substr(start);
    // A path that ends in a separator has no name and counts as unbound. The holder may already be
    // set by then, so callers use the outputs only when the result is true.
    return !name.empty();
}

// A bound field shows its variable's value once the variable is set; after binding, only
// variables of display objects are followed.
void ReadVariable(Vm& vm, Clip* field, bool binding) {
    Object* holder = nullptr;
    std::string name;
    // While binding, a variable of any object is read. Later reads need the holder to be a
    // ClipObject, so a plain object gives its value once.
    if (BoundVariable(vm, field, holder, name) &&
        (binding || dynamic_cast<ClipObject*>(holder) != nullptr)) {
        const Value value = holder->Get(vm, name);
        // An undefined variable leaves the field's present text alone.
        if (!value.IsUndefined()) {
            field->TextField()->text = ToString(vm, value);
        }
    }
}

// Writes to plain objects as well as display objects, unlike the later reads in ReadVariable.
// Without a usable path nothing is written.
void WriteVariable(Vm& vm, Clip* field) {
    Object* holder = nullptr;
    std::string name;
    if (BoundVariable(vm, field, holder, name)) {
        holder->Set(vm, name, Value(field->TextField()->text));
    }
}

// Keeps the selection inside the text after the text changed.
void ClampSelection(Vm& vm, TextFieldState& f) {
    // Positions are units, so the limit is the unit length and not the byte size. Each end is
    // clamped alone: a selection of 3 to 8 in a text of 5 units becomes 3 to 5.
    const std::size_t length = UnitLength(f.text, vm.Version());
    f.selectionBegin = std::min(f.selectionBegin, length);
    f.selectionEnd = std::min(f.selectionEnd, length);
}

Value GetText(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr) {
        return Value();
    }
    // Refreshes the text first, so the script sees the variable's current value.
    ReadVariable(vm, vm.ClipOf(self), false);
    return Value(f->text);
}

Value SetText(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        f->text = ToString(vm, args[0]);
        // A maxChars of 0 means no limit. The limit counts units: with 3, "hello" is cut to "hel".
        if (f->maxChars > 0 && UnitLength(f->text, vm.Version()) > std::size_t(f->maxChars)) {
            f->text = FromUnits(ToUnits(f->text, vm.Version()).substr(0, std::size_t(f->maxChars)),
                                vm.Version());
        }
        // The order matters from here: the selection is clamped to the text after the cut, the
        // variable receives that same cut text, and the box is fitted last, once text and formats
        // are settled.
        ClampSelection(vm, *f);
        ResetFormats(*f);
        WriteVariable(vm, vm.ClipOf(self));
        FitAutoSize(vm.ClipOf(self));
    }
    return Value();
}

// A two-byte UTF-8 letter such as é counts as 2 up to SWF 5 and as 1 from SWF 6.
Value GetLength(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr ? Value(double(UnitLength(f->text, vm.Version()))) : Value();
}

Value GetType(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr ? Value(f->input ? "input" : "dynamic") : Value();
}

Value SetType(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        const std::string type = FoldName(ToString(vm, args[0]));
        // An unknown word keeps the current type, whereas an unknown autoSize word turns sizing
        // off.
        if (type == "input" || type == "dynamic") {
            f->input = type == "input";
        }
    }
    return Value();
}

Value GetMaxChars(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr) {
        return Value();
    }
    // Scripts see null for "no limit", which is stored as 0.
    return f->maxChars > 0 ? Value(double(f->maxChars)) : Value::Null();
}

Value SetMaxChars(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        const double n = ToNumber(vm, args[0]);
        // NaN, infinities, zero and negative numbers all mean no limit. The cap comes before the
        // cast because converting a double beyond the int range is undefined. Fractions are cut
        // off, so 0.5 also ends as 0.
        f->maxChars = std::isfinite(n) && n > 0 ? int(std::min(n, 2147483647.0)) : 0;
    }
    return Value();
}

Value GetVariable(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr) {
        return Value();
    }
    return f->variable.empty() ? Value::Null() : Value(f->variable);
}

Value SetVariable(Vm& vm, const Value& self, Args& args) {
    if (TextFieldState* f = Field(vm, self); f != nullptr && !args.empty()) {
        // Null and undefined unbind the field. Without this test they would be turned into strings
        // and taken as variable names.
        f->variable = args[0].IsNullish() ? "" : ToString(vm, args[0]);
        // Bound anew, the field starts again from the text it was placed with.
        f->text = f->placedText;
        ClampSelection(vm, *f);
        // Must follow the new path and the restored text, because binding may copy that text into
        // the variable.
        BindTextVariable(vm, vm.ClipOf(self));
    }
    return Value();
}

Value GetAutoSize(Vm& vm, const Value& self, Args&) {
    TextFieldState* f = Field(vm, self);
    return f != nullptr ? Value(f->autoSize) : Value();
}

Value SetAutoSize(Vm& vm, const Value& self, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr || args.empty()) {
        return Value();
    }
    // Booleans are handled before the string conversion, since "true" is none of the words below
    // and would turn sizing off.
    if (args[0].IsBoolean()) {
        f->autoSize = ToBoolean(vm, args[0]) ? "left" : "none";
        FitAutoSize(vm.ClipOf(self));
        return Value();
    }
    const std::string mode = FoldName(ToString(vm, args[0]));
    f->autoSize = mode == "left" || mode == "center" || mode == "right" ? mode : "none";
    FitAutoSize(vm.ClipOf(self));
    return Value();
}

// Puts text in place of the selection and leaves the caret after it.
Value ReplaceSel(Vm& vm, const Value& self, Args& args) {
    TextFieldState* f = Field(vm, self);
    if (f == nullptr || args.empty()) {
        return Value();
    }
    const int version = vm.Version();
    std::u16string units = ToUnits(f->text, version);
    const std::u16string inserted = ToUnits(ToString(vm, args[0]), version);
    // The selection may run backwards, so the smaller end is the start, and both are held within
    // the text. With "hello", a selection from 4 to 1 and "XY" inserted, units 1 to 4 are
    // replaced, giving "hXYo".
    const std::size_t begin = std::min({f->selectionBegin, f->selectionEnd, units.size()});
    const std::size_t end = std::min(std::max(f->selectionBegin, f->selectionEnd), units.size());
    units.replace(begin, end - begin, inserted);
    f->text = FromUnits(units, version);
    // In that example the caret lands at 3. Inserting an empty string deletes the selection and
    // leaves the caret at its start.
    f->selectionBegin = f->selectionEnd = begin + inserted.size();
    return Value();
}

// A null setter makes the property read-only, as for length.
void Accessor(Vm& vm, const char* name, NativeCode get, NativeCode set) {
    vm.textFieldProto->DefineAccessor(vm, name, vm.NewFunction(get),
                                      set != nullptr ? vm.NewFunction(set) : nullptr, kDontEnum);
}

}  // namespace

// A variable that already has a value wins over the field's text. Otherwise the text becomes the
// variable's first value, and an empty text leaves the variable undefined. The path must already
// be in the field's state when this runs.
void BindTextVariable(Vm& vm, Clip* field) {
    Object* holder = nullptr;
    std::string name;
    if (!BoundVariable(vm, field, holder, name)) {
        return;
    }
    if (holder->Get(vm, name).IsUndefined()) {
        if (!field->TextField()->text.empty()) {
            WriteVariable(vm, field);
        }
        return;
    }
    ReadVariable(vm, field, true);
}

void InstallTextField(Vm& vm) {
    using S = TextFieldState;
    Accessor(vm, "text", GetText, SetText);
    Accessor(vm, "length", GetLength, nullptr);
    Accessor(vm, "type", GetType, SetType);
    Accessor(vm, "maxChars", GetMaxChars, SetMaxChars);
    Accessor(vm, "variable", GetVariable, SetVariable);
    Accessor(vm, "autoSize", GetAutoSize, SetAutoSize);
    Accessor(vm, "html", GetFlag<&S::html>, SetFlag<&S::html>);
    Accessor(vm, "multiline", GetFlag<&S::multiline>, SetFlag<&S::multiline>);
    Accessor(vm, "wordWrap", GetFlag<&S::wordWrap>, SetFlag<&S::wordWrap>);
    Accessor(vm, "password", GetFlag<&S::password>, SetFlag<&S::password>);
    Accessor(vm, "border", GetFlag<&S::border>, SetFlag<&S::border>);
    Accessor(vm, "background", GetFlag<&S::background>, SetFlag<&S::background>);
    Accessor(vm, "selectable", GetFlag<&S::selectable>, SetFlag<&S::selectable>);
    Accessor(vm, "embedFonts", GetFlag<&S::embedFonts>, SetFlag<&S::embedFonts>);
    // The setter is not SetColor because the colour must also reach the formats of the existing
    // text and of new text.
    Accessor(vm, "textColor", GetColor<&S::textColor>, SetTextColor);
    Accessor(vm, "backgroundColor", GetColor<&S::backgroundColor>, SetColor<&S::backgroundColor>);
    Accessor(vm, "borderColor", GetColor<&S::borderColor>, SetColor<&S::borderColor>);
    vm.Method(vm.textFieldProto, "replaceSel", ReplaceSel);
    InstallTextFieldFormats(vm);
}

}  // namespace script
