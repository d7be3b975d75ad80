/*
 * Converts script values between types, and compares and adds them, by rules that change with the
 * SWF version the Vm reports. Objects pass through Primitive, which calls their valueOf or
 * toString, so ToNumber, ToString, Add, LessThan and LooseEquals may run script code. ToObject
 * goes the other way and wraps a primitive with the help of WrapperKind and HoldPrimitive. The
 * order of conversions is visible to scripts and must be kept. Functions that take no Vm, such as
 * StringToNumber and ToInt32, run no script.
 */
#include "stage/script/Convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "stage/script/Classes.h"
#include "stage/script/ClipObject.h"
#include "stage/script/Object.h"
#include "stage/script/StringUnits.h"
#include "stage/script/Vm.h"
#include "swf/Limits.h"

namespace script {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Objects turn to primitives through valueOf (toString for a string hint and for dates); a
// method that gives an object gives that object, and an object with neither method gives
// undefined (though it reads as "[type Object]" as a string, as does a toString giving
// undefined).
bool CallConverter(Vm& vm, Object* object, std::string_view name, Value& result) {
    const Value method = object->Get(vm, name);
    if (FunctionObject* f = dynamic_cast<FunctionObject*>(method.ObjectOrNull())) {
        // A native counts as a level here, so that one converting its own object again
        // (String's valueOf on a plain object) ends at the limit instead of the stack's end.
        std::optional<Vm::CallDepth> depth;
        // The depth guard lives until this function returns, so it covers the call below. It is
        // taken for natives alone.
        if (dynamic_cast<NativeFunction*>(f) != nullptr) {
            depth.emplace(vm);
        }
        Args none;
        result = f->Call(vm, Value(object), none);
        return true;
    }
    return false;
}

// Sets `found` when the object had a method to call.
Value Primitive(Vm& vm, const Value& value, Hint hint, bool& found) {
    Object* object = value.ObjectOrNull();
    // A primitive needs no method and counts as found, so ToString does not take it for an object
    // without converters.
    found = object == nullptr;
    if (object == nullptr) {
        return value;
    }
    if (hint == Hint::None) {
        hint = object->Kind() == ObjectKind::Date ? Hint::String : Hint::Number;
    }
    Value result;
    const char* first = hint == Hint::String ? "toString" : "valueOf";
    const char* second = hint == Hint::String ? "valueOf" : "toString";
    // The second method is tried only when the first is missing. A first method that returns an
    // object ends the search with that object.
    found = CallConverter(vm, object, first, result) || CallConverter(vm, object, second, result);
    return result;
}

}  // namespace

Value ToPrimitive(Vm& vm, const Value& value, Hint hint) {
    bool found = false;
    return Primitive(vm, value, hint, found);
}

// Checks the whole text against the accepted forms before strtod sees it, because strtod alone
// would also take prefixes, hexadecimal and words such as "nan". So " 12" gives 12, while "12 "
// and "12px" give NaN.
double StringToNumber(std::string_view text, int version) {
    std::size_t i = 0;
    const std::size_t end = text.size();
    // Blanks may lead but not trail.
    while (i < end && IsBlank(text[i])) {
        ++i;
    }
    const std::string_view t = text.substr(i, end - i);
    if (t.empty()) {
        return kNaN;
    }
    // The prefix has to come first, so a signed "-0x10" falls through to the decimal scan, stops
    // at the x and gives NaN. So does "0x" without digits.
    if (version >= 6 && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        std::uint32_t n = 0;
        for (char c : t.substr(2)) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) {
                return kNaN;
            }
            // Unsigned arithmetic wraps, so the last eight digits decide: "0xFFFFFFFF" becomes -1
            // and "0x100000001" becomes 1.
            n = n * 16 + std::uint32_t(d);
        }
        return double(std::int32_t(n));
    }
    std::size_t p = 0;
    if (t[p] == '+' || t[p] == '-') {
        ++p;
    }
    if (t.substr(p) == "Infinity") {
        return kNaN;
    }
    // From SWF 6 a leading zero makes the digits octal, when they all are and no blank leads;
    // the value wraps to 32 bits before its sign.
    if (version >= 6 && i == 0 && t.size() > p + 1 && t[p] == '0' &&
        t.find_first_not_of("01234567", p) == std::string_view::npos) {
        // "010" gives 8 and "-010" gives -8, but "08" holds a digit that is not octal and goes on
        // to the decimal scan as 8.
        std::uint32_t n = 0;
        for (char c : t.substr(p)) {
            n = n * 8 + std::uint32_t(c - '0');
        }
        const double v = double(std::int32_t(n));
        return t[0] == '-' ? -v : v;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." does not.
    bool digits = false;
    std::size_t q = p;
    while (q < t.size() && std::isdigit(static_cast<unsigned char>(t[q]))) {
        ++q;
        digits = true;
    }
    if (q < t.size() && t[q] == '.') {
        ++q;
        while (q < t.size() && std::isdigit(static_cast<unsigned char>(t[q]))) {
            ++q;
            digits = true;
        }
    }
    if (!digits) {
        return kNaN;
    }
    if (q < t.size() && (t[q] == 'e' || t[q] == 'E')) {
        std::size_t e = q + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-')) {
            ++e;
        }
        // The exponent is taken only when a digit follows. In "1e" the scan stays at the e, and
        // the check for leftover text below gives NaN.
        if (e < t.size() && std::isdigit(static_cast<unsigned char>(t[e]))) {
            q = e;
            while (q < t.size() && std::isdigit(static_cast<unsigned char>(t[q]))) {
                ++q;
            }
        }
    }
    if (q != t.size()) {
        return kNaN;
    }
    // The copy supplies the terminating null that strtod needs and a string_view does not promise.
    return std::strtod(std::string(t).c_str(), nullptr);
}

