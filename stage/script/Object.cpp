/*
 * Stores the properties of script objects and carries out reading, writing, deleting, watching and
 * enumerating them, along with the construction of objects by functions. Properties sit in a
 * vector in order of creation; from eight on, a multimap from folded name to position speeds up
 * lookup, and whatever moves a property must keep that index in step. Reads climb the prototype
 * chain, while writes pass through watchers, special properties, own properties and inherited
 * accessors before a new property is added. Getters, setters and watchers run script code, which
 * may change the very object being worked on.
 */
#include "stage/script/Object.h"

#include <algorithm>

#include "stage/script/Convert.h"
#include "stage/script/Vm.h"

namespace script {

namespace {

// Prototype chains longer than this are treated as ending there (a loop made by __proto__).
constexpr int kMaxProtoDepth = 256;

// The small letter of a capital in the Latin, Greek, Cyrillic and Armenian blocks.
char32_t FoldLetter(char32_t c) {
    // For ranges where capital and small letters alternate; parity tells which of the two is the
    // capital. From 0x100 the capitals are even (0x100 folds to 0x101), from 0x139 they are odd
    // (0x139 folds to 0x13A).
    const auto pair = [&](char32_t first, char32_t last, char32_t parity) {
        return c >= first && c <= last && (c & 1) == parity;
    };
    // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so neither has a small letter 0x20
    // further on.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    if (c >= 0x531 && c <= 0x556) {
        return c + 0x30;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    // Digraph letters come in threes: capital, title case, small. 0x1C4 moves by two and 0x1C5 by
    // one, both to 0x1C6.
    if (c == 0x1C4 || c == 0x1C5 || c == 0x1C7 || c == 0x1C8 || c == 0x1CA || c == 0x1CB ||
        c == 0x1F1 || c == 0x1F2) {
        return c == 0x1C5 || c == 0x1C8 || c == 0x1CB || c == 0x1F2 ? c + 1 : c + 2;
    }
    if (pair(0x100, 0x137, 0) || pair(0x139, 0x148, 1) || pair(0x14A, 0x177, 0) ||
        pair(0x179, 0x17E, 1) || pair(0x460, 0x481, 0) || pair(0x48A, 0x4BF, 0) ||
        pair(0x4C1, 0x4CE, 1) || pair(0x4D0, 0x4FF, 0)) {
        return c + 1;
    }
    return c;
}

}  // namespace

bool SameName(Vm& vm, std::string_view a, std::string_view b) {
    if (vm.CaseSensitive()) {
        return a == b;
    }
    // Folding keeps every letter's length, so names of other lengths never match.
    if (a.size() != b.size()) {
        return false;
    }
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Plain ASCII names are compared without building any string. The first byte above 0x7F in
        // either name hands both whole names to FoldName, since such letters cannot be folded byte
        // by byte.
        if (((a[i] | b[i]) & 0x80) != 0) {
            return FoldName(a) == FoldName(b);
        }
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// ASSetPropFlags may keep a property from movies older than a version: bit 7 hides it before
// SWF 6, bit 10 before 7, bit 12 before 8, bit 13 before 9 and bit 14 before 10. Hidden so,
// it still shows in for-in.
bool HiddenFrom(const Property& p, int version) {
    constexpr std::pair<std::uint16_t, int> kFrom[] = {
        {1u << 7, 6}, {1u << 10, 7}, {1u << 12, 8}, {1u << 13, 9}, {1u << 14, 10}};
    // One matching bit is enough: a property with bits 7 and 12 set is hidden from version 7,
    // because bit 12 asks for 8.
    return std::any_of(std::begin(kFrom), std::end(kFrom), [&](const auto& f) {
        return (p.flags & f.first) != 0 && version < f.second;
    });
}

// Lowers ASCII letters and the two-byte letters FoldLetter knows; longer sequences and malformed
// bytes are copied as they are. The result has the length of the input, which SameName relies on.
std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto b = static_cast<unsigned char>(folded[i]);
        if (b < 0x80) {
            folded[i] = static_cast<char>(std::tolower(b));
        } else if ((b & 0xE0) == 0xC0 && i + 1 < folded.size() &&
                   (static_cast<unsigned char>(folded[i + 1]) & 0xC0) == 0x80) {
            // Two-byte letters fold in place: their small letters take two bytes too.
            const char32_t c =
                FoldLetter(char32_t(b & 0x1F) << 6 |
                           char32_t(static_cast<unsigned char>(folded[i + 1]) & 0x3F));
            // For example the bytes C3 89 decode to 0xC9, fold to 0xE9 and are written back as C3
            // A9. The folded letters stay below 0x800, so two bytes always suffice.
            folded[i] = static_cast<char>(0xC0 | (c >> 6));
            folded[i + 1] = static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        }
    }
    return folded;
}

