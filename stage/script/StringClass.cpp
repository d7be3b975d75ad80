/*
 * Implements the script String class. Methods that deal in positions turn the receiver into 16-bit
 * units with Units, work out their bounds as doubles, and turn the result back with Text. What one
 * position covers therefore depends on the movie's version: a byte below 6, a UTF-16 unit from 6
 * on, where a character above U+FFFF takes two. InstallString must run before MakeStringObject,
 * which links new objects to the prototype stored in the Vm.
 */
#include <algorithm>
#include <cmath>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"
#include "stage/script/StringUnits.h"

namespace script {

namespace {

// A String object gives up the primitive it holds; any other receiver goes through ToString, so
// the methods also work on values that are not strings.
std::u16string Units(Vm& vm, const Value& self) {
    Object* o = self.ObjectOrNull();
    const Value v = o != nullptr && o->Kind() == ObjectKind::String ? o->primitive : self;
    return ToUnits(ToString(vm, v), vm.Version());
}

Value Text(Vm& vm, const std::u16string& u) {
    return Value(FromUnits(u, vm.Version()));
}

// Calling String(x) yields a primitive, while `new String(x)` goes to StringConstruct and yields
// an object. Only a missing argument gives empty text; an explicit undefined is converted.
Value StringCall(Vm& vm, const Value&, Args& args) {
    if (args.empty()) {
        return Value("");
    }
    return Value(ToString(vm, args[0]));
}

Value StringConstruct(Vm& vm, const Value&, Args& args) {
    return Value(MakeStringObject(vm, args.empty() ? std::string() : ToString(vm, args[0])));
}

// Serves as both valueOf and toString, and gives Concat its first piece.
Value ValueOf(Vm& vm, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    if (o != nullptr && o->Kind() == ObjectKind::String) {
        return o->primitive;
    }
    return Value(ToString(vm, self));
}

// Positions wrap to 32 bits, as Flash reads them.
double Position(Vm& vm, const Value& v) {
    // The wrap makes 4294967295 read as -1. Returning a double lets callers add a length or clamp
    // without integer overflow.
    return double(ToInt32(ToNumber(vm, v)));
}

Value CharAt(Vm& vm, const Value& self, Args& args) {
    const std::u16string u = Units(vm, self);
    const double i = Position(vm, Arg(args, 0));
    if (i < 0 || i >= double(u.size())) {
        return Value("");
    }
    return Text(vm, u.substr(std::size_t(i), 1));
}

// A negative index gives NaN in every version, but one past the end gives 0 below version 6 and
// NaN from 6 on.
Value CharCodeAt(Vm& vm, const Value& self, Args& args) {
    const std::u16string u = Units(vm, self);
    const double i = Position(vm, Arg(args, 0));
    if (i < 0) {
        return Value(std::nan(""));
    }
    if (i >= double(u.size())) {
        return Value(vm.Version() < 6 ? 0.0 : std::nan(""));
    }
    return Value(double(u[std::size_t(i)]));
}

// Joining needs no positions, so it stays in byte strings and skips the conversion to units.
Value Concat(Vm& vm, const Value& self, Args& args) {
    std::string s = ToString(vm, ValueOf(vm, self, args));
    for (const Value& a : args) {
        s += ToString(vm, a);
    }
    return Value(s);
}

Value IndexOf(Vm& vm, const Value& self, Args& args) {
    if (args.empty()) {
        return Value();
    }
    const std::u16string u = Units(vm, self);
    const std::u16string needle = ToUnits(ToString(vm, Arg(args, 0)), vm.Version());
    double start = Arg(args, 1).IsUndefined() ? 0 : Position(vm, args[1]);
    // A start equal to the length goes on, so an empty needle can still be found there; one beyond
    // it finds nothing.
    if (start > double(u.size())) {
        return Value(-1.0);
    }
    // Must precede the cast below, since converting a negative double to size_t is undefined.
    start = std::max(start, 0.0);
    const std::size_t at = u.find(needle, std::size_t(start));
    return Value(at == std::u16string::npos ? -1.0 : double(at));
}

Value LastIndexOf(Vm& vm, const Value& self, Args& args) {
    if (args.empty()) {
        return Value();
    }
    const std::u16string u = Units(vm, self);
    const std::u16string needle = ToUnits(ToString(vm, Arg(args, 0)), vm.Version());
    // The start is the last position where a match may begin, and npos means no bound. In
    // "abcabc", searching for "abc" from 2 gives 0, and from 3 gives 3.
    std::size_t start = std::u16string::npos;
    if (!Arg(args, 1).IsUndefined()) {
        const double n = ToInteger(ToNumber(vm, args[1]));
        if (n < 0) {
            return Value(-1.0);
        }
        start = std::size_t(n);
    }
    const std::size_t at = u.rfind(needle, start);
    return Value(at == std::u16string::npos ? -1.0 : double(at));
}

// Negative positions count from the end: on "abcdef", slice(-3, -1) becomes 3 to 5 and gives "de".
// Bounds that cross give empty text, where Substring would swap them.
Value Slice(Vm& vm, const Value& self, Args& args) {
    if (args.empty()) {
        return Value();
    }
    const std::u16string u = Units(vm, self);
    const double len = double(u.size());
    auto clampIndex = [&](const Value& v, double fallback) {
        if (v.IsUndefined()) {
            return fallback;
        }
        double n = Position(vm, v);
        if (n < 0) {
            n += len;
        }
        return std::clamp(n, 0.0, len);
    };
    const double begin = clampIndex(Arg(args, 0), 0);
    const double end = clampIndex(Arg(args, 1), len);
    if (begin >= end) {
        return Value("");
    }
    return Text(vm, u.substr(std::size_t(begin), std::size_t(end - begin)));
}

// Negative positions clamp to 0 before the swap: on "abcdef", substring(4, -1) becomes 4 and 0,
// then 0 to 4, giving "abcd".
Value Substring(Vm& vm, const Value& self, Args& args) {
    if (args.empty()) {
        return Value();
    }
    const std::u16string u = Units(vm, self);
    const double len = double(u.size());
    double begin = std::clamp(Position(vm, Arg(args, 0)), 0.0, len);
    double end = Arg(args, 1).IsUndefined() ? len : std::clamp(Position(vm, args[1]), 0.0, len);
    if (begin > end) {
        std::swap(begin, end);
    }
    return Text(vm, u.substr(std::size_t(begin), std::size_t(end - begin)));
}

Value Substr(Vm& vm, const Value& self, Args& args) {
    if (args.empty()) {
        return Value();
    }
    const std::u16string u = Units(vm, self);
    const double len = double(u.size());
    double begin = Position(vm, Arg(args, 0));
    if (begin < 0) {
        begin = std::max(0.0, len + begin);
    }
    begin = std::min(begin, len);
    double count = Arg(args, 1).IsUndefined() ? len - begin : Position(vm, args[1]);
    // A negative count stops that far short of the end: on "abcdef", substr(1, -2) counts 6 - 1 -
    // 2 = 3 and gives "bcd".
    if (count < 0) {
        count = std::max(0.0, len - begin + count);
    }
    count = std::min(count, len - begin);
    return Text(vm, u.substr(std::size_t(begin), std::size_t(count)));
}

Value Split(Vm& vm, const Value& self, Args& args) {
    const std::u16string u = Units(vm, self);
    std::vector<Value> parts;
    // SWF 5 splits at commas when given no separator, and not at all at an empty one.
    const bool swf5 = vm.Version() <= 5;
    // Returns before the limit is read, so from version 6 on a split without a separator gives the
    // whole text whatever the limit.
    if (Arg(args, 0).IsUndefined() && !swf5) {
        parts.push_back(Text(vm, u));
        return Value(vm.NewArray(parts));
    }
    const std::u16string separator =
        Arg(args, 0).IsUndefined() ? u"," : ToUnits(ToString(vm, args[0]), vm.Version());
    std::size_t limit = std::size_t(-1);
    if (!Arg(args, 1).IsUndefined()) {
        const double n = ToNumber(vm, args[1]);
        // Zero, negative and NaN limits give an empty array. The cap keeps the cast in range even
        // for infinity.
        limit = n <= 0 || std::isnan(n) ? 0 : std::size_t(std::min(n, 1e9));
    }
    if (separator.empty() && swf5) {
        if (limit > 0) {
            parts.push_back(Text(vm, u));
        }
        return Value(vm.NewArray(parts));
    }
    // Needs its own loop: in the search below an empty separator would match at `start` each time
    // and never advance it.
    if (separator.empty()) {
        for (std::size_t i = 0; i < u.size() && parts.size() < limit; ++i) {
            parts.push_back(Text(vm, u.substr(i, 1)));
        }
        return Value(vm.NewArray(parts));
    }
    std::size_t start = 0;
    // "a,b," gives "a", "b" and "", as the text after the last separator is a part even when
    // empty. With a limit of 2, "a,b,c" gives "a" and "b" and the rest is dropped.
    while (parts.size() < limit) {
        const std::size_t at = u.find(separator, start);
        if (at == std::u16string::npos) {
            parts.push_back(Text(vm, u.substr(start)));
            break;
        }
        parts.push_back(Text(vm, u.substr(start, at - start)));
        start = at + separator.size();
        vm.heap.Charge(16);
    }
    return Value(vm.NewArray(parts));
}

// Maps unit to unit, so the length in units stays the same. Beyond ASCII it covers Latin-1 and
// Cyrillic, whose capitals lie 32 below their small letters, or 80 for U+0400 to U+040F: U+0401
// becomes U+0451. U+00D7 is the multiplication sign, not a letter.
Value ToLower(Vm& vm, const Value& self, Args&) {
    std::u16string u = Units(vm, self);
    for (char16_t& c : u) {
        if (c < 128) {
            c = char16_t(std::tolower(int(c)));
        } else if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x410 && c <= 0x42F)) {
            c = char16_t(c + 32);
        } else if (c >= 0x400 && c <= 0x40F) {
            c = char16_t(c + 80);
        }
    }
    return Text(vm, u);
}

