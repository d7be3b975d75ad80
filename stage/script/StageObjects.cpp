/*
 * Builds the script globals Stage, Key, Mouse, System and Color, then has the text format class
 * installed. Stage's size is read from the host on each access, while its display state is a flag
 * in the Vm whose changes are broadcast through the Stage object itself. Many of the other methods
 * are bound to one function that returns an empty Value, so scripts that call them carry on
 * without effect.
 */
#include <algorithm>
#include <cctype>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"
#include "stage/script/TextFormatClass.h"

namespace script {

namespace {

Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

Value StageWidth(Vm& vm, const Value&, Args&) {
    return Value(vm.Host().StageWidth());
}

Value StageHeight(Vm& vm, const Value&, Args&) {
    return Value(vm.Host().StageHeight());
}

// Lengths must match too, so a mere prefix such as "full" is not accepted. The casts matter
// because std::tolower is undefined for negative char values.
bool SameWord(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

Value DisplayState(Vm& vm, const Value&, Args&) {
    return Value(vm.fullScreen ? "fullScreen" : "normal");
}

// Takes "normal" or "fullScreen" in any case, ignores other words, and tells the stage's
// listeners when the state changes.
Value SetDisplayState(Vm& vm, const Value&, Args& args) {
    const std::string state = ToString(vm, Arg(args, 0));
    const bool normal = SameWord(state, "normal");
    if (!normal && !SameWord(state, "fullScreen")) {
        return Value();
    }
    // Equality here means a change: with fullScreen false, the word "fullScreen" makes normal
    // false, so the flag flips to true. Asking for the current state broadcasts nothing.
    if (vm.fullScreen == normal) {
        // Set before the broadcast, so a listener that reads displayState already sees the new
        // state.
        vm.fullScreen = !normal;
        Args event{Value("onFullScreen"), Value(vm.fullScreen)};
        vm.CallMethod(Value(vm.stageListeners), "broadcastMessage", event);
    }
    return Value();
}

// A class whose instances exist and do nothing: the backend they would drive is absent.
Object* InertClass(Vm& vm, const char* name, std::initializer_list<const char*> methods) {
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, Nothing);
    for (const char* method : methods) {
        vm.Method(proto, method, Nothing);
    }
    vm.global->Define(vm, name, Value(ctor), kDontEnum);
    return proto;
}

}  // namespace

void InstallStageObjects(Vm& vm) {
    Object* stage = vm.NewObject();
    InitializeBroadcaster(vm, stage);
    stage->DefineAccessor(vm, "width", vm.NewFunction(StageWidth), nullptr, kDontEnum);
    stage->DefineAccessor(vm, "height", vm.NewFunction(StageHeight), nullptr, kDontEnum);
    // Unlike displayState, these three are plain stored values: a script reads back what it
    // assigned, and no setter runs.
    stage->Define(vm, "scaleMode", Value("showAll"), kDontEnum);
    stage->Define(vm, "align", Value(""), kDontEnum);
    stage->Define(vm, "showMenu", Value(true), kDontEnum);
    stage->DefineAccessor(vm, "displayState", vm.NewFunction(DisplayState),
                          vm.NewFunction(SetDisplayState), kDontEnum);
    vm.global->Define(vm, "Stage", Value(stage), kDontEnum);
    // SetDisplayState broadcasts through this pointer, so it must hold an object that
    // InitializeBroadcaster has prepared.
    vm.stageListeners = stage;

    for (const char* name : {"Key", "Mouse"}) {
        Object* o = vm.NewObject();
        InitializeBroadcaster(vm, o);
        // Both objects get the whole list, so Mouse has getCode and Key has hide. isDown yields an
        // empty Value, not false.
        for (const char* m : {"show", "hide", "isDown", "isToggled", "getCode", "getAscii"}) {
            vm.Method(o, m, Nothing);
        }
        vm.global->Define(vm, name, Value(o), kDontEnum);
    }

    Object* system = vm.NewObject();
    Object* capabilities = vm.NewObject();
    // Fixed text, not asked of the host: scripts see the same system and version on every
    // platform, whatever vm.Version() is.
    capabilities->Define(vm, "version", Value("LNX 8,0,0,0"));
    capabilities->Define(vm, "os", Value("Linux"));
    capabilities->Define(vm, "playerType", Value("StandAlone"));
    system->Define(vm, "capabilities", Value(capabilities));
    Object* security = vm.NewObject();
    for (const char* m : {"allowDomain", "allowInsecureDomain", "loadPolicyFile"}) {
        vm.Method(security, m, Nothing);
    }
    system->Define(vm, "security", Value(security));
    system->Define(vm, "useCodepage", Value(false));
    vm.Method(system, "setClipboard", Nothing);
    vm.Method(system, "showSettings", Nothing);
    vm.global->Define(vm, "System", Value(system), kDontEnum);

    InertClass(vm, "Color", {"setRGB", "getRGB", "setTransform", "getTransform"});
    InstallTextFormat(vm);
}

}  // namespace script
