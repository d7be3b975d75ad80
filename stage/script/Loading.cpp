/*
 * Loads movies and variables on behalf of scripts, and builds the LoadVars class. LoadText and
 * LoadFromScript read a file through the host and queue its text with vm.AddLoad, along with the
 * receiving object and a flag for variables on a clip. FinishLoad delivers text under the same
 * kind of flag: it either decodes the pairs straight onto a clip's object or calls the target's
 * onData. The default onData decodes them and then calls onLoad, so a script that replaces onData
 * gets the text undecoded.
 */
#include "stage/script/Classes.h"
#include "stage/script/Codepages.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// GetURL2's flags: bit 7 loads variables, bit 6 aims at a sprite rather than a level.
constexpr std::uint8_t kLoadVariables = 0x80;
constexpr std::uint8_t kLoadTarget = 0x40;

// Turns plus signs into spaces and "%26" into 2 * 16 + 6 = 38, the ampersand. An incomplete or
// invalid escape is copied unchanged.
std::string Unescape(std::string_view text) {
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
                   hex(text[i + 2]) >= 0) {
            out.push_back(char(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// "a=1&b=two" onto the object's properties.
void Decode(Vm& vm, Object* to, std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view pair = text.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // A pair with no equals sign or with an empty name is skipped. Only the first equals sign
        // splits, so "b=x=y" sets b to "x=y".
        if (equals != std::string_view::npos && equals > 0) {
            // Unescaping comes after the split, so that an escaped "&" or "=" stays part of its
            // name or value.
            to->Set(vm, Unescape(pair.substr(0, equals)), Value(Unescape(pair.substr(equals + 1))));
        }
        start = end + 1;
    }
}

// Bytes as the scripts see them: a UTF-8 byte order mark goes, and with System.useCodepage
// set the text is read in the code page its bytes suggest.
std::string LoadedText(Vm& vm, const std::string& text) {
    std::string_view view = text;
    if (view.substr(0, 3) == "\xEF\xBB\xBF") {
        view.remove_prefix(3);
    }
    Object* system = vm.global->Get(vm, "System").ObjectOrNull();
    if (system != nullptr && ToBoolean(vm, system->Get(vm, "useCodepage"))) {
        return CodepageTextToUtf8(view);
    }
    return std::string(view);
}

Value LoadVarsDecode(Vm& vm, const Value& self, Args& args) {
    if (Object* o = self.ObjectOrNull()) {
        Decode(vm, o, ToString(vm, Arg(args, 0)));
    }
    return Value();
}

// onData's default: the text decoded, then onLoad(true); no text: onLoad(false).
Value LoadVarsOnData(Vm& vm, const Value& self, Args& args) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr) {
        return Value();
    }
    // An empty string still counts as loaded text; only undefined reports failure.
    Args result{Value(!Arg(args, 0).IsUndefined())};
    if (!Arg(args, 0).IsUndefined()) {
        Decode(vm, o, ToString(vm, args[0]));
        o->Set(vm, "loaded", Value(true));
    }
    // Called last, so that onLoad already finds the decoded properties and `loaded` in place.
    vm.CallMethod(self, "onLoad", result);
    return Value();
}

Value LoadVarsToString(Vm& vm, const Value& self, Args&) {
    Object* o = self.ObjectOrNull();
    if (o == nullptr) {
        return Value("");
    }
    std::string out;
    for (const std::string& key : EnumerationKeys(vm, o)) {
        const Value v = o->Get(vm, key);
        // Handlers such as an onLoad set on the object are not data and stay out of the string.
        if (v.IsObject() && v.AsObject()->Kind() == ObjectKind::Function) {
            continue;
        }
        Args one{Value(key)};
        Args other{v};
        // Names and values are both escaped, so separators inside them cannot be mistaken for the
        // ones added here. Properties a = 1 and b = "x y" give "a=1" and "b=x%20y", joined by "&".
        const Value k = vm.CallMethod(Value(vm.global), "escape", one);
        const Value e = vm.CallMethod(Value(vm.global), "escape", other);
        if (!out.empty()) {
            out.push_back('&');
        }
        out.append(ToString(vm, k)).append("=").append(ToString(vm, e));
    }
    return Value(out);
}

Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

}  // namespace

Value LoadText(Vm& vm, const Value& self, Args& args) {
    if (!self.IsObject() || args.empty()) {
        return Value(false);
    }
    // The read result is not examined here: true means only that the load was queued.
    vm.AddLoad(self, vm.Host().ReadFile(ToString(vm, args[0])), false);
    return Value(true);
}

// Sends a load request to one of three places. A clip target takes a movie or variables, a
// "_levelN" name without the target flag takes a movie by its number, and the same name with
// variables looks up that level's clip. A target that cannot be found is ignored silently.
void LoadFromScript(Vm& vm, Clip* from, const std::string& url, const Value& target,
                    std::uint8_t flags) {
    const bool variables = (flags & kLoadVariables) != 0;
    const std::string name = ToString(vm, target);
    // For movies, an empty name is refused, and so is a name like "_blank" when the target flag is
    // off. The rfind call with position 0 tests for a prefix.
    if (!variables &&
        (name.empty() || ((flags & kLoadTarget) == 0 && name.rfind("_level", 0) != 0))) {
        return;  // pages and commands are not opened
    }
    Clip* clip = nullptr;
    if ((flags & kLoadTarget) != 0 || name.rfind("_level", 0) != 0) {
        clip = vm.ClipOf(target);
        // A target that is not itself a clip is tried as a path, which needs a clip to start from.
        if (clip == nullptr && from != nullptr) {
            clip = vm.ResolveClipPath(from, name);
        }
    } else if (!variables) {
        // The number starts after the six characters of "_level", so "_level12" gives 12 and a
        // bare "_level" gives 0.
        vm.Host().LoadMovieNum(std::atoi(name.c_str() + 6), url, 0);
        return;
    } else {
        clip = vm.Host().Level(std::atoi(name.c_str() + 6));
    }
    if (clip != nullptr && !variables) {
        vm.Host().LoadMovie(clip, url);
    } else if (clip != nullptr) {
        vm.AddLoad(Value(vm.ClipObject(clip)), vm.Host().ReadFile(url), true);
    }
}

void FinishLoad(Vm& vm, const Value& target, const std::optional<std::string>& text,
                bool variablesOnClip) {
    Object* o = target.ObjectOrNull();
    if (o == nullptr) {
        return;
    }
    if (variablesOnClip) {
        Clip* clip = vm.ClipOf(target);
        if (text) {
            // The variables go in before the host is told, so that whatever it runs in response
            // can read them. With no text the clip is left alone and the host hears nothing.
            Decode(vm, o, LoadedText(vm, *text));
            if (clip != nullptr) {
                vm.Host().ClipDataLoaded(clip);
            }
        }
        return;
    }
    // Missing text is passed as undefined, which the default onData reports as onLoad(false).
    Args data{text ? Value(LoadedText(vm, *text)) : Value()};
    vm.CallMethod(target, "onData", data);
}

void InstallLoadVars(Vm& vm) {
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, Nothing);
    vm.Method(proto, "load", LoadText);
    vm.Method(proto, "sendAndLoad", LoadText);
    vm.Method(proto, "send", Nothing);
    vm.Method(proto, "decode", LoadVarsDecode);
    vm.Method(proto, "onData", LoadVarsOnData);
    vm.Method(proto, "toString", LoadVarsToString);
    vm.Method(proto, "addRequestHeader", Nothing);
    vm.global->Define(vm, "LoadVars", Value(ctor), kDontEnum);
}

}  // namespace script
