/*
 * Answers a script's reads, writes and enumeration of a clip by consulting the display object
 * behind the script object. GetSpecial and SetSpecial turn an underscore name into a ClipProperty
 * through ClipPropertyNamed and pass it to GetClipProperty or SetClipProperty, which treat the
 * special cases and leave the rest to the Clip as numbers. A false result from GetSpecial or
 * SetSpecial means the name was not handled here. The clip pointer may be null, so the ClipObject
 * methods test it before use; GetClipProperty and SetClipProperty do not and need a live clip.
 */
#include "stage/script/ClipObject.h"

#include <array>
#include <cmath>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"
#include "stage/script/Drawing.h"
#include "stage/script/Vm.h"

namespace script {

namespace {

// The position of a name is its ClipProperty value, so the order must follow the enum. A missing
// entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, std::size_t(ClipProperty::Count)> kNames = {
    "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
    "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
    "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
    "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality",
    "_xmouse",      "_ymouse",
};

// Up to SWF 6 every object's _focusrect is the movie's; from SWF 7 only the root's is, and
// the others keep a flag or null. The movie's takes numbers: what is none leaves it as it
// was, and an object clears it.
void SetFocusRect(Vm& vm, Clip* clip, const Value& value) {
    if (vm.Version() >= 7 && clip->Parent() != nullptr) {
        clip->focusRect = value.IsNullish() ? std::nullopt : std::optional(ToBoolean(vm, value));
        return;
    }
    if (value.IsObject()) {
        vm.focusRect = false;
        return;
    }
    // Null and undefined are sorted out before ToNumber, which makes them 0 below version 7 and
    // would clear the flag instead of leaving it.
    const double n = value.IsNullish() ? std::nan("") : ToNumber(vm, value);
    if (!std::isnan(n)) {
        vm.focusRect = n != 0;
    }
}

}  // namespace

// Climbs from both clips in step until they meet in one Clip. Two clips named "b" under the same
// parent differ at first, agree in name, then meet at the parent: true. At unequal depths one side
// runs out of parents first: false.
bool SameClipPath(Object* a, Object* b) {
    const auto* ca = dynamic_cast<ClipObject*>(a);
    const auto* cb = dynamic_cast<ClipObject*>(b);
    if (ca == nullptr || cb == nullptr || ca->clip == nullptr || cb->clip == nullptr) {
        return false;
    }
    Clip* x = ca->clip;
    Clip* y = cb->clip;
    while (x != y) {
        if (x->Parent() == nullptr || y->Parent() == nullptr || x->Name() != y->Name()) {
            return false;
        }
        x = x->Parent();
        y = y->Parent();
    }
    return true;
}

ClipProperty ClipPropertyNamed(std::string_view name) {
    if (name.empty() || name[0] != '_') {
        return ClipProperty::Count;
    }
    const std::string folded = FoldName(name);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (folded == kNames[i]) {
            return ClipProperty(i);
        }
    }
    return ClipProperty::Count;
}

Value GetClipProperty(Vm& vm, Clip* clip, ClipProperty property) {
    switch (property) {
        case ClipProperty::Target:
            return Value(vm.SlashPath(clip));
        case ClipProperty::Name:
            return Value(clip->Name());
        case ClipProperty::Url:
            return Value(clip->Url());
        case ClipProperty::DropTarget:
            return Value("");
        case ClipProperty::Visible:
            if (vm.Version() >= 5) {
                return Value(clip->Get(property) != 0);
            }
            return Value(clip->Get(property));
        case ClipProperty::Quality:
            return Value("HIGH");
        case ClipProperty::FocusRect:
            // Before version 7 the movie's flag reads as 1 or 0 whichever clip is asked; from 7
            // the root gives it as a boolean.
            if (vm.Version() < 7) {
                return Value(vm.focusRect ? 1.0 : 0.0);
            }
            if (clip->Parent() == nullptr) {
                return Value(vm.focusRect);
            }
            return clip->focusRect ? Value(*clip->focusRect) : Value::Null();
        default:
            return Value(clip->Get(property));
    }
}

