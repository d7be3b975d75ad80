#include <algorithm>
#include <cmath>
#include <functional>

#include "stage/script/ArrayObject.h"
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// Elements an array may hold; past it a script's array stops growing with the memory budget.
constexpr std::size_t kMaxElements = std::size_t{1} << 24;

enum SortFlag : int {
    kCaseInsensitive = 1,
    kDescending = 2,
    kUniqueSort = 4,
    kReturnIndexedArray = 8,
    kNumeric = 16,
};

ArrayObject* AsArray(const Value& v) {
    return dynamic_cast<ArrayObject*>(v.ObjectOrNull());
}

// Elements of any object with a length, as the generic methods read them.
std::vector<Value> ElementsOf(Vm& vm, const Value& self) {
    if (ArrayObject* a = AsArray(self)) {
        return a->elements;
    }
    std::vector<Value> out;
    if (Object* o = self.ObjectOrNull()) {
        const double n = ToNumber(vm, o->Get(vm, "length"));
        for (std::size_t i = 0; std::isfinite(n) && i < n && i < kMaxElements; ++i) {
            out.push_back(o->Get(vm, std::to_string(i)));
        }
    }
    return out;
}

void StoreElements(Vm& vm, const Value& self, std::vector<Value> elements) {
    if (ArrayObject* a = AsArray(self)) {
        if (elements.size() > a->elements.size()) {
            vm.heap.Charge((elements.size() - a->elements.size()) * 16);
        }
        a->elements = std::move(elements);
        a->FillHoles();
        return;
    }
    if (Object* o = self.ObjectOrNull()) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            o->Set(vm, std::to_string(i), elements[i]);
        }
        o->Set(vm, "length", Value(double(elements.size())));
    }
}

std::string Join(Vm& vm, const std::vector<Value>& elements, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        if (!elements[i].IsUndefined() || vm.Version() >= 7) {
            out += elements[i].IsUndefined() ? "undefined" : ToString(vm, elements[i]);
        }
    }
    return out;
}

Value ArrayConstruct(Vm& vm, const Value&, Args& args) {
    ArrayObject* a = vm.heap.Make<ArrayObject>(vm.arrayProto);
    if (args.size() == 1 && args[0].IsNumber()) {
        const double n = args[0].AsNumber();
        if (n >= 0 && n < double(kMaxElements)) {
            a->Resize(vm, std::size_t(n));
        }
    } else {
        vm.heap.Charge(args.size() * 16);
        a->elements = args;
    }
    return Value(a);
}

Value Push(Vm& vm, const Value& self, Args& args) {
    if (ArrayObject* a = AsArray(self)) {
        std::size_t bytes = args.size() * 16;
        for (const Value& v : args) {
            bytes += v.IsString() ? v.AsString().size() : 0;
        }
        vm.heap.Charge(bytes);
        a->elements.insert(a->elements.end(), args.begin(), args.end());
        return Value(double(a->elements.size()));
    }
    std::vector<Value> e = ElementsOf(vm, self);
    e.insert(e.end(), args.begin(), args.end());
    const double n = double(e.size());
    StoreElements(vm, self, std::move(e));
    return Value(n);
}

Value Pop(Vm& vm, const Value& self, Args&) {
    std::vector<Value> e = ElementsOf(vm, self);
    if (e.empty()) {
        return Value();
    }
    Value last = e.back();
    e.pop_back();
    StoreElements(vm, self, std::move(e));
    return last;
}

Value Shift(Vm& vm, const Value& self, Args&) {
    std::vector<Value> e = ElementsOf(vm, self);
    if (e.empty()) {
        return Value();
    }
    Value first = e.front();
    e.erase(e.begin());
    StoreElements(vm, self, std::move(e));
    return first;
}

Value Unshift(Vm& vm, const Value& self, Args& args) {
    std::vector<Value> e = ElementsOf(vm, self);
    e.insert(e.begin(), args.begin(), args.end());
    const double n = double(e.size());
    StoreElements(vm, self, std::move(e));
    return Value(n);
}

std::size_t RelativeIndex(Vm& vm, const Value& v, std::size_t length, std::size_t fallback) {
    if (v.IsUndefined()) {
        return fallback;
    }
    const double n = ToInteger(ToNumber(vm, v));
    if (n < 0) {
        return std::size_t(std::max(0.0, double(length) + n));
    }
    return std::size_t(std::min(n, double(length)));
}

Value Slice(Vm& vm, const Value& self, Args& args) {
    const std::vector<Value> e = ElementsOf(vm, self);
    const std::size_t begin = RelativeIndex(vm, Arg(args, 0), e.size(), 0);
    const std::size_t end = RelativeIndex(vm, Arg(args, 1), e.size(), e.size());
    std::vector<Value> out;
    if (begin < end) {
        out.assign(e.begin() + std::ptrdiff_t(begin), e.begin() + std::ptrdiff_t(end));
    }
    return Value(vm.NewArray(out));
}

