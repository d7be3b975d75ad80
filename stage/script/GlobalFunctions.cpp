/*
 * Native functions behind the scripts' global names: number tests and parsing, percent escaping,
 * timers and a version string. Each takes the machine, a receiver it ignores and the arguments,
 * and InstallGlobalFunctions binds them to the global object by name. The parsers and escapers
 * turn their first argument into a string and then scan it byte by byte, with DigitOf shared by
 * ParseInt and Unescape. RandomUnit stands apart: it is called from C++ and advances the random
 * state kept on the machine.
 */
#include <cmath>
#include <limits>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"
#include "stage/script/StringUnits.h"

namespace script {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Given nothing, both read a NaN (while undefined may read as 0 before SWF 7).
Value IsNaN(Vm& vm, const Value&, Args& args) {
    return Value(args.empty() || std::isnan(ToNumber(vm, args[0])));
}

Value IsFinite(Vm& vm, const Value&, Args& args) {
    return Value(!args.empty() && std::isfinite(ToNumber(vm, args[0])));
}

// The value of a digit or letter in bases up to 36, so 'f' and 'F' both give 15. Other characters
// give 99, which is above every allowed radix, so callers need one comparison to reject them.
int DigitOf(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

Value ParseInt(Vm& vm, const Value&, Args& args) {
    const std::string text = ToString(vm, Arg(args, 0));
    // A radix left out becomes 0, the same as an explicit 0, and means that the text's prefix
    // decides.
    int radix = Arg(args, 1).IsUndefined() ? 0 : ToInt32(ToNumber(vm, Arg(args, 1)));
    std::size_t i = 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    bool negative = false;
    // The sign is taken before the prefix is looked at, so "-0x10" reads as 16 and comes out as
    // -16.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (radix == 0) {
        // "0x1F" skips two characters and reads 1 * 16 + 15 = 31. "017" is octal and gives 15,
        // while "08" stops at the 8 and gives 0. A lone "0" has no second character and falls
        // through to decimal.
        if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            radix = 16;
            i += 2;
        } else if (i + 1 < text.size() && text[i] == '0') {
            radix = 8;
        } else {
            radix = 10;
        }
    } else if (radix == 16 && i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        // With radix 16 given, the prefix is optional: "0xFF" and "FF" both give 255.
        i += 2;
    }
    if (radix < 2 || radix > 36) {
        return Value(kNaN);
    }
    double n = 0;
    bool any = false;
    // Stops at the first character that is no digit of the radix, so "12px" gives 12. The sum is a
    // double, so a very long number loses precision instead of wrapping around.
    for (; i < text.size(); ++i) {
        const int d = DigitOf(text[i]);
        if (d >= radix) {
            break;
        }
        n = n * radix + d;
        any = true;
    }
    // Tells a real zero from text without digits: "0" gives 0, but "px" or a bare "0x" gives NaN.
    if (!any) {
        return Value(kNaN);
    }
    return Value(negative ? -n : n);
}

Value ParseFloat(Vm& vm, const Value&, Args& args) {
    const std::string text = ToString(vm, Arg(args, 0));
    std::size_t i = 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    // From here j marks the end of the longest prefix that forms a decimal number, and strtod sees
    // only that part. Forms that strtod would take by itself stay out this way: "0x10" gives 0 and
    // "inf" gives NaN.
    std::size_t j = i;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
        ++j;
    }
    bool digits = false;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
        ++j;
        digits = true;
    }
    if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            ++j;
            digits = true;
        }
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, "-" and "." do not.
    if (!digits) {
        return Value(kNaN);
    }
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        // k looks ahead, and j moves only once a digit of the exponent is found. In "3.5em" none
        // follows, so j stays behind the 5 and the result is 3.5.
        std::size_t k = j + 1;
        if (k < text.size() && (text[k] == '-' || text[k] == '+')) {
            ++k;
        }
        if (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
            j = k;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                ++j;
            }
        }
    }
    return Value(std::strtod(text.substr(i, j - i).c_str(), nullptr));
}

