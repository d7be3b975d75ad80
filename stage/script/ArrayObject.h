#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "stage/script/Object.h"

namespace script {

// An Array: its elements in a list, `length` tied to it, other names as properties. Indices
// the array grew past without setting are holes: they read as undefined but are not own
// properties, so for-in, `in` and hasOwnProperty pass them by.
class ArrayObject : public Object {
public:
    explicit ArrayObject(Object* proto) : Object(proto, ObjectKind::Array) {}
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;
    void EnumerableKeys(Vm& vm, std::vector<std::string>& out) override;
    void TraceCells(Heap& heap) override;
    void Resize(Vm& vm, std::size_t length);
    bool IsHole(std::size_t index) const { return index < holes_.size() && holes_[index]; }
    // Every element becomes an own property, as after the methods that rewrite the list.
    void FillHoles() { holes_.clear(); }

    std::vector<Value> elements;

private:
    std::vector<bool> holes_;  // true at a hole; indices past its end are set elements
};

// The element index a name stands for ("12"), or false.
bool ArrayIndex(std::string_view name, std::size_t& index);

}  // namespace script
