#include "stage/script/Object.h"

#include <algorithm>

#include "stage/script/Convert.h"
#include "stage/script/Vm.h"

namespace script {

namespace {

// Prototype chains longer than this are treated as ending there (a loop made by __proto__).
constexpr int kMaxProtoDepth = 256;

}  // namespace

bool SameName(Vm& vm, std::string_view a, std::string_view b) {
    if (vm.CaseSensitive()) {
        return a == b;
    }
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

std::int64_t Object::IndexOf(Vm& vm, std::string_view name) const {
    if (properties_.size() < 8) {
        for (std::size_t i = 0; i < properties_.size(); ++i) {
            if (SameName(vm, properties_[i].name, name)) {
                return std::int64_t(i);
            }
        }
        return -1;
    }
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
    vm.heap.Charge(64 + property.name.size() +
                   (property.value.IsString() ? property.value.AsString().size() : 0));
    properties_.push_back(std::move(property));
    if (properties_.size() == 8) {
        Reindex();
    } else if (properties_.size() > 8) {
        index_.emplace(FoldName(properties_.back().name), std::uint32_t(properties_.size() - 1));
    }
}

void Object::RemoveProperty(std::size_t index) {
    properties_.erase(properties_.begin() + std::ptrdiff_t(index));
    Reindex();
}

Property* Object::FindOwn(Vm& vm, std::string_view name) {
    const std::int64_t i = IndexOf(vm, name);
    return i < 0 ? nullptr : &properties_[std::size_t(i)];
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
        return Value(proto_);
    }
    Object* o = this;
    for (int depth = 0; o != nullptr && depth < kMaxProtoDepth; ++depth, o = o->proto_) {
        Value special;
        if (o->GetSpecial(vm, name, special)) {
            return special;
        }
        if (Property* p = o->FindOwn(vm, name)) {
            if (p->Virtual()) {
                Args none;
                Object* getter = p->getter;
                return vm.Call(Value(getter), Value(this), none);
            }
            return p->value;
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
        proto_ = value.ObjectOrNull();
        return;
    }
    Value stored = value;
    if (!watchers_.empty() && watchDepth_ < 1) {
        for (const Watcher& w : watchers_) {
            if (SameName(vm, w.name, name)) {
                Args args{Value(std::string(name)), Get(vm, name), value, w.userData};
                ++watchDepth_;
                try {
                    stored = vm.Call(Value(w.callback), Value(this), args);
                } catch (...) {
                    --watchDepth_;
                    throw;
                }
                --watchDepth_;
                break;
            }
        }
    }
    if (SetSpecial(vm, name, stored)) {
        return;
    }
    if (Property* p = FindOwn(vm, name)) {
        if (p->Virtual()) {
            if (p->setter != nullptr) {
                Args args{stored};
                vm.Call(Value(p->setter), Value(this), args);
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
        if (Property* p = o->FindOwn(vm, name); p != nullptr && p->Virtual()) {
            if (p->setter != nullptr) {
                Args args{stored};
                vm.Call(Value(p->setter), Value(this), args);
            }
            return;
        }
    }
    AddOwn(vm, Property{std::string(name), stored, nullptr, nullptr, 0});
}

bool Object::Delete(Vm& vm, std::string_view name) {
    const std::int64_t i = IndexOf(vm, name);
    if (i < 0 || (properties_[std::size_t(i)].flags & kDontDelete) != 0) {
        return false;
    }
    RemoveProperty(std::size_t(i));
    return true;
}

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
    for (auto it = properties_.rbegin(); it != properties_.rend(); ++it) {
        if ((it->flags & kDontEnum) == 0) {
            out.push_back(it->name);
        }
    }
}

void Object::Watch(Vm& vm, std::string_view name, Object* callback, const Value& userData) {
    for (Watcher& w : watchers_) {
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
    const Value proto = Get(vm, "prototype");
    instance->SetProto(proto.ObjectOrNull());
    instance->Define(vm, "__constructor__", Value(this), kDontEnum);
    if (vm.Version() < 7) {
        instance->Define(vm, "constructor", Value(this), kDontEnum);
    }
    const Value result = Call(vm, Value(instance), args);
    return result.IsObject() ? result : Value(instance);
}

Value NativeFunction::Call(Vm& vm, const Value& thisValue, Args& args) {
    return call_(vm, thisValue, args);
}

Value NativeFunction::Construct(Vm& vm, Args& args) {
    if (construct_ == nullptr) {
        return FunctionObject::Construct(vm, args);
    }
    return construct_(vm, Value(), args);
}

}  // namespace script