Value ToUpper(Vm& vm, const Value& self, Args&) {
    std::u16string u = Units(vm, self);
    for (char16_t& c : u) {
        if (c < 128) {
            c = char16_t(std::toupper(int(c)));
        } else if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x430 && c <= 0x44F)) {
            c = char16_t(c - 32);
        } else if (c >= 0x450 && c <= 0x45F) {
            c = char16_t(c - 80);
        }
    }
    return Text(vm, u);
}

Value FromCharCode(Vm& vm, const Value&, Args& args) {
    std::u16string u;
    for (const Value& a : args) {
        // Keeps the low 16 bits, so 65601 gives "A". Below version 6 Text then keeps only the low
        // byte, so 321 gives "A" as well.
        u.push_back(char16_t(ToUint32(ToNumber(vm, a)) & 0xFFFF));
    }
    return Text(vm, u);
}

}  // namespace

Object* MakeStringObject(Vm& vm, const std::string& text) {
    // The String kind is what Units and ValueOf test before they read `primitive`.
    Object* o = vm.heap.Make<Object>(vm.stringProto, ObjectKind::String);
    HoldPrimitive(vm, o, ObjectKind::String, Args{Value(text)});
    return o;
}

void InstallString(Vm& vm) {
    vm.stringProto = vm.heap.Make<Object>(vm.objectProto, ObjectKind::Plain);
    Object* proto = vm.stringProto;
    Object* ctor = vm.NewClass(proto, StringCall, StringConstruct);
    vm.Method(proto, "valueOf", ValueOf);
    vm.Method(proto, "toString", ValueOf);
    vm.Method(proto, "charAt", CharAt);
    vm.Method(proto, "charCodeAt", CharCodeAt);
    vm.Method(proto, "concat", Concat);
    vm.Method(proto, "indexOf", IndexOf);
    vm.Method(proto, "lastIndexOf", LastIndexOf);
    vm.Method(proto, "slice", Slice);
    vm.Method(proto, "substring", Substring);
    vm.Method(proto, "substr", Substr);
    vm.Method(proto, "split", Split);
    vm.Method(proto, "toLowerCase", ToLower);
    vm.Method(proto, "toUpperCase", ToUpper);
    vm.Method(ctor, "fromCharCode", FromCharCode);
    vm.global->Define(vm, "String", Value(ctor), kDontEnum);
}

}  // namespace script