Value Splice(Vm& vm, const Value& self, Args& args) {
    std::vector<Value> e = ElementsOf(vm, self);
    if (args.empty()) {
        return Value();
    }
    const std::size_t start = RelativeIndex(vm, Arg(args, 0), e.size(), 0);
    std::size_t count = e.size() - start;
    if (args.size() > 1) {
        const double n = ToInteger(ToNumber(vm, args[1]));
        count = n < 0 ? 0 : std::size_t(std::min(n, double(e.size() - start)));
    }
    std::vector<Value> removed(e.begin() + std::ptrdiff_t(start),
                               e.begin() + std::ptrdiff_t(start + count));
    e.erase(e.begin() + std::ptrdiff_t(start), e.begin() + std::ptrdiff_t(start + count));
    if (args.size() > 2) {
        e.insert(e.begin() + std::ptrdiff_t(start), args.begin() + 2, args.end());
    }
    StoreElements(vm, self, std::move(e));
    return Value(vm.NewArray(removed));
}

Value Concat(Vm& vm, const Value& self, Args& args) {
    std::vector<Value> e = ElementsOf(vm, self);
    for (const Value& a : args) {
        if (ArrayObject* array = AsArray(a)) {
            e.insert(e.end(), array->elements.begin(), array->elements.end());
        } else {
            e.push_back(a);
        }
        vm.heap.Charge(16 * e.size());
    }
    return Value(vm.NewArray(e));
}

Value JoinMethod(Vm& vm, const Value& self, Args& args) {
    const std::string separator = Arg(args, 0).IsUndefined() ? "," : ToString(vm, args[0]);
    return Value(Join(vm, ElementsOf(vm, self), separator));
}

Value ToStringMethod(Vm& vm, const Value& self, Args&) {
    return Value(Join(vm, ElementsOf(vm, self), ","));
}

Value Reverse(Vm& vm, const Value& self, Args&) {
    std::vector<Value> e = ElementsOf(vm, self);
    std::reverse(e.begin(), e.end());
    StoreElements(vm, self, std::move(e));
    return self;
}

// Compares two elements by the sort flags; negative, zero or positive.
int CompareByFlags(Vm& vm, const Value& a, const Value& b, int flags) {
    if ((flags & kNumeric) != 0) {
        const double x = ToNumber(vm, a);
        const double y = ToNumber(vm, b);
        if (std::isnan(x) || std::isnan(y)) {
            return std::isnan(x) == std::isnan(y) ? 0 : std::isnan(x) ? 1 : -1;
        }
        return x < y ? -1 : x > y ? 1 : 0;
    }
    std::string x = a.IsUndefined() ? "undefined" : ToString(vm, a);
    std::string y = b.IsUndefined() ? "undefined" : ToString(vm, b);
    if ((flags & kCaseInsensitive) != 0) {
        x = FoldName(x);
        y = FoldName(y);
    }
    return x < y ? -1 : x > y ? 1 : 0;
}

Value SortElements(Vm& vm, const Value& self, std::vector<Value> e,
                   const std::function<int(const Value&, const Value&)>& compare, int flags) {
    std::vector<std::size_t> order(e.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const bool descending = (flags & kDescending) != 0;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        const int c = compare(e[i], e[j]);
        return descending ? c > 0 : c < 0;
    });
    if ((flags & kUniqueSort) != 0) {
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (compare(e[order[i - 1]], e[order[i]]) == 0) {
                return Value(0.0);
            }
        }
    }
    if ((flags & kReturnIndexedArray) != 0) {
        std::vector<Value> indices;
        for (std::size_t i : order) {
            indices.push_back(Value(double(i)));
        }
        return Value(vm.NewArray(indices));
    }
    std::vector<Value> sorted;
    sorted.reserve(e.size());
    for (std::size_t i : order) {
        sorted.push_back(e[i]);
    }
    StoreElements(vm, self, std::move(sorted));
    return self;
}

Value Sort(Vm& vm, const Value& self, Args& args) {
    std::vector<Value> e = ElementsOf(vm, self);
    Value function;
    int flags = 0;
    if (Arg(args, 0).IsObject()) {
        function = args[0];
        flags = ToInt32(ToNumber(vm, Arg(args, 1)));
    } else {
        flags = ToInt32(ToNumber(vm, Arg(args, 0)));
    }
    if (function.IsObject()) {
        return SortElements(
            vm, self, std::move(e),
            [&](const Value& a, const Value& b) {
                Args pair{a, b};
                const double r = ToNumber(vm, vm.Call(function, Value(), pair));
                return r < 0 ? -1 : r > 0 ? 1 : 0;
            },
            flags);
    }
    return SortElements(
        vm, self, std::move(e),
        [&](const Value& a, const Value& b) { return CompareByFlags(vm, a, b, flags); }, flags);
}

