#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "stage/script/Object.h"

namespace script {

// An Array: its elements in a dense list, `length` tied to it, other names as properties.
class ArrayObject : public Object {
public:
    explicit ArrayObject(Object* proto) : Object(proto, ObjectKind::Array) {}
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;
    void EnumerableKeys(Vm& vm, std::vector<std::string>& out) override;
    void TraceCells(Heap& heap) override;
    void Resize(Vm& vm, std::size_t length);

    std::vector<Value> elements;
};

// The element index a name stands for ("12"), or false.
bool ArrayIndex(std::string_view name, std::size_t& index);

}  // namespace script
