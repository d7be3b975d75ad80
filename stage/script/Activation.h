#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stage/script/Vm.h"

namespace script {

// One run of action bytes: a frame's list or one call of a function. It holds the operand
// stack, the registers, the scope chain and the timeline that the SWF 4 actions steer.
// Blocks (with, try) run as nested ranges, so that leaving one by a jump or a return
// restores the scope and runs a finally.
class Activation {
public:
    Activation(Vm& vm, const Code& code, Scope* scope, ConstantPool pool, Value thisValue,
               Object* timeline, int registerCount);

    // Runs to the end, a return or a throw (which passes as ScriptThrow); gives the result.
    Value Run();

    // The registers a function owns; numbers past them reach the movie's four shared ones.
    std::vector<Value> registers;
    Value* Register(std::uint8_t r);
    Object* locals = nullptr;  // where DefineLocal puts names; null in frame code
    // The prototype a method was reached through: `super` is its prototype and its
    // __constructor__.
    Object* superHome = nullptr;
    Value MakeSuper();

private:
    enum class Exit : std::uint8_t { End, Return, Out };
    Exit Execute(std::size_t begin, std::size_t end);
    // Runs one action at pc_; false when the range ends here.
    bool Step(std::size_t actionEnd, std::uint8_t code, std::size_t payload, std::size_t length,
              Exit& exit);

    Value Pop();
    void Push(Value v) { stack_.push_back(std::move(v)); }
    std::string PopString();
    double PopNumber();
    // The two operands of a binary action, left first.
    std::pair<Value, Value> PopPair();
    // The two operands of a binary action, converted left first.
    std::pair<double, double> PopNumbers();
    Value Bool(bool b) const;  // SWF 4 gives comparisons as 1 and 0

    Value GetVariable(std::string_view name);
    void SetVariable(std::string_view name, const Value& value);
    // Splits "path:var", "path.var" or "/path/to:var" into a target and a name; false when
    // the name is plain.
    bool SplitPath(std::string_view full, Value& target, std::string& name);
    Value ResolveTarget(std::string_view path);
    Value LookupPlain(std::string_view name, bool& found);
    Value GetMember(const Value& object, std::string_view name);
    void SetMember(const Value& object, std::string_view name, const Value& value);
    Value CallValue(const Value& function, const Value& thisValue, Args& args);
    Args PopArgs();
    Clip* TargetClip();
    void SetTargetPath(std::string_view path);
    void DoGotoFrame2(const Value& frame, bool play, std::uint16_t bias);
    void DefineFunction(std::size_t payload, std::size_t length, bool version2);
    Exit DoTry(std::size_t payload, std::size_t actionEnd);

    std::uint8_t U8(std::size_t at) const;
    std::uint16_t U16(std::size_t at) const;
    std::string CString(std::size_t& at, std::size_t end) const;

    Vm& vm_;
    Code code_;
    Scope* scope_;
    Scope* baseScope_;
    ConstantPool pool_;
    Value this_;
    Object* timeline_;      // the clip object whose timeline the actions steer
    Object* baseTimeline_;  // as it was before any SetTarget
    std::vector<Value> stack_;
    std::size_t pc_ = 0;
    Value returnValue_;
};

}  // namespace script
