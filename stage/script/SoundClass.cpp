#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"
#include "stage/script/Id3Tag.h"

namespace script {

namespace {

// A Sound object: the clip whose sound it sets, named by the path that clip had when the
// object was made and looked up again on every call (a renamed clip is lost until its name
// comes back), and the sound attached to it.
class SoundObject : public Object {
public:
    using Object::Object;
    bool global = true;
    std::vector<std::string> ownerPath;  // names below _level0
    std::uint16_t soundId = 0;
    double startedMs = 0;
    bool started = false;
};

SoundObject* SoundOf(const Value& self) {
    return dynamic_cast<SoundObject*>(self.ObjectOrNull());
}

// The clip a path of names reaches from _level0: by child name, or else by a variable that
// holds a clip.
Clip* ClipAlong(Vm& vm, const std::vector<std::string>& path) {
    Clip* clip = vm.Host().Level(0);
    for (const std::string& name : path) {
        if (clip == nullptr) {
            return nullptr;
        }
        Clip* child = clip->ChildNamed(name, vm.CaseSensitive());
        clip = child != nullptr ? child : vm.ClipOf(vm.ClipObject(clip)->Get(vm, name));
    }
    return clip;
}

// The transform the object sets, or null when its clip cannot be found.
SoundTransform* TransformOf(Vm& vm, const SoundObject& sound) {
    if (sound.global) {
        return &vm.globalSound;
    }
    Clip* clip = ClipAlong(vm, sound.ownerPath);
    return clip != nullptr ? &clip->sound : nullptr;
}

// The transform a method's Sound object sets, or null.
SoundTransform* TransformOfThis(Vm& vm, const Value& self) {
    const SoundObject* sound = SoundOf(self);
    return sound != nullptr ? TransformOf(vm, *sound) : nullptr;
}

// The clip's transform under the whole movie's.
sound::Gain GainOf(Vm& vm, const SoundObject& sound) {
    const SoundTransform* own = sound.global ? nullptr : TransformOf(vm, sound);
    const SoundTransform& all = vm.globalSound;
    const SoundTransform mine = own != nullptr ? *own : SoundTransform{};
    return sound::GainOf(mine.volume * all.volume / 100, mine.ll * all.ll / 100,
                         mine.rr * all.rr / 100);
}

// Every voice a Sound object started plays under its clip's transform as it stands now.
void Regain(Vm& vm) {
    sound::ScriptSound* output = vm.Host().Sound();
    if (output == nullptr) {
        return;
    }
    for (Property& voice : vm.soundsPlaying->Properties()) {
        if (const SoundObject* owner = SoundOf(voice.value)) {
            output->SetGain(static_cast<sound::VoiceId>(std::stoul(voice.name)),
                            GainOf(vm, *owner));
        }
    }
}

std::vector<std::string> PathBelowLevel0(Clip* clip) {
    std::vector<std::string> path;
    for (; clip != nullptr && clip->Parent() != nullptr; clip = clip->Parent()) {
        path.insert(path.begin(), clip->Name());
    }
    return path;
}

Value Construct(Vm& vm, const Value&, Args& args) {
    const Value ctor = vm.global->Get(vm, "Sound");
    Object* proto =
        ctor.IsObject() ? ctor.AsObject()->Get(vm, "prototype").ObjectOrNull() : nullptr;
    auto* sound = vm.heap.Make<SoundObject>(proto, ObjectKind::Other);
    if (!args.empty() && !args[0].IsUndefined()) {
        sound->global = false;
        Clip* clip = vm.ClipOf(args[0]);
        if (clip != nullptr) {
            sound->ownerPath = PathBelowLevel0(clip);
        } else {
            const std::string path = ToString(vm, args[0]);
            clip = vm.ResolveClipPath(vm.Host().Level(0), path);
            sound->ownerPath = clip != nullptr ? PathBelowLevel0(clip) : std::vector{path};
        }
    }
    return Value(sound);
}

Value Call(Vm&, const Value&, Args&) {
    return Value();
}

double NumberArg(Vm& vm, Args& args, std::size_t index) {
    return index < args.size() ? ToNumber(vm, args[index]) : NAN;
}

Value AttachSound(Vm& vm, const Value& self, Args& args) {
    SoundObject* sound = SoundOf(self);
    sound::ScriptSound* output = vm.Host().Sound();
    if (sound == nullptr || args.empty()) {
        return Value();
    }
    const std::uint16_t id = vm.Host().ExportedCharacter(ToString(vm, args[0]));
    if (id != 0 && (output == nullptr || output->HasSound(id))) {
        sound->soundId = id;
    }
    return Value();
}

Value Start(Vm& vm, const Value& self, Args& args) {
    SoundObject* sound = SoundOf(self);
    sound::ScriptSound* output = vm.Host().Sound();
    if (sound == nullptr || sound->soundId == 0) {
        return Value();
    }
    const double offset = NumberArg(vm, args, 0);
    const double loops = NumberArg(vm, args, 1);
    sound->started = true;
    sound->startedMs = vm.Host().Milliseconds() - (std::isfinite(offset) ? offset * 1000 : 0);
    if (output == nullptr) {
        return Value();
    }
    const sound::VoiceId voice =
        output->Start(sound->soundId, std::isfinite(offset) ? offset : 0,
                      std::isfinite(loops) ? static_cast<int>(loops) : 1, GainOf(vm, *sound));
    if (voice != 0) {
        vm.soundsPlaying->Define(vm, std::to_string(voice), Value(sound));
        // Voices the timeline or the mixer ended unasked are never reported: the oldest go.
        if (vm.soundsPlaying->Properties().size() > 2 * sound::kMaxVoices) {
            vm.soundsPlaying->RemoveProperty(0);
        }
    }
    return Value();
}

// Whether a voice's Sound object sets the same clip's sound as this one.
bool SameOwner(Vm& vm, const SoundObject& a, const SoundObject& b) {
    if (a.global || b.global) {
        return a.global == b.global;
    }
    return ClipAlong(vm, a.ownerPath) == ClipAlong(vm, b.ownerPath);
}

// stop() ends the sounds of the object's clip (of the whole movie for a global object);
// stop(name) only those of the sound exported under the name.
Value Stop(Vm& vm, const Value& self, Args& args) {
    SoundObject* sound = SoundOf(self);
    sound::ScriptSound* output = vm.Host().Sound();
    if (sound == nullptr || output == nullptr) {
        return Value();
    }
    const std::uint16_t only =
        args.empty() ? 0 : vm.Host().ExportedCharacter(ToString(vm, args[0]));
    if (!args.empty() && only == 0) {
        return Value();
    }
    if (sound->global) {
        if (only != 0) {
            output->StopSound(only);
        } else {
            output->StopAll();
        }
    }
    std::vector<Property>& voices = vm.soundsPlaying->Properties();
    for (std::size_t i = voices.size(); i-- > 0;) {
        const SoundObject* owner = SoundOf(voices[i].value);
        if (owner != nullptr && (sound->global || SameOwner(vm, *owner, *sound)) &&
            (only == 0 || owner->soundId == only)) {
            output->Stop(static_cast<sound::VoiceId>(std::stoul(voices[i].name)));
            vm.soundsPlaying->RemoveProperty(i);
        }
    }
    return Value();
}

Value GetVolume(Vm& vm, const Value& self, Args&) {
    const SoundTransform* transform = TransformOfThis(vm, self);
    return transform != nullptr ? Value(transform->volume) : Value();
}

Value SetVolume(Vm& vm, const Value& self, Args& args) {
    SoundTransform* transform = TransformOfThis(vm, self);
    if (transform != nullptr) {
        transform->volume = ToInteger(NumberArg(vm, args, 0));
        Regain(vm);
    }
    return Value();
}

// The pan the two sides give: the left's loss when it is below full, else the right's.
Value GetPan(Vm& vm, const Value& self, Args&) {
    const SoundTransform* transform = TransformOfThis(vm, self);
    if (transform == nullptr) {
        return Value();
    }
    return Value(transform->ll != 100 ? 100 - transform->ll : transform->rr - 100);
}

Value SetPan(Vm& vm, const Value& self, Args& args) {
    SoundTransform* transform = TransformOfThis(vm, self);
    if (transform == nullptr) {
        return Value();
    }
    const double pan = ToInteger(NumberArg(vm, args, 0));
    transform->ll = pan > 0 ? 100 - pan : 100;
    transform->rr = pan < 0 ? 100 + pan : 100;
    transform->lr = 0;
    transform->rl = 0;
    Regain(vm);
    return Value();
}

Value GetTransform(Vm& vm, const Value& self, Args&) {
    const SoundTransform* transform = TransformOfThis(vm, self);
    if (transform == nullptr) {
        return Value();
    }
    Object* o = vm.NewObject();
    o->Define(vm, "ll", Value(transform->ll));
    o->Define(vm, "lr", Value(transform->lr));
    o->Define(vm, "rr", Value(transform->rr));
    o->Define(vm, "rl", Value(transform->rl));
    return Value(o);
}

Value SetTransform(Vm& vm, const Value& self, Args& args) {
    SoundTransform* transform = TransformOfThis(vm, self);
    Object* from = args.empty() ? nullptr : args[0].ObjectOrNull();
    if (transform == nullptr || from == nullptr) {
        return Value();
    }
    for (auto [name, side] : {std::pair{"ll", &transform->ll}, std::pair{"lr", &transform->lr},
                              std::pair{"rr", &transform->rr}, std::pair{"rl", &transform->rl}}) {
        if (from->Has(vm, name)) {
            *side = ToInteger(ToNumber(vm, from->Get(vm, name)));
        }
    }
    Regain(vm);
    return Value();
}

// How long the attached sound lasts, in milliseconds.
Value Duration(Vm& vm, const Value& self, Args&) {
    const SoundObject* sound = SoundOf(self);
    sound::ScriptSound* output = vm.Host().Sound();
    if (sound == nullptr || sound->soundId == 0) {
        return Value();
    }
    return Value(output != nullptr ? std::round(output->Seconds(sound->soundId) * 1000) : 0.0);
}

// How far into the sound the last start has come, in milliseconds, by the movie's clock.
Value Position(Vm& vm, const Value& self, Args& args) {
    const SoundObject* sound = SoundOf(self);
    if (sound == nullptr || sound->soundId == 0) {
        return Value();
    }
    if (!sound->started) {
        return Value(0.0);
    }
    const double length = ToNumber(vm, Duration(vm, self, args));
    const double played = vm.Host().Milliseconds() - sound->startedMs;
    return Value(length > 0 ? std::fmod(std::max(played, 0.0), length) : 0.0);
}

// The names the frames of ID3 1.0's fields go by as well.
const char* Id3Alias(const std::string& frame) {
    static constexpr std::pair<const char*, const char*> kAliases[] = {
        {"COMM", "comment"}, {"TALB", "album"}, {"TCON", "genre"}, {"TIT2", "songname"},
        {"TPE1", "artist"},  {"TRCK", "track"}, {"TYER", "year"},
    };
    for (const auto& [id, alias] : kAliases) {
        if (frame == id) {
            return alias;
        }
    }
    return nullptr;
}

// The tag's frames by id, a repeated frame's texts joined with commas and its alias given the
// last; a for-in loop meets the newest first, so the last frame comes first, its id before its
// alias.
// The object has no prototype, so it converts to no text of its own.
Object* Id3Object(Vm& vm, const std::vector<Id3Frame>& frames) {
    struct Field {
        std::string id;
        std::string joined;
        std::string last;
    };
    std::vector<Field> fields;
    for (const Id3Frame& frame : frames) {
        auto seen = std::find_if(fields.begin(), fields.end(),
                                 [&](const Field& f) { return f.id == frame.id; });
        if (seen == fields.end()) {
            fields.push_back({frame.id, frame.text, frame.text});
        } else {
            seen->joined += "," + frame.text;
            seen->last = frame.text;
        }
    }
    Object* id3 = vm.NewObject();
    id3->SetProto(nullptr);
    for (const Field& field : fields) {
        if (const char* alias = Id3Alias(field.id)) {
            id3->Define(vm, alias, Value(field.last));
        }
        id3->Define(vm, field.id, Value(field.joined));
    }
    return id3;
}

// loadSound(url): the file is read from the movie's folder at once. Its ID3 tag becomes the
// object's read-only `id3` unless the object has an `id3` of its own already, and onID3 runs;
// then onLoad, told whether the file was read. The sound itself is not played.
Value LoadSound(Vm& vm, const Value& self, Args& args) {
    Object* object = self.ObjectOrNull();
    if (SoundOf(self) == nullptr || args.empty()) {
        return Value();
    }
    const std::optional<std::string> file = vm.Host().ReadFile(ToString(vm, args[0]));
    if (file) {
        const std::vector<Id3Frame> frames =
            ReadId3Frames(reinterpret_cast<const std::uint8_t*>(file->data()), file->size());
        if (!frames.empty()) {
            if (!object->HasOwn(vm, "id3")) {
                object->Define(vm, "id3", Value(Id3Object(vm, frames)), kReadOnly);
            }
            Args none;
            vm.CallMethod(self, "onID3", none);
        }
    }
    Args loaded{Value(file.has_value())};
    vm.CallMethod(self, "onLoad", loaded);
    return Value();
}

Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

}  // namespace

void InstallSound(Vm& vm) {
    Object* proto = vm.NewObject();
    Object* ctor = vm.NewClass(proto, Call, Construct);
    vm.Method(proto, "attachSound", AttachSound, 1);
    vm.Method(proto, "start", Start, 2);
    vm.Method(proto, "stop", Stop, 1);
    vm.Method(proto, "getVolume", GetVolume);
    vm.Method(proto, "setVolume", SetVolume, 1);
    vm.Method(proto, "getPan", GetPan);
    vm.Method(proto, "setPan", SetPan, 1);
    vm.Method(proto, "getTransform", GetTransform);
    vm.Method(proto, "setTransform", SetTransform, 1);
    vm.Method(proto, "loadSound", LoadSound, 2);
    for (const char* method : {"getBytesLoaded", "getBytesTotal"}) {
        vm.Method(proto, method, Nothing);
    }
    proto->DefineAccessor(vm, "duration", vm.NewFunction(Duration), nullptr, kDontEnum);
    proto->DefineAccessor(vm, "position", vm.NewFunction(Position), nullptr, kDontEnum);
    vm.global->Define(vm, "Sound", Value(ctor), kDontEnum);
    vm.soundsPlaying = vm.NewObject();
}

void FinishSounds(Vm& vm) {
    sound::ScriptSound* output = vm.Host().Sound();
    if (output == nullptr) {
        return;
    }
    for (const sound::VoiceId voice : output->Finished()) {
        const std::string name = std::to_string(voice);
        std::vector<Property>& voices = vm.soundsPlaying->Properties();
        for (std::size_t i = 0; i < voices.size(); ++i) {
            if (voices[i].name != name) {
                continue;
            }
            const Value sound = voices[i].value;
            vm.soundsPlaying->RemoveProperty(i);
            const Value handler = sound.AsObject()->Get(vm, "onSoundComplete");
            if (handler.IsObject() && handler.AsObject()->Kind() == ObjectKind::Function) {
                Args none;
                try {
                    vm.Call(handler, sound, none);
                } catch (const ScriptThrow& thrown) {
                    vm.Host().Trace("Warning: Uncaught exception, " + ToString(vm, thrown.value));
                } catch (const ScriptAbort&) {
                    return;
                }
            }
            break;
        }
    }
}

}  // namespace script
