#include <string>

#include "stage/script/ArrayObject.h"
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

std::string ToXml(Vm& vm, const Value& v);

// The value's `length`, for any value that has properties.
int LengthOf(Vm& vm, Object* o) {
    const double n = o != nullptr ? ToInteger(ToNumber(vm, o->Get(vm, "length"))) : 0;
    return n > 0 && n < 1e7 ? int(n) : 0;
}

Object* AsObjectOrNull(Vm& vm, const Value& v) {
    return v.IsNullish() ? nullptr : ToObject(vm, v);
}

std::string ArrayToXml(Vm& vm, const Value& v) {
    Object* o = AsObjectOrNull(vm, v);
    std::string out = "<array>";
    for (int i = 0, n = LengthOf(vm, o); i < n; ++i) {
        const std::string id = std::to_string(i);
        out += "<property id=\"" + id + "\">" + ToXml(vm, o->Get(vm, id)) + "</property>";
    }
    return out + "</array>";
}

// The arguments of a call: the first one names the function and is left out.
std::string ArgumentsToXml(Vm& vm, const Value& v) {
    Object* o = AsObjectOrNull(vm, v);
    std::string out = "<arguments>";
    for (int i = 1, n = LengthOf(vm, o); i < n; ++i) {
        out += ToXml(vm, o->Get(vm, std::to_string(i)));
    }
    return out + "</arguments>";
}

std::string ObjectToXml(Vm& vm, const Value& v) {
    std::string out = "<object>";
    if (Object* o = v.ObjectOrNull()) {
        for (const std::string& key : EnumerationKeys(vm, o)) {
            out += "<property id=\"" + key + "\">" + ToXml(vm, o->Get(vm, key)) + "</property>";
        }
    }
    return out + "</object>";
}

// An empty string is written as "null", as the container's quoting leaves it.
std::string ToXml(Vm& vm, const Value& v) {
    switch (v.type()) {
        case Value::Type::Undefined:
            return "<undefined/>";
        case Value::Type::Null:
            return "<null/>";
        case Value::Type::Boolean:
            return v.AsBoolean() ? "<true/>" : "<false/>";
        case Value::Type::Number:
            return "<number>" + ToString(vm, v) + "</number>";
        case Value::Type::String:
            return "<string>" + (v.AsString().empty() ? "null" : XmlEscaped(v.AsString())) +
                   "</string>";
        case Value::Type::Object:
            break;
    }
    if (v.AsObject()->Kind() == ObjectKind::Function) {
        return "<null/>";
    }
    if (dynamic_cast<ArrayObject*>(v.AsObject()) != nullptr) {
        return ArrayToXml(vm, v);
    }
    return ObjectToXml(vm, v);
}

// Quotes for a script string: each " gains a backslash; nothing or an empty string gives null.
Value JsQuoteString(Vm& vm, const Value&, Args& args) {
    const std::string text = args.empty() ? std::string() : ToString(vm, args[0]);
    if (text.empty()) {
        return Value::Null();
    }
    std::string out;
    for (char c : text) {
        if (c == '"') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return Value(out);
}

template <std::string (*Write)(Vm&, const Value&)>
Value Writer(Vm& vm, const Value&, Args& args) {
    return Value(Write(vm, Arg(args, 0)));
}

Value False(Vm&, const Value&, Args&) {
    return Value(false);
}

Value Null(Vm&, const Value&, Args&) {
    return Value::Null();
}

}  // namespace

// With no container to call, ExternalInterface is unavailable; its helpers that write the
// container's XML form of values still answer, since movies call them directly.
void InstallExternalInterface(Vm& vm) {
    Object* ctor = vm.NewClass(vm.NewObject(), Null);
    ctor->Define(vm, "available", Value(false), kDontEnum);
    vm.Method(ctor, "addCallback", False);
    vm.Method(ctor, "call", Null);
    vm.Method(ctor, "_jsQuoteString", JsQuoteString);
    vm.Method(ctor, "_toXML", Writer<ToXml>);
    vm.Method(ctor, "_arrayToXML", Writer<ArrayToXml>);
    vm.Method(ctor, "_argumentsToXML", Writer<ArgumentsToXml>);
    vm.Method(ctor, "_objectToXML", Writer<ObjectToXml>);
    Package(vm, "external")->Define(vm, "ExternalInterface", Value(ctor), kDontEnum);
}

}  // namespace script