double ToNumber(Vm& vm, const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            // The same undefined variable thus adds as 0 in an older movie and turns the sum into
            // NaN from version 7.
            return vm.Version() >= 7 ? kNaN : 0.0;
        case Value::Type::Boolean:
            return value.AsBoolean() ? 1 : 0;
        case Value::Type::Number:
            // SWF 4 knows no NaN or infinities: they count as 0.
            return vm.Version() <= 4 && !std::isfinite(value.AsNumber()) ? 0.0 : value.AsNumber();
        case Value::Type::String: {
            // SWF 4 reads a string that is no number as 0.
            const double n = StringToNumber(value.AsString(), vm.Version());
            return vm.Version() <= 4 && std::isnan(n) ? 0.0 : n;
        }
        case Value::Type::Object: {
            const Value p = ToPrimitive(vm, value, Hint::Number);
            // An object that converts to another object is NaN; this test also keeps the recursion
            // to one step.
            return p.IsObject() ? kNaN : ToNumber(vm, p);
        }
    }
    return kNaN;
}

std::string NumberToString(double number) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number > 0 ? "Infinity" : "-Infinity";
    }
    // Catches negative zero too, which printf would write as "-0".
    if (number == 0) {
        return "0";
    }
    char buffer[40];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as "0.3".
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    std::string s = buffer;
    if (std::isinf(std::strtod(buffer, nullptr))) {
        // Rounding up past the largest double would read back as infinite: cut the digits.
        std::snprintf(buffer, sizeof buffer, "%.17e", number);
        s = buffer;
        const std::size_t point = s.find('.');
        // Keeps fourteen decimals without rounding. The largest double would round to
        // 1.79769313486232e+308, which is past the range; cut, it reads 1.79769313486231e+308.
        s = s.substr(0, point + 15) + s.substr(s.find('e'));
        while (s[s.find('e') - 1] == '0') {
            s.erase(s.find('e') - 1, 1);
        }
    }
    const std::size_t e = s.find('e');
    if (e == std::string::npos) {
        return s;
    }
    // "1e-05" becomes "1e-5", as Flash writes exponents.
    std::string mantissa = s.substr(0, e);
    // printf writes the exponent with a sign and at least two digits, so the sign is right after
    // the e. It stays even when it is a plus: 1e21 gives "1e+21".
    const char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() > 1 && digits[0] == '0') {
        digits.erase(0, 1);
    }
    return mantissa + "e" + sign + digits;
}

