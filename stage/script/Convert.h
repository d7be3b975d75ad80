#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stage/script/Object.h"
#include "stage/script/Value.h"

namespace script {

class Vm;

// Every conversion between values, in one place, with the rules of the movie's SWF version:
// up to SWF 6 undefined reads as 0 and as "", from SWF 7 as NaN and "undefined"; strings are
// true when they read as a non-zero number up to SWF 6 and when they are not empty from SWF 7.

enum class Hint : std::uint8_t { None, Number, String };

Value ToPrimitive(Vm& vm, const Value& value, Hint hint = Hint::None);
double ToNumber(Vm& vm, const Value& value);
std::string ToString(Vm& vm, const Value& value);
bool ToBoolean(Vm& vm, const Value& value);
// Flash's integer conversion: NaN and infinities are 0, the rest wraps to 32 bits.
std::int32_t ToInt32(double number);
std::uint32_t ToUint32(double number);
// Truncated towards zero; NaN is 0.
double ToInteger(double number);
// The object a value stands for (wrappers for primitives); null for undefined and null.
Object* ToObject(Vm& vm, const Value& value);
// The wrapper a built-in constructor makes (Boolean, Number, String), else Plain.
ObjectKind WrapperKind(Vm& vm, Object* constructor);
// Makes the object a wrapper of that kind around the first argument converted, as the
// built-in constructor does (and does for a movie's class extending it).
void HoldPrimitive(Vm& vm, Object* o, ObjectKind kind, const Args& args);

// Numbers as Flash prints them: 15 significant digits, exponents below 1e-5 and from 1e15.
std::string NumberToString(double number);
std::string NumberToRadix(double number, int radix);
// Strings as numbers: blanks around, hexadecimal "0x", exponents; the rest is NaN.
double StringToNumber(std::string_view text, int version);
// The 0-based frame a finite 1-based frame number names: below 1 the first frame, and past
// the longest timeline a frame past every timeline's end.
std::size_t FrameIndex(double number);

// ==, ===, < as ActionEquals2, ActionStrictEquals and ActionLess2 define them. Less gives
// undefined when either side is NaN.
bool LooseEquals(Vm& vm, const Value& a, const Value& b);
bool StrictEquals(const Value& a, const Value& b);
Value LessThan(Vm& vm, const Value& a, const Value& b);
// The + of ActionAdd2: strings join, everything else adds as numbers.
Value Add(Vm& vm, const Value& a, const Value& b);

std::string TypeOf(const Value& value);

}  // namespace script