Value SortOn(Vm& vm, const Value& self, Args& args) {
    std::vector<Value> e = ElementsOf(vm, self);
    std::vector<std::string> fields;
    std::vector<int> fieldFlags;
    const int common = ToInt32(ToNumber(vm, Arg(args, 1)));
    if (ArrayObject* names = AsArray(Arg(args, 0))) {
        for (const Value& n : names->elements) {
            fields.push_back(ToString(vm, n));
        }
    } else {
        fields.push_back(ToString(vm, Arg(args, 0)));
    }
    if (ArrayObject* f = AsArray(Arg(args, 1))) {
        for (const Value& n : f->elements) {
            fieldFlags.push_back(ToInt32(ToNumber(vm, n)));
        }
    }
    return SortElements(
        vm, self, std::move(e),
        [&](const Value& a, const Value& b) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                Object* x = ToObject(vm, a);
                Object* y = ToObject(vm, b);
                const Value va = x != nullptr ? x->Get(vm, fields[i]) : Value();
                const Value vb = y != nullptr ? y->Get(vm, fields[i]) : Value();
                const int flags = i < fieldFlags.size() ? fieldFlags[i] : common;
                int c = CompareByFlags(vm, va, vb, flags);
                if ((flags & kDescending) != 0 && i < fieldFlags.size()) {
                    c = -c;
                }
                if (c != 0) {
                    return c;
                }
            }
            return 0;
        },
        fieldFlags.empty() ? common : common & ~kDescending);
}

}  // namespace

bool ArrayIndex(std::string_view name, std::size_t& index) {
    if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == '0')) {
        return false;
    }
    std::size_t n = 0;
    for (char c : name) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + std::size_t(c - '0');
    }
    index = n;
    return true;
}

void ArrayObject::Resize(Vm& vm, std::size_t length) {
    if (length > kMaxElements) {
        throw ScriptAbort("array too large");
    }
    if (length > elements.size()) {
        vm.heap.Charge((length - elements.size()) * 16);
        holes_.resize(elements.size(), false);
        holes_.resize(length, true);
    } else if (holes_.size() > length) {
        holes_.resize(length);
    }
    elements.resize(length);
}

bool ArrayObject::GetSpecial(Vm& vm, std::string_view name, Value& out) {
    std::size_t index = 0;
    if (ArrayIndex(name, index)) {
        if (index < elements.size() && !IsHole(index)) {
            out = elements[index];
            return true;
        }
        return false;
    }
    if (name.size() == 6 && FoldName(name) == "length") {
        if (vm.CaseSensitive() && name != "length") {
            return false;
        }
        out = Value(double(elements.size()));
        return true;
    }
    return false;
}

bool ArrayObject::SetSpecial(Vm& vm, std::string_view name, const Value& value) {
    std::size_t index = 0;
    if (ArrayIndex(name, index)) {
        if (index >= elements.size()) {
            Resize(vm, index + 1);
        }
        if (index < holes_.size()) {
            holes_[index] = false;
        }
        elements[index] = value;
        return true;
    }
    if (name.size() == 6 && FoldName(name) == "length" &&
        (!vm.CaseSensitive() || name == "length")) {
        const double n = ToNumber(vm, value);
        if (n >= 0 && std::isfinite(n)) {
            Resize(vm, std::size_t(n));
        }
        return true;
    }
    return false;
}

void ArrayObject::EnumerableKeys(Vm& vm, std::vector<std::string>& out) {
    Object::EnumerableKeys(vm, out);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!IsHole(i)) {
            out.push_back(std::to_string(i));
        }
    }
}

void ArrayObject::TraceCells(Heap& heap) {
    Object::TraceCells(heap);
    for (const Value& v : elements) {
        if (v.IsObject()) {
            heap.Mark(v.AsObject());
        }
    }
}

Object* Vm::NewArray(const std::vector<Value>& elements) {
    heap.Charge(elements.size() * 16);
    ArrayObject* a = heap.Make<ArrayObject>(arrayProto);
    a->elements = elements;
    return a;
}

void InstallArray(Vm& vm) {
    vm.arrayProto = vm.heap.Make<ArrayObject>(vm.objectProto);
    Object* proto = vm.arrayProto;
    Object* ctor = vm.NewClass(proto, ArrayConstruct, ArrayConstruct);
    vm.Method(proto, "push", Push);
    vm.Method(proto, "pop", Pop);
    vm.Method(proto, "shift", Shift);
    vm.Method(proto, "unshift", Unshift);
    vm.Method(proto, "slice", Slice);
    vm.Method(proto, "splice", Splice);
    vm.Method(proto, "concat", Concat);
    vm.Method(proto, "join", JoinMethod);
    vm.Method(proto, "toString", ToStringMethod);
    vm.Method(proto, "reverse", Reverse);
    vm.Method(proto, "sort", Sort);
    vm.Method(proto, "sortOn", SortOn);
    const std::uint8_t constant = kDontEnum | kDontDelete | kReadOnly;
    ctor->Define(vm, "CASEINSENSITIVE", Value(double(kCaseInsensitive)), constant);
    ctor->Define(vm, "DESCENDING", Value(double(kDescending)), constant);
    ctor->Define(vm, "UNIQUESORT", Value(double(kUniqueSort)), constant);
    ctor->Define(vm, "RETURNINDEXEDARRAY", Value(double(kReturnIndexedArray)), constant);
    ctor->Define(vm, "NUMERIC", Value(double(kNumeric)), constant);
    vm.global->Define(vm, "Array", Value(ctor), kDontEnum);
}

}  // namespace script