// Radix 10 and radixes outside 2 to 36 give the decimal text. The others print only the whole
// 32-bit part, so 255.9 in radix 16 is "ff".
std::string NumberToRadix(double number, int radix) {
    if (radix == 10 || radix < 2 || radix > 36) {
        return NumberToString(number);
    }
    // A value with no 32-bit form reads as the lowest one, whose negation stays negative, so
    // its digits come from negative remainders below '0', as the player prints them.
    const std::int32_t whole =
        std::isfinite(number) ? ToInt32(number) : std::numeric_limits<std::int32_t>::min();
    // Negating as unsigned avoids signed overflow, which is undefined; the lowest value comes out
    // as itself.
    std::int32_t n = whole < 0 ? std::int32_t(0u - std::uint32_t(whole)) : whole;
    std::string out;
    // The body runs before the test so that 0 still yields one digit. Digits come lowest first and
    // go in at the front. The lowest value in radix 16 leaves seven remainders of 0 and then -8,
    // which prints as "-(0000000".
    do {
        const int r = n % radix;
        out.insert(out.begin(), r >= 0 ? "0123456789abcdefghijklmnopqrstuvwxyz"[r] : char('0' + r));
        n /= radix;
    } while (n != 0);
    return whole < 0 ? "-" + out : out;
}

std::string ToString(Vm& vm, const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
            return vm.Version() >= 7 ? "undefined" : "";
        case Value::Type::Null:
            return "null";
        case Value::Type::Boolean:
            return value.AsBoolean() ? "true" : "false";
        case Value::Type::Number:
            return NumberToString(value.AsNumber());
        case Value::Type::String:
            return value.AsString();
        case Value::Type::Object: {
            Object* object = value.AsObject();
            if (object->Kind() == ObjectKind::MovieClip ||
                object->Kind() == ObjectKind::TextField || object->Kind() == ObjectKind::Button) {
                // Objects of these kinds read as their target path while ClipOf finds a clip for
                // them; otherwise they convert like plain objects.
                if (Clip* clip = vm.ClipOf(value)) {
                    return vm.TargetPath(clip);
                }
            }
            bool found = false;
            const Value p = Primitive(vm, value, Hint::String, found);
            if (p.IsObject() || p.IsUndefined() || !found) {
                return object->Kind() == ObjectKind::Function ? "[type Function]" : "[type Object]";
            }
            // The result is no object at this point, so the recursion ends here; it spells out a
            // number, boolean or null that toString returned.
            return ToString(vm, p);
        }
    }
    return "";
}

// Runs no script: an object is true whatever it holds, even a Boolean wrapper around false.
bool ToBoolean(Vm& vm, const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return false;
        case Value::Type::Boolean:
            return value.AsBoolean();
        case Value::Type::Number:
            return value.AsNumber() != 0 && !std::isnan(value.AsNumber());
        case Value::Type::String: {
            if (vm.Version() >= 7) {
                return !value.AsString().empty();
            }
            // Before version 7 a string counts by its number, so "1" is true but "0" and "true"
            // are false. From 7 all three are true.
            const double n = StringToNumber(value.AsString(), vm.Version());
            return n != 0 && !std::isnan(n);
        }
        case Value::Type::Object:
            return true;
    }
    return false;
}

// Wraps modulo 2^32 before casting, since casting a double outside the target range is undefined.
// fmod keeps the sign, so negative remainders are moved up: -1 becomes 4294967295 and ends as -1
// again, and 4294967301 becomes 5. NaN and infinities give 0.
std::int32_t ToInt32(double number) {
    if (!std::isfinite(number)) {
        return 0;
    }
    const double t = std::trunc(number);
    const double m = std::fmod(t, 4294967296.0);
    const double u = m < 0 ? m + 4294967296.0 : m;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
}

std::uint32_t ToUint32(double number) {
    return static_cast<std::uint32_t>(ToInt32(number));
}

// Infinities pass through unchanged, so a caller has to bound the result before casting it to an
// integer type.
double ToInteger(double number) {
    return std::isnan(number) ? 0 : std::trunc(number);
}

// Recognises the built-in classes by their prototype object, not by name, so one reached through
// another variable still counts. Plain stands for "no wrapper class", as for functions written in
// script.
ObjectKind WrapperKind(Vm& vm, Object* constructor) {
    if (dynamic_cast<NativeFunction*>(constructor) == nullptr) {
        return ObjectKind::Plain;
    }
    const Object* proto = constructor->Get(vm, "prototype").ObjectOrNull();
    return proto == nullptr           ? ObjectKind::Plain
           : proto == vm.booleanProto ? ObjectKind::Boolean
           : proto == vm.numberProto  ? ObjectKind::Number
           : proto == vm.stringProto  ? ObjectKind::String
                                      : ObjectKind::Plain;
}

