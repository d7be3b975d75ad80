/*
 * Builds the scripts' Math object from native functions and constants. Single-argument functions
 * share the Unary template, while those with two or more arguments convert their own. Math.random
 * draws from the machine's random state through RandomUnit.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// Makes one native function for each math function named as the template argument. A call without
// arguments computes with NaN, whatever undefined would convert to.
template <double (*F)(double)>
Value Unary(Vm& vm, const Value&, Args& args) {
    return Value(F(args.empty() ? std::nan("") : ToNumber(vm, args[0])));
}

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double Round(double x) {
    return std::floor(x + 0.5);
}

Value Atan2(Vm& vm, const Value&, Args& args) {
    return Value(std::atan2(ToNumber(vm, Arg(args, 0)), ToNumber(vm, Arg(args, 1))));
}

Value Pow(Vm& vm, const Value&, Args& args) {
    return Value(std::pow(ToNumber(vm, Arg(args, 0)), ToNumber(vm, Arg(args, 1))));
}

// Without arguments the result is infinity, the value that any number would replace.
Value Min(Vm& vm, const Value&, Args& args) {
    if (args.empty()) {
        return Value(std::numeric_limits<double>::infinity());
    }
    double best = ToNumber(vm, args[0]);
    // At least two arguments are read, so a single one is compared with undefined as a number. Arg
    // is used because index 1 may not exist.
    for (std::size_t i = 1; i < std::max<std::size_t>(args.size(), 2); ++i) {
        const double x = ToNumber(vm, Arg(args, i));
        // Comparisons with NaN are false, so without this test the result would depend on the
        // order of the arguments. Once best is NaN it stays NaN.
        if (std::isnan(x) || std::isnan(best)) {
            best = std::nan("");
        } else if (x < best) {
            best = x;
        }
    }
    return Value(best);
}

// Mirrors Min, starting from negative infinity when nothing is given.
Value Max(Vm& vm, const Value&, Args& args) {
    if (args.empty()) {
        return Value(-std::numeric_limits<double>::infinity());
    }
    double best = ToNumber(vm, args[0]);
    for (std::size_t i = 1; i < std::max<std::size_t>(args.size(), 2); ++i) {
        const double x = ToNumber(vm, Arg(args, i));
        if (std::isnan(x) || std::isnan(best)) {
            best = std::nan("");
        } else if (x > best) {
            best = x;
        }
    }
    return Value(best);
}

Value Random(Vm& vm, const Value&, Args&) {
    return Value(RandomUnit(vm));
}

}  // namespace

void InstallMath(Vm& vm) {
    Object* math = vm.NewObject();
    // The template's parameter type, double (*)(double), picks the double overload of each
    // standard function.
    vm.Method(math, "abs", Unary<std::fabs>);
    vm.Method(math, "acos", Unary<std::acos>);
    vm.Method(math, "asin", Unary<std::asin>);
    vm.Method(math, "atan", Unary<std::atan>);
    vm.Method(math, "ceil", Unary<std::ceil>);
    vm.Method(math, "cos", Unary<std::cos>);
    vm.Method(math, "exp", Unary<std::exp>);
    vm.Method(math, "floor", Unary<std::floor>);
    vm.Method(math, "log", Unary<std::log>);
    vm.Method(math, "round", Unary<Round>);
    vm.Method(math, "sin", Unary<std::sin>);
    vm.Method(math, "sqrt", Unary<std::sqrt>);
    vm.Method(math, "tan", Unary<std::tan>);
    vm.Method(math, "atan2", Atan2);
    vm.Method(math, "pow", Pow);
    vm.Method(math, "min", Min);
    vm.Method(math, "max", Max);
    vm.Method(math, "random", Random);
    // Scripts can neither overwrite nor delete the constants, and enumeration skips them.
    const std::uint8_t constant = kDontEnum | kDontDelete | kReadOnly;
    math->Define(vm, "E", Value(2.718281828459045), constant);
    math->Define(vm, "LN10", Value(2.302585092994046), constant);
    math->Define(vm, "LN2", Value(0.6931471805599453), constant);
    math->Define(vm, "LOG10E", Value(0.4342944819032518), constant);
    math->Define(vm, "LOG2E", Value(1.442695040888963387), constant);
    math->Define(vm, "PI", Value(3.141592653589793), constant);
    math->Define(vm, "SQRT1_2", Value(0.7071067811865476), constant);
    math->Define(vm, "SQRT2", Value(1.4142135623730951), constant);
    vm.global->Define(vm, "Math", Value(math), kDontEnum);
}

}  // namespace script
