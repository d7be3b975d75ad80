#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace script {

class Object;

// One AVM1 value. Strings are bytes as the movie holds them (UTF-8 from SWF 6 on); objects
// live in the machine's heap and are referred to by pointer.
class Value {
public:
    enum class Type : std::uint8_t { Undefined, Null, Boolean, Number, String, Object };

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(double n) : v_(n) {}
    Value(int n) : v_(double(n)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Object* o);
    static Value Null() {
        Value v;
        v.v_ = NullTag{};
        return v;
    }

    Type type() const { return Type(v_.index()); }
    bool IsUndefined() const { return type() == Type::Undefined; }
    bool IsNull() const { return type() == Type::Null; }
    bool IsNullish() const { return type() <= Type::Null; }
    bool IsBoolean() const { return type() == Type::Boolean; }
    bool IsNumber() const { return type() == Type::Number; }
    bool IsString() const { return type() == Type::String; }
    bool IsObject() const { return type() == Type::Object; }

    bool AsBoolean() const { return std::get<bool>(v_); }
    double AsNumber() const { return std::get<double>(v_); }
    const std::string& AsString() const { return std::get<std::string>(v_); }
    Object* AsObject() const { return std::get<Object*>(v_); }
    // The object, or null for any other value.
    Object* ObjectOrNull() const { return IsObject() ? AsObject() : nullptr; }

private:
    struct UndefinedTag {};
    struct NullTag {};
    std::variant<UndefinedTag, NullTag, bool, double, std::string, Object*> v_;
};

}  // namespace script

namespace script {

// A null pointer is the null value.
inline Value::Value(Object* o) {
    if (o != nullptr) {
        v_ = o;
    } else {
        v_ = NullTag{};
    }
}

}  // namespace script
