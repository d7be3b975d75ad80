/*
 * Keeps an array's length in step with elements that are stored as ordinary properties. SetSpecial
 * either takes over a write to `length` or grows the length for an index and leaves storing the
 * element to its caller; shrinking goes through SetLength into DeleteElements. The free functions
 * read, delete and set elements on other objects too, spelling each index as a decimal property
 * name. Lengths may be negative, so spans are worked out in 64 bits.
 */
#include "stage/script/ArrayObject.h"

#include <algorithm>
#include <string>

#include "stage/script/Convert.h"
#include "stage/script/Vm.h"

namespace script {

namespace {

bool IsLengthName(Vm& vm, std::string_view name) {
    if (vm.CaseSensitive()) {
        return name == "length";
    }
    return name.size() == 6 && FoldName(name) == "length";
}

// The index a name spells in its one decimal form ("7", not "07", "-1" or "+7"), or false.
bool CanonicalIndex(std::string_view name, std::int64_t& index) {
    // Ten digits are enough for 2147483647, the largest int32 bound, and keep n far from
    // overflowing.
    if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == '0')) {
        return false;
    }
    std::int64_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + (c - '0');
    }
    index = n;
    return true;
}

}  // namespace

bool ArrayIndex(std::string_view name, std::int32_t& index) {
    const bool negative = !name.empty() && name[0] == '-';
    const std::string_view digits = negative ? name.substr(1) : name;
    if (digits.empty()) {
        return false;
    }
    std::uint32_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + std::uint32_t(c - '0');
    }
    // Negating while unsigned wraps without overflow: "-1" and "4294967295" both give -1.
    index = std::int32_t(negative ? 0u - n : n);
    return true;
}

bool ArrayObject::GetSpecial(Vm& vm, std::string_view name, Value& out) {
    if (IsLengthName(vm, name)) {
        out = Value(double(length_));
        return true;
    }
    return false;
}

bool ArrayObject::SetSpecial(Vm& vm, std::string_view name, const Value& value) {
    if (IsLengthName(vm, name)) {
        SetLength(vm, ToInt32(ToNumber(vm, value)));
        return true;
    }
    std::int32_t index = 0;
    if (ArrayIndex(name, index) && index >= length_) {
        // Added in 64 bits because index 2147483647 plus one does not fit in 32; Wrap32 then makes
        // the length -2147483648.
        SetLength(vm, Wrap32(std::int64_t(index) + 1));
    }
    return false;  // the element itself is an ordinary property
}

void ArrayObject::SetLength(Vm& vm, std::int32_t length) {
    if (length < length_) {
        // A negative length is stored as given, but deletion starts at 0: going from 3 to -2
        // deletes 0, 1 and 2.
        DeleteElements(vm, this, std::max(length, 0), length_);
    }
    length_ = length;
}

void ArrayObject::Assign(Vm& vm, const std::vector<Value>& elements) {
    SetLength(vm, 0);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Define(vm, std::to_string(i), elements[i]);
    }
    length_ = std::int32_t(elements.size());
}

std::int32_t ArrayLength(Vm& vm, Object* o) {
    if (auto* array = dynamic_cast<ArrayObject*>(o)) {
        return array->Length();
    }
    return o != nullptr ? ToInt32(ToNumber(vm, o->Get(vm, "length"))) : 0;
}

std::vector<Value> ElementsOf(Vm& vm, Object* o, std::int32_t begin, std::int32_t end) {
    std::vector<Value> out;
    if (o == nullptr || end <= begin) {
        return out;
    }
    const auto count = std::size_t(std::int64_t(end) - begin);
    // Used() is capped at the limit so that the unsigned subtraction cannot wrap, and dividing the
    // room left avoids an overflow in count times the size. This must come before reserve, which
    // would allocate the whole list.
    if (count > (vm.heap.Limit() - std::min(vm.heap.Used(), vm.heap.Limit())) / sizeof(Value)) {
        throw ScriptAbort("script memory budget exceeded");
    }
    out.reserve(count);
    for (std::int64_t i = begin; i < end; ++i) {
        vm.Step();
        out.push_back(o->Get(vm, std::to_string(i)));
    }
    return out;
}

void DeleteElements(Vm& vm, Object* o, std::int32_t begin, std::int32_t end) {
    if (end <= begin) {
        return;
    }
    // A few from the end one by one (pop); more in one pass over the properties.
    if (std::int64_t(end) - begin <= 4) {
        for (std::int64_t i = std::int64_t(end) - 1; i >= begin; --i) {
            o->Delete(vm, std::to_string(i));
        }
        return;
    }
    // Only canonical names match, so a property named "07" survives the deletion of element 7.
    o->DeleteWhere([begin, end](std::string_view name) {
        std::int64_t i = 0;
        return CanonicalIndex(name, i) && i >= begin && i < end;
    });
}

void SetElement(Vm& vm, Object* o, std::int64_t index, const Value& value) {
    o->Set(vm, std::to_string(Wrap32(index)), value);
}

}  // namespace script
