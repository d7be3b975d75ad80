#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stage/script/Heap.h"
#include "stage/script/Value.h"

namespace script {

class Vm;
using Args = std::vector<Value>;

// The attributes ASSetPropFlags sets, as its bit values.
enum PropertyFlag : std::uint8_t {
    kDontEnum = 1,
    kDontDelete = 2,
    kReadOnly = 4,
    kFromSwf6 = 1 << 7,  // hidden from the code of SWF 5 movies
};

struct Property {
    std::string name;
    Value value;
    Object* getter = nullptr;  // addProperty: value is not used when a getter is set
    Object* setter = nullptr;
    std::uint16_t flags = 0;  // PropertyFlag bits, and the versions a property shows from
    bool Virtual() const { return getter != nullptr; }
};

// What kind of object a script sees through typeof and the class checks.
enum class ObjectKind : std::uint8_t {
    Plain,
    Function,
    Array,
    String,
    Number,
    Boolean,
    Date,
    MovieClip,
    TextField,
    Button,
    Other,
};

// An AVM1 object: named properties in the order they were made, a prototype, and for the
// special kinds (arrays, clips, wrappers) the hooks below. Names compare without case up to
// SWF 6 and with case from SWF 7, as the machine says.
class Object : public Cell {
public:
    explicit Object(Object* proto, ObjectKind kind = ObjectKind::Plain)
        : proto_(proto), kind_(kind) {}

    ObjectKind Kind() const { return kind_; }
    void SetKind(ObjectKind kind) { kind_ = kind; }
    Object* Proto() const { return proto_; }
    void SetProto(Object* proto) {
        proto_ = proto;
        primitiveProto_.reset();
    }

    // The value of a property found on this object or its prototypes, undefined if none.
    Value Get(Vm& vm, std::string_view name);
    // Whether the property exists (found as Get finds it).
    bool Has(Vm& vm, std::string_view name);
    // Sets as a script's assignment does: setters and watchers run, read-only stays.
    void Set(Vm& vm, std::string_view name, const Value& value);
    // Deletes an own property unless it is permanent; false when nothing was deleted.
    bool Delete(Vm& vm, std::string_view name);
    // Sets an own property directly, with flags (as the built-in classes fill their tables).
    void Define(Vm& vm, std::string_view name, const Value& value, std::uint8_t flags = 0);
    void DefineAccessor(Vm& vm, std::string_view name, Object* getter, Object* setter,
                        std::uint8_t flags = 0);

    Property* FindOwn(Vm& vm, std::string_view name);
    bool HasOwn(Vm& vm, std::string_view name);
    // Names a for-in loop sees on this object alone, newest first.
    virtual void EnumerableKeys(Vm& vm, std::vector<std::string>& out);
    std::vector<Property>& Properties() { return properties_; }
    void RemoveProperty(std::size_t index);
    // Drops every own property and watcher, as a clip's object does when a movie loads into it.
    void RemoveAllProperties();
    // Deletes every own property whose name `pick` takes, but the permanent ones, in one pass.
    void DeleteWhere(const std::function<bool(std::string_view)>& pick);

    // watch/unwatch: a function called with (name, old, new) whose result is stored.
    void Watch(Vm& vm, std::string_view name, Object* callback, const Value& userData);
    bool Unwatch(Vm& vm, std::string_view name);

    // Special kinds answer some names themselves (an array's elements, a clip's _x).
    virtual bool GetSpecial(Vm&, std::string_view, Value&) { return false; }
    virtual bool SetSpecial(Vm&, std::string_view, const Value&) { return false; }
    // The primitive a wrapper holds (String, Number, Boolean, Date), or undefined.
    Value primitive;
    // Free slot for a class's native state (a Date's time, an interval id).
    double nativeNumber = 0;

    void TraceCells(Heap& heap) override;

protected:
    std::int64_t IndexOf(Vm& vm, std::string_view name) const;
    void AddOwn(Vm& vm, Property property);

private:
    struct Watcher {
        std::string name;
        Object* callback;
        Value userData;
    };
    void Reindex();

    Object* proto_;
    std::unique_ptr<Value> primitiveProto_;  // a __proto__ set to a primitive: it reads back
    ObjectKind kind_;
    std::vector<Property> properties_;
    std::unordered_multimap<std::string, std::uint32_t> index_;  // folded name to position
    std::vector<Watcher> watchers_;
};

// Anything a script can call.
class FunctionObject : public Object {
public:
    explicit FunctionObject(Object* proto) : Object(proto, ObjectKind::Function) {}
    virtual Value Call(Vm& vm, const Value& thisValue, Args& args) = 0;
    // `new`: by default a fresh object whose prototype is this function's `prototype`.
    virtual Value Construct(Vm& vm, Args& args);
};

using NativeCode = Value (*)(Vm& vm, const Value& thisValue, Args& args);

// A function of the built-in classes. A constructor may act differently when called with new.
class NativeFunction : public FunctionObject {
public:
    NativeFunction(Object* proto, NativeCode call, NativeCode construct = nullptr)
        : FunctionObject(proto), call_(call), construct_(construct) {}
    Value Call(Vm& vm, const Value& thisValue, Args& args) override;
    Value Construct(Vm& vm, Args& args) override;

private:
    NativeCode call_;
    NativeCode construct_;
};

// The nth argument, or undefined past the end.
inline const Value& Arg(const Args& args, std::size_t n) {
    static const Value kUndefined;
    return n < args.size() ? args[n] : kUndefined;
}

// Whether two names are one, as the movie's version compares names.
bool SameName(Vm& vm, std::string_view a, std::string_view b);
// Folds a name as the movie's version compares names.
std::string FoldName(std::string_view name);

}  // namespace script
