/*
 * Runs the functions a movie defines. The entry points settle this, the start of super, the scope
 * chain, the timeline and the version, and all of them end in Invoke. Call passes through
 * CallWithSuper and CallAsIs, which use what the function captured when it was defined, while
 * CallFromSwf5 puts the caller's surroundings in their place. Invoke makes fresh locals and
 * registers for the call, fills them and runs the body.
 */
#include "stage/script/ScriptFunction.h"

#include "stage/script/Activation.h"
#include "stage/script/Convert.h"

namespace script {

Value ScriptFunction::Call(Vm& vm, const Value& thisValue, Args& args) {
    Object* self = thisValue.ObjectOrNull();
    return CallWithSuper(vm, thisValue, args, self != nullptr ? self->Proto() : nullptr);
}

// A null or undefined this becomes the defining timeline, but home stays as the caller gave it and
// is not worked out again from that timeline.
Value ScriptFunction::CallWithSuper(Vm& vm, const Value& thisValue, Args& args, Object* home) {
    return CallAsIs(vm, thisValue.IsNullish() ? Value(timeline) : thisValue, args, home);
}

Value ScriptFunction::CallAsIs(Vm& vm, const Value& self, Args& args, Object* home) {
    return Invoke(vm, self, args, home, scope, timeline, swfVersion);
}

Value ScriptFunction::CallFromSwf5(Vm& vm, const Value& self, Args& args, Object* callerTimeline) {
    // The chain is built from the outside in: globals, then the caller's timeline, and Invoke adds
    // the locals innermost.
    Scope* outer = vm.heap.Make<Scope>(vm.global, nullptr);
    if (callerTimeline != nullptr) {
        outer = vm.heap.Make<Scope>(callerTimeline, outer);
    }
    Object* selfObject = self.ObjectOrNull();
    return Invoke(vm, self, args, selfObject != nullptr ? selfObject->Proto() : nullptr, outer,
                  callerTimeline, vm.Version());
}

Value ScriptFunction::Invoke(Vm& vm, const Value& self, Args& args, Object* home, Scope* outer,
                             Object* onTimeline, int version) {
    Vm::CallDepth depth(vm);
    const Vm::RunningVersion running(vm, version);
    Object* locals = vm.heap.Make<Object>(nullptr);
    Scope* scope = vm.heap.Make<Scope>(locals, outer);
    Activation activation(vm, body, scope, pool, self, onTimeline, version2 ? registerCount : 4);
    activation.locals = locals;
    activation.superHome = home;

    Object* arguments = nullptr;
    // Made on first need and then shared, so a call has at most one arguments array and a function
    // that suppresses it pays nothing.
    auto makeArguments = [&] {
        if (arguments == nullptr) {
            arguments = vm.NewArray(args);
            arguments->Define(vm, "callee", Value(this), kDontEnum);
            arguments->Define(vm, "caller", Value::Null(), kDontEnum);
        }
        return Value(arguments);
    };
    if (version2) {
        // Preloads take registers from 1 upward, and an absent flag uses none up: flags 0x05 put
        // this in register 1 and arguments in 2. The order of the calls below therefore decides
        // the numbering and must not change.
        std::size_t r = 1;
        auto preload = [&](std::uint16_t flag, auto make) {
            if ((flags & flag) != 0 && r < activation.registers.size()) {
                activation.registers[r++] = make();
            }
        };
        preload(kPreloadThis, [&] { return self; });
        preload(kPreloadArguments, makeArguments);
        preload(kPreloadSuper, [&] { return activation.MakeSuper(); });
        preload(kPreloadRoot, [&] {
            Clip* clip = vm.ClipOf(Value(onTimeline));
            while (clip != nullptr && clip->Parent() != nullptr) {
                clip = clip->Parent();
            }
            return clip != nullptr ? Value(vm.ClipObject(clip)) : Value();
        });
        preload(kPreloadParent, [&] {
            Clip* clip = vm.ClipOf(Value(onTimeline));
            return clip != nullptr && clip->Parent() != nullptr
                       ? Value(vm.ClipObject(clip->Parent()))
                       : Value();
        });
        preload(kPreloadGlobal, [&] { return Value(vm.global); });
        // A value already preloaded into a register gets no named local as well.
        if ((flags & kSuppressArguments) == 0 && (flags & kPreloadArguments) == 0) {
            locals->Define(vm, "arguments", makeArguments());
        }
        if ((flags & kSuppressSuper) == 0 && (flags & kPreloadSuper) == 0) {
            locals->Define(vm, "super", activation.MakeSuper());
        }
    } else {
        locals->Define(vm, "arguments", makeArguments());
        locals->Define(vm, "super", activation.MakeSuper());
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Value& v = Arg(args, i);
        const Parameter& p = parameters[i];
        // Parameters are stored after the preloads, so one that names the same register wins. A
        // register past the end is dropped, and a missing argument still stores undefined.
        if (version2 && p.reg != 0) {
            if (p.reg < activation.registers.size()) {
                activation.registers[p.reg] = v;
            }
        } else {
            locals->Define(vm, p.name, v);
        }
    }
    return activation.Run();
}

void ScriptFunction::TraceCells(Heap& heap) {
    // The function itself keeps its defining scope and timeline alive, even after the code that
    // created it has finished.
    FunctionObject::TraceCells(heap);
    heap.Mark(scope);
    heap.Mark(timeline);
}

}  // namespace script
