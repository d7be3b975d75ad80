#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "stage/script/Object.h"

namespace script {

// An Array as Flash keeps it: its elements are ordinary properties named "0", "1", ... (with
// their own flags and order among the other names), and `length` is a 32-bit signed count
// beside them. Setting an element at or past the length makes the length one more, wrapping
// as 32 bits do; a length made smaller deletes the elements from it up to the old one. An
// index never set is a hole: no property, so it reads through the prototypes.
class ArrayObject : public Object {
public:
    explicit ArrayObject(Object* proto) : Object(proto, ObjectKind::Array) {}
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;

    std::int32_t Length() const { return length_; }
    void SetLength(Vm& vm, std::int32_t length);
    // Replaces every element with the list (for natives that keep a list of their own).
    void Assign(Vm& vm, const std::vector<Value>& elements);

private:
    std::int32_t length_ = 0;
};

// The index a name stands for when it is set: digits with an optional minus sign, counted in
// 32 bits as Flash counts them ("4294967296" is 0, "-1" is -1). False for any other name.
bool ArrayIndex(std::string_view name, std::int32_t& index);

// A count as Flash keeps an array's: in 32 bits, wrapping.
inline std::int32_t Wrap32(std::int64_t n) {
    return std::int32_t(std::uint32_t(std::uint64_t(n)));
}

// The length of an array, or of any object with a `length`, as the Array methods read it.
std::int32_t ArrayLength(Vm& vm, Object* o);
// Elements begin..end-1 as a script reads them (a hole reads through the prototypes). Stops
// the script when the list would not fit in what is left of its memory budget.
std::vector<Value> ElementsOf(Vm& vm, Object* o, std::int32_t begin, std::int32_t end);
inline std::vector<Value> ElementsOf(Vm& vm, Object* o) {
    return ElementsOf(vm, o, 0, ArrayLength(vm, o));
}
// Deletes the elements begin..end-1 that may be deleted, in one pass over the properties.
void DeleteElements(Vm& vm, Object* o, std::int32_t begin, std::int32_t end);
// Sets element `index` as a script's assignment does.
void SetElement(Vm& vm, Object* o, std::int64_t index, const Value& value);

}  // namespace script