// Position of the property, or -1. Version hiding is not applied here, unlike in FindOwn; Set and
// Delete rely on that to reach hidden properties.
std::int64_t Object::IndexOf(Vm& vm, std::string_view name) const {
    // Below eight properties the index is empty and a linear search is used. The same limit
    // appears in Reindex, AddOwn and RemoveProperty and must be changed in all of them together.
    if (properties_.size() < 8) {
        for (std::size_t i = 0; i < properties_.size(); ++i) {
            if (SameName(vm, properties_[i].name, name)) {
                return std::int64_t(i);
            }
        }
        return -1;
    }
    // The index is keyed by folded names even when the VM is case sensitive, so "Foo" and "foo"
    // can share a key. SameName then picks the right one by the rule in force.
    const auto [first, last] = index_.equal_range(FoldName(name));
    for (auto it = first; it != last; ++it) {
        if (SameName(vm, properties_[it->second].name, name)) {
            return it->second;
        }
    }
    return -1;
}

void Object::Reindex() {
    index_.clear();
    if (properties_.size() < 8) {
        return;
    }
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        index_.emplace(FoldName(properties_[i].name), std::uint32_t(i));
    }
}

void Object::AddOwn(Vm& vm, Property property) {
    // An estimate of the memory used, reported to the heap: 64 bytes plus the text of the name and
    // of a string value, so "title" holding "abc" counts as 72.
    vm.heap.Charge(64 + property.name.size() +
                   (property.value.IsString() ? property.value.AsString().size() : 0));
    properties_.push_back(std::move(property));
    // The eighth property brings the first seven into the index as well; later ones add just their
    // own entry.
    if (properties_.size() == 8) {
        Reindex();
    } else if (properties_.size() > 8) {
        index_.emplace(FoldName(properties_.back().name), std::uint32_t(properties_.size() - 1));
    }
}

void Object::RemoveProperty(std::size_t index) {
    // The newest property (an array's pop) leaves the index with its one entry alone.
    if (index + 1 == properties_.size() && properties_.size() > 8) {
        const auto [first, last] = index_.equal_range(FoldName(properties_[index].name));
        for (auto it = first; it != last; ++it) {
            if (it->second == index) {
                index_.erase(it);
                break;
            }
        }
        properties_.pop_back();
        return;
    }
    // Later properties move down by one, which makes their stored positions wrong, so the index is
    // rebuilt.
    properties_.erase(properties_.begin() + std::ptrdiff_t(index));
    Reindex();
}

// Takes kDontDelete properties and watchers too; the prototype stays.
void Object::RemoveAllProperties() {
    properties_.clear();
    index_.clear();
    watchers_.clear();
}

// Removes the unprotected properties that pick accepts, with one rebuild of the index for the
// whole batch. Protected ones are kept without asking pick.
void Object::DeleteWhere(const std::function<bool(std::string_view)>& pick) {
    const std::size_t before = properties_.size();
    std::erase_if(properties_, [&pick](const Property& p) {
        return (p.flags & kDontDelete) == 0 && pick(p.name);
    });
    if (properties_.size() != before) {
        Reindex();
    }
}

// Null for a property that is absent or hidden from the running version. The pointer goes into the
// vector and dies as soon as a property is added or removed, so it must not be kept across such a
// change or a call into script.
Property* Object::FindOwn(Vm& vm, std::string_view name) {
    const std::int64_t i = IndexOf(vm, name);
    if (i < 0 || HiddenFrom(properties_[std::size_t(i)], vm.Version())) {
        return nullptr;
    }
    return &properties_[std::size_t(i)];
}

bool Object::HasOwn(Vm& vm, std::string_view name) {
    Value ignored;
    if (SameName(vm, name, "__proto__")) {
        return proto_ != nullptr;
    }
    return GetSpecial(vm, name, ignored) || FindOwn(vm, name) != nullptr;
}

