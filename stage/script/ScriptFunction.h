#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/script/Object.h"
#include "stage/script/Vm.h"

namespace script {

// A function a movie defined with DefineFunction or DefineFunction2: its body, its
// parameters, the scope chain and constant pool in force where it was defined.
class ScriptFunction : public FunctionObject {
public:
    struct Parameter {
        std::string name;
        std::uint8_t reg = 0;  // DefineFunction2: > 0 puts the argument in this register
    };
    // The preload and suppress bits of DefineFunction2, as the format numbers them.
    enum Flag : std::uint16_t {
        kPreloadThis = 0x01,
        kSuppressThis = 0x02,
        kPreloadArguments = 0x04,
        kSuppressArguments = 0x08,
        kPreloadSuper = 0x10,
        kSuppressSuper = 0x20,
        kPreloadRoot = 0x40,
        kPreloadParent = 0x80,
        kPreloadGlobal = 0x100,
    };

    ScriptFunction(Object* proto) : FunctionObject(proto) {}
    Value Call(Vm& vm, const Value& thisValue, Args& args) override;
    // Calls with `super` starting at superProto (a method reached through super).
    Value CallWithSuper(Vm& vm, const Value& thisValue, Args& args, Object* superProto);
    // Calls with `this` exactly as given, undefined included (a call through an unnamed method).
    Value CallAsIs(Vm& vm, const Value& thisValue, Args& args, Object* superProto);
    // A SWF 6 function called by name from SWF 5 code runs as that code's own would: by the
    // caller's version on the caller's timeline, with only it and the globals in scope.
    Value CallFromSwf5(Vm& vm, const Value& thisValue, Args& args, Object* callerTimeline);
    void TraceCells(Heap& heap) override;

    Code body;
    std::string name;
    std::vector<Parameter> parameters;
    bool version2 = false;
    int swfVersion = 0;  // of the movie that defined it
    std::uint8_t registerCount = 4;
    std::uint16_t flags = 0;
    Scope* scope = nullptr;
    ConstantPool pool;
    Object* timeline = nullptr;  // the clip object of the timeline it was defined in

private:
    Value Invoke(Vm& vm, const Value& self, Args& args, Object* home, Scope* outer,
                 Object* onTimeline, int version);
};

}  // namespace script