void SetClipProperty(Vm& vm, Clip* clip, ClipProperty property, const Value& value) {
    switch (property) {
        case ClipProperty::Name:
            clip->SetName(ToString(vm, value));
            return;
        case ClipProperty::Target:
        case ClipProperty::Url:
        case ClipProperty::DropTarget:
        case ClipProperty::CurrentFrame:
        case ClipProperty::TotalFrames:
        case ClipProperty::FramesLoaded:
        case ClipProperty::XMouse:
        case ClipProperty::YMouse:
        case ClipProperty::Quality:
            // The value is not even converted, so assigning an object to a read-only property runs
            // none of its methods.
            return;
        case ClipProperty::FocusRect:
            SetFocusRect(vm, clip, value);
            return;
        case ClipProperty::Visible: {
            // A number, as the other properties: what is not one leaves the clip as it was.
            const double n = ToNumber(vm, value);
            if (std::isnan(n)) {
                return;
            }
            clip->Set(property, n != 0 ? 1 : 0);
            // A hidden clip may not keep the focus, so hiding the focused one clears it.
            if (clip == vm.focus && n == 0) {
                MoveFocus(vm, nullptr);
            }
            return;
        }
        default: {
            const double n = ToNumber(vm, value);
            // Null and undefined convert to 0 before version 7 and do set the property there; from
            // 7 they are NaN and change nothing.
            if (!std::isnan(n)) {
                clip->Set(property, n);
            }
            return;
        }
    }
}

bool ClipObject::GetSpecial(Vm& vm, std::string_view name, Value& out) {
    if (clip == nullptr || name.empty()) {
        return false;
    }
    if (name[0] == '_') {
        const ClipProperty p = ClipPropertyNamed(name);
        if (p != ClipProperty::Count) {
            out = GetClipProperty(vm, clip, p);
            return true;
        }
        const std::string folded = FoldName(name);
        if (folded == "_parent") {
            Clip* parent = clip->Parent();
            out = parent != nullptr ? Value(vm.ClipObject(parent)) : Value();
            // At the root this is false, so `_parent` counts as unhandled there.
            return parent != nullptr;
        }
        if (folded == "_root") {
            Clip* root = clip;
            while (root->Parent() != nullptr) {
                root = root->Parent();
            }
            out = Value(vm.ClipObject(root));
            return true;
        }
    }
    // An own variable hides a child of the same name, but not the underscore names, which were
    // answered above.
    if (FindOwn(vm, name) != nullptr) {
        return false;
    }
    if (Clip* child = clip->ChildNamed(name, vm.CaseSensitive())) {
        out = Value(vm.ClipObject(child));
        return true;
    }
    return false;
}

// Takes the numbered properties alone: `_parent` and `_root` give Count and so false. A read-only
// property still returns true, though its value stays.
bool ClipObject::SetSpecial(Vm& vm, std::string_view name, const Value& value) {
    if (clip == nullptr || name.empty() || name[0] != '_') {
        return false;
    }
    const ClipProperty p = ClipPropertyNamed(name);
    if (p == ClipProperty::Count) {
        return false;
    }
    SetClipProperty(vm, clip, p, value);
    return true;
}

std::size_t ClipObject::OwnedBytes() const {
    const Drawing* drawing = clip != nullptr ? clip->Graphics(false) : nullptr;
    return drawing != nullptr ? drawing->Bytes() : 0;
}

void ClipObject::EnumerableKeys(Vm& vm, std::vector<std::string>& out) {
    Object::EnumerableKeys(vm, out);
    if (clip == nullptr) {
        return;
    }
    // Children follow the object's own keys, last one first, and those without a name are skipped
    // because a script could not look them up by it.
    const std::vector<Clip*> children = clip->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->Name().empty()) {
            out.push_back((*it)->Name());
        }
    }
}

}  // namespace script
