/*
 * Implements the script Array class: its constructor, the methods on its prototype, the sort
 * constants and the native way to make an array. The methods take `this` as a plain object and
 * work through its length and numbered properties, so most of them don't ask for an ArrayObject.
 * Those that move elements work from a copy taken first, then write the elements and, if it
 * changes, the length. The two sorting methods differ just in the comparison they hand to one
 * shared sort. InstallArray has to run before arrays are made, because new ones take their
 * prototype from vm.arrayProto.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "stage/script/ArrayObject.h"
#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// Bits that scripts add together: 18 is numeric and descending. CompareByFlags reads the case and
// numeric bits, while SortElements acts on the other three.
enum SortFlag : int {
    kCaseInsensitive = 1,
    kDescending = 2,
    kUniqueSort = 4,
    kReturnIndexedArray = 8,
    kNumeric = 16,
};

// The length the methods work to: a negative one counts as none.
std::int32_t WorkingLength(Vm& vm, Object* o) {
    return std::max(ArrayLength(vm, o), std::int32_t{0});
}

// Takes 64 bits so that a length plus an argument count can't overflow before Wrap32 brings it
// into range.
void SetLengthOf(Vm& vm, Object* o, std::int64_t length) {
    o->Set(vm, "length", Value(double(Wrap32(length))));
}

std::string Join(Vm& vm, const std::vector<Value>& elements, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        // Before version 7 an undefined element adds no text but keeps its separators: 1,
        // undefined, 3 gives "1,,3", and from version 7 on "1,undefined,3".
        if (!elements[i].IsUndefined() || vm.Version() >= 7) {
            out += elements[i].IsUndefined() ? "undefined" : ToString(vm, elements[i]);
        }
        // Tested after each element, so that a huge join stops soon after passing the limit
        // instead of building the whole string first.
        if (out.size() > vm.heap.Limit()) {
            throw ScriptAbort("script memory budget exceeded");
        }
    }
    return out;
}

// A single number is a length, anything else is a list of elements: 3 alone gives length 3, while
// "3" gives one element and 3, 4 gives two. The `this` value is ignored and a fresh array is
// returned.
Value ArrayConstruct(Vm& vm, const Value&, Args& args) {
    if (args.size() == 1 && args[0].IsNumber()) {
        ArrayObject* a = vm.heap.Make<ArrayObject>(vm.arrayProto);
        a->SetLength(vm, ToInt32(args[0].AsNumber()));
        return Value(a);
    }
    return Value(vm.NewArray(args));
}

Value Push(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr) {
        return Value();
    }
    // Read once, before any write, so that the positions don't depend on what SetElement does to
    // the length. With length 3 and two arguments, elements 3 and 4 are written and the length
    // becomes 5.
    const std::int64_t length = WorkingLength(vm, o);
    for (std::size_t k = 0; k < args.size(); ++k) {
        SetElement(vm, o, length + std::int64_t(k), args[k]);
    }
    SetLengthOf(vm, o, length + std::int64_t(args.size()));
    return o->Get(vm, "length");
}

Value Pop(Vm& vm, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    const std::int32_t length = WorkingLength(vm, o);
    // An empty list returns undefined and its length property is left unwritten.
    if (length == 0) {
        return Value();
    }
    // Must be read before the delete below, which removes the property.
    const Value last = o->Get(vm, std::to_string(length - 1));
    DeleteElements(vm, o, length - 1, length);
    SetLengthOf(vm, o, length - 1);
    return last;
}

// shift, unshift and splice read the elements they move, delete them all, then set them anew:
// each moved element is a new property (the newest in for-in), holes among them become
// undefined elements, and those ASSetPropFlags made permanent or read-only keep their place
// or their value.
Value Shift(Vm& vm, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    const std::int32_t length = WorkingLength(vm, o);
    if (length == 0) {
        return Value();
    }
    const std::vector<Value> e = ElementsOf(vm, o, 0, length);
    DeleteElements(vm, o, 0, length);
    // Starts at 1 because element 0 is the result: a, b, c becomes b at 0 and c at 1, with length
    // 2.
    for (std::int32_t i = 1; i < length; ++i) {
        SetElement(vm, o, i - 1, e[std::size_t(i)]);
    }
    SetLengthOf(vm, o, length - 1);
    return e.front();
}

// Writes `items` at `start` and the moved `tail` after them: a list that grows is written
// from its end down, the items last; one that shrinks from the start up.
void WriteSpliced(Vm& vm, Object* o, std::int64_t start, const Value* items, std::size_t itemCount,
                  const std::vector<Value>& tail, bool grows) {
    const std::int64_t tailStart = start + std::int64_t(itemCount);
    if (grows) {
        // The test decrements after comparing, so the body sees size - 1 down to 0 and an empty
        // tail is skipped. `tail` is a copy, so the direction doesn't protect any data; it decides
        // the order in which properties are created, which for-in shows.
        for (std::size_t t = tail.size(); t-- > 0;) {
            SetElement(vm, o, tailStart + std::int64_t(t), tail[t]);
        }
    }
    for (std::size_t k = 0; k < itemCount; ++k) {
        SetElement(vm, o, start + std::int64_t(k), items[k]);
    }
    if (!grows) {
        for (std::size_t t = 0; t < tail.size(); ++t) {
            SetElement(vm, o, tailStart + std::int64_t(t), tail[t]);
        }
    }
}

// Always writes as a growing list, even without arguments. Putting a, b before c sets c at 2, then
// a at 0 and b at 1, and returns the new length, 3.
Value Unshift(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr) {
        return Value();
    }
    const std::int32_t length = WorkingLength(vm, o);
    const std::vector<Value> e = ElementsOf(vm, o, 0, length);
    DeleteElements(vm, o, 0, length);
    WriteSpliced(vm, o, 0, args.data(), args.size(), e, true);
    SetLengthOf(vm, o, std::int64_t(length) + std::int64_t(args.size()));
    return o->Get(vm, "length");
}

// Turns a script index into a position from 0 to length; negative ones count from the end and
// undefined gives `fallback`. With length 5, -2 gives 3, -9 gives 0 and 8 gives 5.
std::int32_t RelativeIndex(Vm& vm, const Value& v, std::int32_t length, std::int32_t fallback) {
    if (v.IsUndefined()) {
        return fallback;
    }
    const double n = ToInteger(ToNumber(vm, v));
    if (n < 0) {
        // Clamped as a double before the cast, since converting an infinite or huge value to int32
        // is undefined.
        return std::int32_t(std::max(0.0, double(length) + n));
    }
    return std::int32_t(std::min(n, double(length)));
}

Value Slice(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    const std::int32_t length = WorkingLength(vm, o);
    // The fallbacks make a call without arguments copy the whole list; `end` itself is not
    // included.
    const std::int32_t begin = RelativeIndex(vm, Arg(args, 0), length, 0);
    const std::int32_t end = RelativeIndex(vm, Arg(args, 1), length, length);
    return Value(vm.NewArray(ElementsOf(vm, o, begin, end)));
}

Value Splice(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr || args.empty()) {
        return Value();
    }
    const std::int32_t length = WorkingLength(vm, o);
    const std::int32_t start = RelativeIndex(vm, args[0], length, 0);
    // With a start but no count, everything from the start on is removed.
    std::int32_t count = length - start;
    if (args.size() > 1) {
        const double n = ToInteger(ToNumber(vm, args[1]));
        // Held between 0 and the number of elements after `start`, which keeps the iterator
        // arithmetic on `tail` below within bounds.
        count = n < 0 ? 0 : std::int32_t(std::min(n, double(length - start)));
    }
    // `tail` first holds everything from `start` on, then is split into the removed part and the
    // part that moves. With length 5, start 1, count 2 and one new item, two elements are removed,
    // the item goes to 1, the last two to 2 and 3, and the length becomes 4.
    std::vector<Value> tail = ElementsOf(vm, o, start, length);
    std::vector<Value> removed(tail.begin(), tail.begin() + count);
    tail.erase(tail.begin(), tail.begin() + count);
    const std::size_t itemCount = args.size() > 2 ? args.size() - 2 : 0;
    DeleteElements(vm, o, start, length);
    // Skips the start and count arguments only when items follow them; with a single argument,
    // adding 2 would form a pointer past the end of the list.
    WriteSpliced(vm, o, start, args.data() + 2 * (itemCount > 0), itemCount, tail,
                 itemCount > std::size_t(count));
    SetLengthOf(vm, o, std::int64_t(length) - count + std::int64_t(itemCount));
    return Value(vm.NewArray(removed));
}

Value Concat(Vm& vm, const Value& self, Args& args) {
    std::vector<Value> e = ElementsOf(vm, self.ObjectOrNull());
    for (const Value& a : args) {
        // Array arguments are opened one level deep: an array inside one stays a single element.
        // Other objects are appended whole.
        if (auto* array = dynamic_cast<ArrayObject*>(a.ObjectOrNull())) {
            const std::vector<Value> more = ElementsOf(vm, array);
            e.insert(e.end(), more.begin(), more.end());
        } else {
            e.push_back(a);
        }
    }
    return Value(vm.NewArray(e));
}

Value JoinMethod(Vm& vm, const Value& self, Args& args) {
    // Only undefined selects the comma; an empty string is kept and joins without a gap.
    const std::string separator = Arg(args, 0).IsUndefined() ? "," : ToString(vm, args[0]);
    return Value(Join(vm, ElementsOf(vm, self.ObjectOrNull()), separator));
}

Value ToStringMethod(Vm& vm, const Value& self, Args&) {
    // Calls the native Join, so a script that replaces `join` doesn't change this result.
    return Value(Join(vm, ElementsOf(vm, self.ObjectOrNull()), ","));
}

// Swaps the pairs from the outside in, each pair deleted then set: the middle element of an
// odd length is not touched.
Value Reverse(Vm& vm, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    const std::int32_t length = WorkingLength(vm, o);
    const std::vector<Value> e = ElementsOf(vm, o, 0, length);
    // The two deleted ranges leave the middle out: for length 5 they are 0 to 1 and 3 to 4, and
    // element 2 stays. The swaps then read from the copy `e`, as the properties are gone.
    DeleteElements(vm, o, 0, length / 2);
    DeleteElements(vm, o, length - length / 2, length);
    for (std::int32_t i = 0, j = length - 1; i < j; ++i, --j) {
        SetElement(vm, o, i, e[std::size_t(j)]);
        SetElement(vm, o, j, e[std::size_t(i)]);
    }
    return self;
}

// Compares two elements by the sort flags; negative, zero or positive.
int CompareByFlags(Vm& vm, const Value& a, const Value& b, int flags) {
    if ((flags & kNumeric) != 0) {
        const double x = ToNumber(vm, a);
        const double y = ToNumber(vm, b);
        // NaN sorts after every number and equals another NaN. Plain comparisons with NaN are all
        // false, which would make it equal to every number and leave the sort without a consistent
        // order.
        if (std::isnan(x) || std::isnan(y)) {
            return std::isnan(x) == std::isnan(y) ? 0 : std::isnan(x) ? 1 : -1;
        }
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Undefined is spelled out here in every version, unlike in Join. Without the numeric flag
    // numbers compare as text, so 10 comes before 9.
    std::string x = a.IsUndefined() ? "undefined" : ToString(vm, a);
    std::string y = b.IsUndefined() ? "undefined" : ToString(vm, b);
    if ((flags & kCaseInsensitive) != 0) {
        x = FoldName(x);
        y = FoldName(y);
    }
    return x < y ? -1 : x > y ? 1 : 0;
}

// Sorts positions rather than values, so that the same pass can give either the sorted elements or
// their old indices. `e` is a copy of its own, which a script comparison can't disturb by changing
// the array.
Value SortElements(Vm& vm, const Value& self, std::vector<Value> e,
                   const std::function<int(const Value&, const Value&)>& compare, int flags) {
    std::vector<std::size_t> order(e.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const bool descending = (flags & kDescending) != 0;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        const int c = compare(e[i], e[j]);
        // Descending flips the test instead of reversing the result, so equal elements keep their
        // original order both ways.
        return descending ? c > 0 : c < 0;
    });
    if ((flags & kUniqueSort) != 0) {
        for (std::size_t i = 1; i < order.size(); ++i) {
            // After sorting, equal elements are neighbours, so one pass finds duplicates. The 0 is
            // returned before anything is written, leaving the array as it was.
            if (compare(e[order[i - 1]], e[order[i]]) == 0) {
                return Value(0.0);
            }
        }
    }
    // Returns the old positions in sorted order and doesn't touch the array: 30, 10, 20 sorted
    // numerically gives 1, 2, 0.
    if ((flags & kReturnIndexedArray) != 0) {
        std::vector<Value> indices;
        for (std::size_t i : order) {
            indices.emplace_back(double(i));
        }
        return Value(vm.NewArray(indices));
    }
    std::vector<Value> sorted;
    sorted.reserve(e.size());
    for (std::size_t i : order) {
        sorted.push_back(e[i]);
    }
    if (Object* o = self.ObjectOrNull()) {
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            SetElement(vm, o, std::int64_t(i), sorted[i]);
        }
    }
    return self;
}

Value Sort(Vm& vm, const Value& self, Args& args) {
    std::vector<Value> e = ElementsOf(vm, self.ObjectOrNull());
    Value function;
    int flags = 0;
    // Accepts a function with optional flags after it, or flags alone. With a function the case
    // and numeric bits have no effect, but descending, unique and indexed still apply in
    // SortElements.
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
                // Reduces the script's answer to a sign before it becomes an int, so 0.5 counts as
                // greater; NaN fails both tests and counts as equal.
                return r < 0 ? -1 : r > 0 ? 1 : 0;
            },
            flags);
    }
    return SortElements(
        vm, self, std::move(e),
        [&](const Value& a, const Value& b) { return CompareByFlags(vm, a, b, flags); }, flags);
}

Value SortOn(Vm& vm, const Value& self, Args& args) {
    std::vector<Value> e = ElementsOf(vm, self.ObjectOrNull());
    std::vector<std::string> fields;
    std::vector<int> fieldFlags;
    const int common = ToInt32(ToNumber(vm, Arg(args, 1)));
    // An array names several keys in order of importance; anything else is converted to one field
    // name.
    if (auto* names = dynamic_cast<ArrayObject*>(Arg(args, 0).ObjectOrNull())) {
        for (const Value& n : ElementsOf(vm, names)) {
            fields.push_back(ToString(vm, n));
        }
    } else {
        fields.push_back(ToString(vm, Arg(args, 0)));
    }
    if (auto* f = dynamic_cast<ArrayObject*>(Arg(args, 1).ObjectOrNull())) {
        for (const Value& n : ElementsOf(vm, f)) {
            fieldFlags.push_back(ToInt32(ToNumber(vm, n)));
        }
    }
    return SortElements(
        vm, self, std::move(e),
        [&](const Value& a, const Value& b) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                // Elements that give no object compare as if the field were undefined.
                Object* x = ToObject(vm, a);
                Object* y = ToObject(vm, b);
                const Value va = x != nullptr ? x->Get(vm, fields[i]) : Value();
                const Value vb = y != nullptr ? y->Get(vm, fields[i]) : Value();
                const int flags = i < fieldFlags.size() ? fieldFlags[i] : common;
                int c = CompareByFlags(vm, va, vb, flags);
                // A field with its own flags is reversed here, so the common descending bit is
                // masked out of the SortElements call below; otherwise the whole order would be
                // turned again. With fields a, b and flags 2, 16, a runs descending as text and
                // ties go by b as ascending numbers. Without a flags array, SortElements does the
                // reversing.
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

Object* Vm::NewArray(const std::vector<Value>& elements) {
    ArrayObject* a = heap.Make<ArrayObject>(arrayProto);
    a->Assign(*this, elements);
    return a;
}

void InstallArray(Vm& vm) {
    // Set first, as the class and its methods are attached to it; it needs vm.objectProto to
    // exist. The prototype is itself an ArrayObject.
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
    // Scripts can read these constants but can't overwrite, delete or enumerate them, so they keep
    // matching the SortFlag bits.
    const std::uint8_t constant = kDontEnum | kDontDelete | kReadOnly;
    ctor->Define(vm, "CASEINSENSITIVE", Value(double(kCaseInsensitive)), constant);
    ctor->Define(vm, "DESCENDING", Value(double(kDescending)), constant);
    ctor->Define(vm, "UNIQUESORT", Value(double(kUniqueSort)), constant);
    ctor->Define(vm, "RETURNINDEXEDARRAY", Value(double(kReturnIndexedArray)), constant);
    ctor->Define(vm, "NUMERIC", Value(double(kNumeric)), constant);
    // Only hidden from for-in, so a script may replace the name. NewArray goes by vm.arrayProto
    // and is unaffected.
    vm.global->Define(vm, "Array", Value(ctor), kDontEnum);
}

}  // namespace script
