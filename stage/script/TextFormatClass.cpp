// TextFormat: a plain object of the format's values, in the order of the constructor's
// arguments and then the rest.
#include "stage/script/TextFormatClass.h"

#include <array>
#include <cmath>

#include "stage/script/ArrayObject.h"
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// The first 13 names must stay in the order of the constructor's arguments, because Construct uses
// an argument's index as the index here.
constexpr std::array kFields = {
    "font",    "size",        "color",    "bold",       "italic",      "underline",
    "url",     "target",      "align",    "leftMargin", "rightMargin", "indent",
    "leading", "blockIndent", "tabStops", "bullet",     "kerning",     "letterSpacing"};

Value Number(const std::optional<double>& n) {
    return n ? Value(*n) : Value::Null();
}

Value Flag(const std::optional<bool>& b) {
    return b ? Value(*b) : Value::Null();
}

Value Text(const std::optional<std::string>& s) {
    return s ? Value(*s) : Value::Null();
}

// Unset values are written as null and not left out, so the object has the same properties as one
// from Construct, and TextFormatFromObject reads them back as unset.
void Put(Vm& vm, Object* o, const TextFormat& f) {
    o->Set(vm, "font", Text(f.font));
    o->Set(vm, "size", Number(f.size));
    o->Set(vm, "color", f.color ? Value(double(*f.color)) : Value::Null());
    o->Set(vm, "bold", Flag(f.bold));
    o->Set(vm, "italic", Flag(f.italic));
    o->Set(vm, "underline", Flag(f.underline));
    o->Set(vm, "url", Text(f.url));
    o->Set(vm, "target", Text(f.target));
    o->Set(vm, "align", Text(f.align));
    o->Set(vm, "leftMargin", Number(f.leftMargin));
    o->Set(vm, "rightMargin", Number(f.rightMargin));
    o->Set(vm, "indent", Number(f.indent));
    o->Set(vm, "leading", Number(f.leading));
    o->Set(vm, "blockIndent", Number(f.blockIndent));
    if (f.tabStops) {
        std::vector<Value> stops(f.tabStops->begin(), f.tabStops->end());
        o->Set(vm, "tabStops", Value(vm.NewArray(stops)));
    } else {
        o->Set(vm, "tabStops", Value::Null());
    }
    o->Set(vm, "bullet", Flag(f.bullet));
    o->Set(vm, "kerning", Flag(f.kerning));
    o->Set(vm, "letterSpacing", Number(f.letterSpacing));
}

// The class is looked up by its global name on each call, so the result follows whatever the
// global holds then. It is null when the class or its prototype is not an object.
Object* TextFormatProto(Vm& vm) {
    Object* ctor = vm.global->Get(vm, "TextFormat").ObjectOrNull();
    return ctor != nullptr ? ctor->Get(vm, "prototype").ObjectOrNull() : nullptr;
}

// new TextFormat(font, size, color, bold, italic, underline, url, target, align, leftMargin,
// rightMargin, indent, leading)
Value Construct(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr) {
        return Value();
    }
    // Nulls go in first, so that a short argument list still leaves all 18 properties on the
    // object.
    for (const char* name : kFields) {
        o->Set(vm, name, Value::Null());
    }
    // Arguments are stored unconverted, and those past the 13th are ignored. Given "a", undefined
    // and 20, the font is "a", the size stays null and the color is 20.
    for (std::size_t i = 0; i < args.size() && i < 13; ++i) {
        o->Set(vm, kFields[i], args[i].IsUndefined() ? Value::Null() : args[i]);
    }
    return Value();
}

}  // namespace

Object* NewTextFormatObject(Vm& vm, const TextFormat& format) {
    Object* o = vm.NewObject();
    // With no prototype to take, the object keeps the one NewObject gave it.
    if (Object* proto = TextFormatProto(vm)) {
        o->SetProto(proto);
    }
    Put(vm, o, format);
    return o;
}

TextFormat TextFormatFromObject(Vm& vm, Object* object) {
    TextFormat f;
    if (object == nullptr) {
        return f;
    }
    auto get = [&](const char* name) -> std::optional<Value> {
        Value v = object->Get(vm, name);
        return v.IsNullish() ? std::nullopt : std::optional<Value>(v);
    };
    // A value that converts to NaN or an infinity is left unset, as if the object had not given
    // it.
    auto number = [&](const char* name, std::optional<double>& out) {
        if (const auto v = get(name)) {
            const double n = ToNumber(vm, *v);
            if (std::isfinite(n)) {
                out = n;
            }
        }
    };
    auto flag = [&](const char* name, std::optional<bool>& out) {
        if (const auto v = get(name)) {
            out = ToBoolean(vm, *v);
        }
    };
    auto text = [&](const char* name, std::optional<std::string>& out) {
        if (const auto v = get(name)) {
            out = ToString(vm, *v);
        }
    };
    text("font", f.font);
    number("size", f.size);
    if (const auto v = get("color")) {
        // Only the low 24 bits are kept: -1 becomes 0xFFFFFF, and 0x1FF0000 becomes 0xFF0000.
        f.color = std::uint32_t(ToInt32(ToNumber(vm, *v))) & 0xFFFFFF;
    }
    flag("bold", f.bold);
    flag("italic", f.italic);
    flag("underline", f.underline);
    text("url", f.url);
    text("target", f.target);
    if (const auto v = get("align")) {
        const std::string align = FoldName(ToString(vm, *v));
        // Any other word leaves the alignment unset, so applying the format keeps the one the text
        // has.
        if (align == "left" || align == "right" || align == "center" || align == "justify") {
            f.align = align;
        }
    }
    number("leftMargin", f.leftMargin);
    number("rightMargin", f.rightMargin);
    number("indent", f.indent);
    number("leading", f.leading);
    number("blockIndent", f.blockIndent);
    // Only a script array counts. An empty one gives a list that is set but empty, which Apply
    // copies over existing stops; any other value leaves them alone.
    if (const auto v = get("tabStops"); v && v->IsObject()) {
        if (auto* array = dynamic_cast<ArrayObject*>(v->AsObject())) {
            std::vector<double> stops;
            for (const Value& stop : ElementsOf(vm, array)) {
                stops.push_back(ToNumber(vm, stop));
            }
            f.tabStops = std::move(stops);
        }
    }
    flag("bullet", f.bullet);
    flag("kerning", f.kerning);
    number("letterSpacing", f.letterSpacing);
    return f;
}

// NewTextFormatObject finds this prototype through the global defined here, so this has to run
// before format objects are made for scripts.
void InstallTextFormat(Vm& vm) {
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, Construct);
    vm.global->Define(vm, "TextFormat", Value(ctor), kDontEnum);
}

}  // namespace script