Value Object::Get(Vm& vm, std::string_view name) {
    if (SameName(vm, name, "__proto__")) {
        // After `o.__proto__ = 5` the property reads back as 5, although the chain ends at the
        // object.
        if (primitiveProto_ != nullptr) {
            return *primitiveProto_;
        }
        return proto_ != nullptr ? Value(proto_) : Value();  // no prototype reads undefined
    }
    Object* o = this;
    // At each level special properties go before stored ones, and the nearest holder wins. The
    // depth limit ends the walk when the chain loops.
    for (int depth = 0; o != nullptr && depth < kMaxProtoDepth; ++depth, o = o->proto_) {
        Value special;
        if (o->GetSpecial(vm, name, special)) {
            return special;
        }
        if (Property* p = o->FindOwn(vm, name)) {
            if (p->Virtual() && vm.AccessorRoom(o, p->name)) {
                Args none;
                // The getter belongs to the holder `o`, but its `this` is the object the read
                // began on, so an inherited getter sees the instance.
                return vm.CallAccessor(o, p->name, p->getter, Value(this), none);
            }
            return p->value;  // past the nesting limit the property reads as a plain one
        }
    }
    return Value();
}

bool Object::Has(Vm& vm, std::string_view name) {
    Object* o = this;
    for (int depth = 0; o != nullptr && depth < kMaxProtoDepth; ++depth, o = o->proto_) {
        if (o->HasOwn(vm, name)) {
            return true;
        }
    }
    return false;
}

void Object::Set(Vm& vm, std::string_view name, const Value& value) {
    if (SameName(vm, name, "__proto__")) {
        // A value that is no object ends the chain. A boolean, number or string is also remembered
        // for Get to return; null and undefined leave nothing behind.
        proto_ = value.ObjectOrNull();
        const bool primitive = value.IsBoolean() || value.IsNumber() || value.IsString();
        primitiveProto_ = primitive ? std::make_unique<Value>(value) : nullptr;
        return;
    }
    Value stored = value;
    // A watcher counts as one of the property's accessors: past their nesting limit it is
    // passed over and the value stored as given.
    for (const Watcher& w : watchers_) {
        if (!SameName(vm, w.name, name)) {
            continue;
        }
        if (vm.AccessorRoom(this, w.name)) {
            // A getter is not asked for the old value.
            const Property* own = FindOwn(vm, name);
            const Value old = own != nullptr && own->Virtual() ? Value() : Get(vm, name);
            // The callback gets the name, the old value, the new value and its user data, and what
            // it returns is stored in place of the new value. If it halves its input, assigning 10
            // stores 5.
            Args args{Value(std::string(name)), old, value, w.userData};
            const std::string watched = w.name;  // the callback may unwatch it
            stored = vm.CallAccessor(this, watched, w.callback, Value(this), args);
        }
        // One watcher at most exists for a name. The callback may also have altered watchers_, so
        // the loop must not be continued after the call.
        break;
    }
    if (SetSpecial(vm, name, stored)) {
        return;
    }
    // An own property settles the write here, whatever the prototypes hold. An accessor without a
    // setter and a read-only property both swallow the value silently.
    if (Property* p = FindOwn(vm, name)) {
        if (p->Virtual() && !vm.AccessorRoom(this, p->name)) {
            p->value = stored;  // past the nesting limit it takes the value as a plain one
            return;
        }
        if (p->Virtual()) {
            if (p->setter != nullptr) {
                Args args{stored};
                vm.CallAccessor(this, p->name, p->setter, Value(this), args);
            }
            return;
        }
        if ((p->flags & kReadOnly) == 0) {
            p->value = stored;
        }
        return;
    }
    // A property made by addProperty on a prototype runs for its instances.
    Object* o = proto_;
    for (int depth = 0; o != nullptr && depth < kMaxProtoDepth; ++depth, o = o->proto_) {
        // Only accessors count here. A plain property on a prototype is left as it is, read-only
        // or not, and the write goes on to give this object its own property that shadows it.
        if (Property* p = o->FindOwn(vm, name); p != nullptr && p->Virtual()) {
            if (p->setter != nullptr) {
                Args args{stored};
                vm.CallAccessor(o, p->name, p->setter, Value(this), args);
            }
            return;
        }
    }
    // A property hidden from this version takes the value in its place rather than gaining a
    // twin.
    if (const std::int64_t hidden = IndexOf(vm, name); hidden >= 0) {
        properties_[std::size_t(hidden)].value = stored;
        return;
    }
    AddOwn(vm, Property{std::string(name), stored, nullptr, nullptr, 0});
}

