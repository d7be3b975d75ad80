#pragma once

#include <string>
#include <string_view>

#include "stage/script/Host.h"
#include "stage/script/Object.h"

namespace script {

// The script object of a display object: its variables are ordinary properties; the
// underscore properties and the children by instance name come from the display object.
// When the object leaves the stage the link is cut and the properties stay.
class ClipObject : public Object {
public:
    ClipObject(Object* proto, ObjectKind kind, Clip* clip) : Object(proto, kind), clip(clip) {}
    bool GetSpecial(Vm& vm, std::string_view name, Value& out) override;
    bool SetSpecial(Vm& vm, std::string_view name, const Value& value) override;
    void EnumerableKeys(Vm& vm, std::vector<std::string>& out) override;
    // What the clip's drawing holds, which lives as long as the clip.
    std::size_t OwnedBytes() const override;

    Clip* clip;
    bool constructed = false;  // the registered class's constructor has run
};

// Scripts refer to clips by target path: two objects of clips on the stage at one path are
// the same clip to them.
bool SameClipPath(Object* a, Object* b);

// The numbered property by its name ("_x"), or Count when the name is no such property.
ClipProperty ClipPropertyNamed(std::string_view name);
Value GetClipProperty(Vm& vm, Clip* clip, ClipProperty property);
void SetClipProperty(Vm& vm, Clip* clip, ClipProperty property, const Value& value);

}  // namespace script