Value Escape(Vm& vm, const Value&, Args& args) {
    const std::string text = ToString(vm, Arg(args, 0));
    std::string out;
    // The unsigned type matters: a negative char would be invalid for isalnum and would index
    // outside the hex table. A space, byte 0x20, becomes "%20".
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out.push_back(char(c));
        } else {
            static const char* hex = "0123456789ABCDEF";
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return Value(out);
}

Value Unescape(Vm& vm, const Value&, Args& args) {
    const std::string text = ToString(vm, Arg(args, 0));
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be present and valid, else the percent sign is copied as it stands.
        // "%41" gives 4 * 16 + 1 = 65, the letter A, while "%4" at the end stays "%4".
        if (text[i] == '%' && i + 2 < text.size() && DigitOf(text[i + 1]) < 16 &&
            DigitOf(text[i + 2]) < 16) {
            out.push_back(char(DigitOf(text[i + 1]) * 16 + DigitOf(text[i + 2])));
            i += 2;
        } else if (text[i] == '+') {
            out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    return Value(out);
}

// setInterval(function, ms, args...) or setInterval(object, "method", ms, args...).
Value StartTimer(Vm& vm, Args& args, bool repeat) {
    const Value& first = Arg(args, 0);
    // Functions are objects too, so this form has to be tested before the object form. The size
    // check keeps the start of the range from passing the end when no extra arguments were given.
    if (first.IsObject() && first.AsObject()->Kind() == ObjectKind::Function) {
        Args rest(args.size() > 2 ? args.begin() + 2 : args.end(), args.end());
        return Value(vm.AddTimer(Value(), first, "", ToNumber(vm, Arg(args, 1)), rest, repeat));
    }
    if (first.IsObject() && args.size() >= 3) {
        Args rest(args.size() > 3 ? args.begin() + 3 : args.end(), args.end());
        return Value(vm.AddTimer(first, Value(), ToString(vm, Arg(args, 1)),
                                 ToNumber(vm, Arg(args, 2)), rest, repeat));
    }
    return Value();
}

Value SetInterval(Vm& vm, const Value&, Args& args) {
    return StartTimer(vm, args, true);
}

Value SetTimeout(Vm& vm, const Value&, Args& args) {
    return StartTimer(vm, args, false);
}

// Bound to both clearInterval and clearTimeout, which are therefore interchangeable.
Value ClearTimer(Vm& vm, const Value&, Args& args) {
    vm.ClearTimer(ToInt32(ToNumber(vm, Arg(args, 0))));
    return Value();
}

Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

Value GetVersion(Vm&, const Value&, Args&) {
    return Value("LNX 8,0,0,0");
}

}  // namespace

// One xorshift step, then a multiplication whose top 53 bits are divided by 2^53. The result is at
// least 0 and always below 1. The state must not be zero, because zero maps to itself and every
// later number would be 0.
double RandomUnit(Vm& vm) {
    std::uint64_t x = vm.randomState;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    vm.randomState = x;
    return double((x * 0x2545F4914F6CDD1DULL) >> 11) / 9007199254740992.0;
}

void InstallGlobalFunctions(Vm& vm) {
    Object* g = vm.global;
    vm.Method(g, "isNaN", IsNaN);
    vm.Method(g, "isFinite", IsFinite);
    vm.Method(g, "parseInt", ParseInt);
    vm.Method(g, "parseFloat", ParseFloat);
    vm.Method(g, "escape", Escape);
    vm.Method(g, "unescape", Unescape);
    vm.Method(g, "setInterval", SetInterval);
    vm.Method(g, "setTimeout", SetTimeout);
    vm.Method(g, "clearInterval", ClearTimer);
    vm.Method(g, "clearTimeout", ClearTimer);
    vm.Method(g, "updateAfterEvent", Nothing);
    vm.Method(g, "getVersion", GetVersion);
    g->Define(vm, "NaN", Value(kNaN), kDontEnum);
    g->Define(vm, "Infinity", Value(std::numeric_limits<double>::infinity()), kDontEnum);
}

}  // namespace script