bool Object::Delete(Vm& vm, std::string_view name) {
    // IndexOf is used instead of FindOwn, so a property hidden from this version can still be
    // deleted.
    const std::int64_t i = IndexOf(vm, name);
    if (i < 0 || (properties_[std::size_t(i)].flags & kDontDelete) != 0) {
        return false;
    }
    RemoveProperty(std::size_t(i));
    return true;
}

// Meant for native set-up: it runs no watcher or setter, ignores kReadOnly and turns an existing
// accessor into a plain property, replacing its flags.
void Object::Define(Vm& vm, std::string_view name, const Value& value, std::uint8_t flags) {
    if (Property* p = FindOwn(vm, name)) {
        p->value = value;
        p->getter = p->setter = nullptr;
        p->flags = flags;
        return;
    }
    AddOwn(vm, Property{std::string(name), value, nullptr, nullptr, flags});
}

void Object::DefineAccessor(Vm& vm, std::string_view name, Object* getter, Object* setter,
                            std::uint8_t flags) {
    vm.AccessorReplaced(this, std::string(name));
    if (Property* p = FindOwn(vm, name)) {
        p->getter = getter;
        p->setter = setter;
        p->value = Value();
        p->flags = flags;
        return;
    }
    AddOwn(vm, Property{std::string(name), Value(), getter, setter, flags});
}

void Object::EnumerableKeys(Vm&, std::vector<std::string>& out) {
    // Backwards, so that for-in meets the newest property first.
    for (auto it = properties_.rbegin(); it != properties_.rend(); ++it) {
        if ((it->flags & kDontEnum) == 0) {
            out.push_back(it->name);
        }
    }
}

void Object::Watch(Vm& vm, std::string_view name, Object* callback, const Value& userData) {
    for (Watcher& w : watchers_) {
        // Watching a name again replaces its callback and data, which keeps a single watcher per
        // name as Set expects.
        if (SameName(vm, w.name, name)) {
            w.callback = callback;
            w.userData = userData;
            return;
        }
    }
    watchers_.push_back(Watcher{std::string(name), callback, userData});
}

bool Object::Unwatch(Vm& vm, std::string_view name) {
    for (auto it = watchers_.begin(); it != watchers_.end(); ++it) {
        if (SameName(vm, it->name, name)) {
            watchers_.erase(it);
            return true;
        }
    }
    return false;
}

// Marks the cells this object keeps alive; a new field that refers to a cell has to be marked here
// too, or the cell may be collected while in use. primitiveProto_ is left out because it holds
// only a boolean, number or string. heap.Mark is also given null, as for a plain property's
// getter.
void Object::TraceCells(Heap& heap) {
    heap.Mark(proto_);
    auto markValue = [&heap](const Value& v) {
        if (v.IsObject()) {
            heap.Mark(v.AsObject());
        }
    };
    markValue(primitive);
    for (const Property& p : properties_) {
        markValue(p.value);
        heap.Mark(p.getter);
        heap.Mark(p.setter);
    }
    for (const Watcher& w : watchers_) {
        heap.Mark(w.callback);
        markValue(w.userData);
    }
}

Value FunctionObject::Construct(Vm& vm, Args& args) {
    Object* instance = vm.NewObject();
    // Going through Set applies its __proto__ rule: if "prototype" is no object, the instance
    // simply has no chain.
    instance->Set(vm, "__proto__", Get(vm, "prototype"));
    instance->Define(vm, "__constructor__", Value(this), kDontEnum);
    if (vm.Version() < 7) {
        instance->Define(vm, "constructor", Value(this), kDontEnum);
    }
    const Value result = Call(vm, Value(instance), args);
    // An object returned by the function replaces the new instance; any other result is dropped.
    return result.IsObject() ? result : Value(instance);
}

Value NativeFunction::Call(Vm& vm, const Value& thisValue, Args& args) {
    return call_(vm, thisValue, args);
}

Value NativeFunction::Construct(Vm& vm, Args& args) {
    // Without a native constructor the object is built as for a script function, with call_ then
    // run on the new instance. With one, `this` is undefined and the native code has to create the
    // object itself.
    if (construct_ == nullptr) {
        return FunctionObject::Construct(vm, args);
    }
    return construct_(vm, Value(), args);
}

}  // namespace script