// Turns an existing object into a wrapper. Without an argument it holds false, 0 or the empty
// string; a kind other than these three is set and gets no primitive.
void HoldPrimitive(Vm& vm, Object* o, ObjectKind kind, const Args& args) {
    o->SetKind(kind);
    if (kind == ObjectKind::Boolean) {
        o->primitive = Value(!args.empty() && ToBoolean(vm, args[0]));
    } else if (kind == ObjectKind::Number) {
        o->primitive = Value(args.empty() ? 0.0 : ToNumber(vm, args[0]));
    } else if (kind == ObjectKind::String) {
        const std::string text = args.empty() ? std::string() : ToString(vm, args[0]);
        // A wrapper's own `length` is hidden and permanent, yet a script may overwrite it.
        o->Define(vm, "length", Value(double(UnitLength(text, vm.Version()))),
                  kDontEnum | kDontDelete);
        o->primitive = Value(text);
    }
}

// A primitive becomes an object through the class its type names on _global now: the built-in
// class wraps it, a movie's own class is constructed with it (as when a movie replaces
// _global.Number), and anything else gives no object.
Object* ToObject(Vm& vm, const Value& value) {
    const char* className = nullptr;
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return nullptr;
        case Value::Type::Object:
            return value.AsObject();
        case Value::Type::Boolean:
            className = "Boolean";
            break;
        case Value::Type::Number:
            className = "Number";
            break;
        case Value::Type::String:
            className = "String";
            break;
    }
    const Value constructor = vm.global->Get(vm, className);
    Object* c = constructor.ObjectOrNull();
    if (c == nullptr || c->Kind() != ObjectKind::Function) {
        return nullptr;
    }
    Args args{value};
    // A class written in script is constructed in the ordinary way. For a native one the
    // constructor is not called: the wrapper is built below by hand.
    if (dynamic_cast<NativeFunction*>(c) == nullptr) {
        return vm.Construct(constructor, args).ObjectOrNull();
    }
    const ObjectKind kind = WrapperKind(vm, c);
    // A native function that is none of the three wrapper classes gives no object.
    if (kind == ObjectKind::Plain) {
        return nullptr;
    }
    Object* wrapper = vm.heap.Make<Object>(c->Get(vm, "prototype").ObjectOrNull(), kind);
    HoldPrimitive(vm, wrapper, kind, args);
    return wrapper;
}

// Runs no conversion, so null and undefined differ, and NaN differs from itself by the rules of
// C++. Two script objects are also equal when their clips share a path.
bool StrictEquals(const Value& a, const Value& b) {
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return true;
        case Value::Type::Boolean:
            return a.AsBoolean() == b.AsBoolean();
        case Value::Type::Number:
            return a.AsNumber() == b.AsNumber();
        case Value::Type::String:
            return a.AsString() == b.AsString();
        case Value::Type::Object:
            return a.AsObject() == b.AsObject() || SameClipPath(a.AsObject(), b.AsObject());
    }
    return false;
}

bool LooseEquals(Vm& vm, const Value& a, const Value& b) {
    using T = Value::Type;
    if (a.type() == b.type()) {
        if (a.IsNumber() && vm.Version() <= 6 && std::isnan(a.AsNumber()) &&
            std::isnan(b.AsNumber())) {
            return true;  // up to SWF 6, NaN equals NaN
        }
        // Clips are settled before the version 5 rule, so they compare by identity or path and
        // their valueOf is not called.
        if (a.IsObject() && vm.ClipOf(a) != nullptr) {
            return StrictEquals(a, b);
        }
        if (a.IsObject() && vm.Version() <= 5 && a.AsObject() != b.AsObject()) {
            // SWF 5 compares two objects by their primitive values.
            const Value pa = ToPrimitive(vm, a);
            const Value pb = ToPrimitive(vm, b);
            return !pa.IsObject() && !pb.IsObject() && LooseEquals(vm, pa, pb);
        }
        return StrictEquals(a, b);
    }
    // The types differ here, so this is null against undefined.
    if (a.IsNullish() && b.IsNullish()) {
        return true;
    }
    if (a.IsObject() && b.IsNullish()) {
        // An object equals null when its conversion gives null or undefined, which includes an
        // object with neither valueOf nor toString.
        return ToPrimitive(vm, a).IsNullish();
    }
    if (b.IsObject() && a.IsNullish()) {
        return ToPrimitive(vm, b).IsNullish();
    }
    // Stops null before the numeric rules, where versions below 7 would turn it into 0 and make it
    // equal to 0.
    if (a.IsNullish() || b.IsNullish()) {
        return false;
    }
    if (a.type() == T::Number && b.type() == T::String) {
        return a.AsNumber() == ToNumber(vm, b);
    }
    if (a.type() == T::String && b.type() == T::Number) {
        return ToNumber(vm, a) == b.AsNumber();
    }
    // A boolean is compared again as 1 or 0: true == "1" becomes 1 == "1", then 1 == 1. true ==
    // "true" ends as false, since the text is no number.
    if (a.IsBoolean()) {
        return LooseEquals(vm, Value(a.AsBoolean() ? 1.0 : 0.0), b);
    }
    if (b.IsBoolean()) {
        return LooseEquals(vm, a, Value(b.AsBoolean() ? 1.0 : 0.0));
    }
    if (a.IsObject() && !b.IsObject()) {
        const Value p = ToPrimitive(vm, a);
        // A result that is still an object is unequal; going on with it could recurse without end.
        return !p.IsObject() && LooseEquals(vm, p, b);
    }
    if (b.IsObject() && !a.IsObject()) {
        const Value p = ToPrimitive(vm, b);
        return !p.IsObject() && LooseEquals(vm, a, p);
    }
    return false;
}

// Gives undefined, not false, when a side is NaN, so a caller can tell "not less" from "cannot be
// compared".
Value LessThan(Vm& vm, const Value& a, const Value& b) {
    // An operand still an object after valueOf makes the comparison false (undefined for a
    // clip), and the second is not converted when the first already is.
    const auto unordered = [&](const Value& p) {
        return vm.ClipOf(p) != nullptr ? Value() : Value(false);
    };
    const Value pa = ToPrimitive(vm, a, Hint::Number);
    if (pa.IsObject()) {
        return unordered(pa);
    }
    const Value pb = ToPrimitive(vm, b, Hint::Number);
    if (pb.IsObject()) {
        return unordered(pb);
    }
    if (pa.IsString() && pb.IsString()) {
        // Strings compare byte by byte, not by value: "10" is less than "9", and "B" is less than
        // "a".
        return Value(pa.AsString() < pb.AsString());
    }
    const double x = ToNumber(vm, pa);
    const double y = ToNumber(vm, pb);
    if (std::isnan(x) || std::isnan(y)) {
        return Value();
    }
    return Value(x < y);
}

Value Add(Vm& vm, const Value& a, const Value& b) {
    // The right operand converts first; an operand still an object converts again as the
    // other side needs it.
    const Value pb = ToPrimitive(vm, b);
    const Value pa = ToPrimitive(vm, a);
    // One string is enough to make this a concatenation: 1 + "2" is "12".
    if (pa.IsString() || pb.IsString()) {
        // For an operand without a primitive the original goes to ToString, which can name a
        // clip's path or give "[type Object]". The left text is made first here, although the
        // right side was first to become a primitive.
        const std::string sa = ToString(vm, pa.IsObject() ? a : pa);
        return Value(sa + ToString(vm, pb.IsObject() ? b : pb));
    }
    // The right side converts first here as well, which matters when a valueOf has side effects.
    const double y = ToNumber(vm, pb.IsObject() ? b : pb);
    const double x = ToNumber(vm, pa.IsObject() ? a : pa);
    return Value(x + y);
}

// Looks at the type and kind alone, so text fields and buttons read as "object", and a movie clip
// stays "movieclip" even without its display object.
std::string TypeOf(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
            return "undefined";
        case Value::Type::Null:
            return "null";
        case Value::Type::Boolean:
            return "boolean";
        case Value::Type::Number:
            return "number";
        case Value::Type::String:
            return "string";
        case Value::Type::Object:
            switch (value.AsObject()->Kind()) {
                case ObjectKind::Function:
                    return "function";
                case ObjectKind::MovieClip:
                    return "movieclip";
                default:
                    return "object";
            }
    }
    return "undefined";
}

std::size_t FrameIndex(double number) {
    constexpr double kPastEveryTimeline = double(swf::kMaxFrames) + 1;
    if (!(number >= 1)) {
        return 0;
    }
    return std::size_t(std::min(number, kPastEveryTimeline)) - 1;
}

}  // namespace script
