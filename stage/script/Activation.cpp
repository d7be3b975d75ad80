/*
 * Runs SWF action bytecode as a stack machine for one function body or action list. Run hands the
 * code's range to Execute, which decodes one record at a time, moves pc_ past it and passes it to
 * Step, whose big switch pops operands, acts and pushes results. Blocks such as try and with call
 * Execute again on a sub-range, and the Exit value together with pc_ tells the outer level whether
 * to go on, jump or return. Names go through the scope chain and paths through the current
 * timeline, so SetTargetPath has to move timeline_ and scope_ together.
 */
#include "stage/script/Activation.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "stage/script/ActionCode.h"
#include "stage/script/Classes.h"
#include "stage/script/ClipObject.h"
#include "stage/script/Convert.h"
#include "stage/script/ScriptFunction.h"
#include "stage/script/StringUnits.h"

namespace script {

namespace {

// An object that stands for `super`: members come from superProto, calls reach its
// constructor, and `this` stays the instance.
class SuperObject : public Object {
public:
    SuperObject(Object* proto, Value self, Value constructor)
        : Object(proto), self(std::move(self)), constructor(std::move(constructor)) {}
    // The instance that methods and constructors reached through super run on; it is passed as
    // `this` in place of the SuperObject itself.
    Value self;
    Value constructor;
    // self and constructor are fields of this class, unknown to Object's own tracing. Without
    // marking them here, a collection could free the instance or the superclass constructor while
    // this object still refers to them.
    void TraceCells(Heap& heap) override {
        Object::TraceCells(heap);
        for (const Value* v : {&self, &constructor}) {
            if (v->IsObject()) {
                heap.Mark(v->AsObject());
            }
        }
    }
};

// super(...): the superclass's constructor runs on the instance, its own super one step up.
Value CallSuperConstructor(Vm& vm, SuperObject* super, Args& args) {
    // Passing super->Proto() as the callee's home is what makes nested super calls climb. With C
    // extending B extending A, super in C has B's prototype as its proto and B as constructor; B
    // then runs with B's prototype as home, so its own super leads to A. Handing on C's home
    // instead would make B call itself without end.
    if (auto* sf = dynamic_cast<ScriptFunction*>(super->constructor.ObjectOrNull())) {
        return sf->CallWithSuper(vm, super->self, args, super->Proto());
    }
    // A class extending Boolean, Number or String: the instance holds the primitive.
    const ObjectKind kind = WrapperKind(vm, super->constructor.ObjectOrNull());
    // A built-in wrapper constructor would make a new object, but here the instance already
    // exists, so the primitive is stored in it. When self is not an object, or the constructor is
    // not a wrapper, the ordinary call below is used.
    if (Object* self = super->self.ObjectOrNull(); self != nullptr && kind != ObjectKind::Plain) {
        HoldPrimitive(vm, self, kind, args);
        return Value();
    }
    return vm.Call(super->constructor, super->self, args);
}

// `new` on a primitive makes it an object first, as a call does (CallValue), and gives
// undefined.
Value ConstructValue(Vm& vm, const Value& constructor, Args& args) {
    if (!constructor.IsObject()) {
        // The converted object is dropped: the call is made for the script code the conversion may
        // run, not for its result.
        ToObject(vm, constructor);
        return Value();
    }
    return vm.Construct(constructor, args);
}

// Accepts "_level" in any letter case followed by digits alone, so "_level12" gives 12, while
// "_level" and "_level1x" are refused. level may be left half computed on failure ("_level1x"
// leaves 1), so read it after a true result only.
bool IsLevelName(std::string_view name, int& level) {
    if (name.size() <= 6 || FoldName(name.substr(0, 6)) != "_level") {
        return false;
    }
    level = 0;
    for (char c : name.substr(6)) {
        if (c < '0' || c > '9') {
            return false;
        }
        level = level * 10 + (c - '0');
        // Testing inside the loop keeps the int from overflowing however many digits follow: level
        // is at most 65535 before the next step, so it reaches 655359 at worst.
        if (level > 65535) {
            return false;
        }
    }
    return true;
}

}  // namespace

// scope and timeline are stored twice. The base copies stay as they were at the start, so that
// SetTargetPath with an empty path can undo an earlier change of target.
Activation::Activation(Vm& vm, const Code& code, Scope* scope, ConstantPool pool, Value thisValue,
                       Object* timeline, int registerCount)
    : registers(std::size_t(registerCount)),
      vm_(vm),
      code_(code),
      scope_(scope),
      baseScope_(scope),
      pool_(std::move(pool)),
      this_(std::move(thisValue)),
      timeline_(timeline),
      baseTimeline_(timeline) {}

// The activation's own registers hide the global ones of the same number. With registerCount 3,
// registers 0 to 2 are local and 3 is globalRegisters[3], shared with other activations. A number
// beyond both gives null, which callers have to check.
Value* Activation::Register(std::uint8_t r) {
    if (r < registers.size()) {
        return &registers[r];
    }
    return r < std::size(vm_.globalRegisters) ? &vm_.globalRegisters[r] : nullptr;
}

// The Exit from Execute is ignored because at this outermost level a finished range, an End
// action, a jump out of the code and a return all mean the same: stop and hand back returnValue_.
Value Activation::Run() {
    Execute(code_.begin, code_.end);
    return returnValue_;
}

std::uint8_t Activation::U8(std::size_t at) const {
    return at < code_.end ? (*code_.bytes)[at] : 0;
}

// Low byte first: the bytes 34 12 (hex) read as 0x1234.
std::uint16_t Activation::U16(std::size_t at) const {
    return std::uint16_t(U8(at) | U8(at + 1) << 8);
}

// Reads up to a zero byte or end, whichever comes first, and leaves at one past the place it
// stopped. Without a terminator at therefore becomes end + 1, so loops that call this must test
// with `at < end`, not for equality.
std::string Activation::CString(std::size_t& at, std::size_t end) const {
    std::string s;
    end = std::min(end, code_.end);
    while (at < end && (*code_.bytes)[at] != 0) {
        s.push_back(char((*code_.bytes)[at++]));
    }
    ++at;
    return s;
}

// An empty stack gives undefined instead of an error, so an action with too few operands still
// runs.
Value Activation::Pop() {
    if (stack_.empty()) {
        return Value();
    }
    Value v = std::move(stack_.back());
    stack_.pop_back();
    return v;
}

// The value leaves the stack before it is converted, since the conversion of an object can run
// script code and may throw.
std::string Activation::PopString() {
    return ToString(vm_, Pop());
}

double Activation::PopNumber() {
    return ToNumber(vm_, Pop());
}

// The top of the stack is the right operand. After pushing 7 and then 2 the pair is {7, 2}, so
// Subtract gives 5.
std::pair<Value, Value> Activation::PopPair() {
    Value b = Pop();
    Value a = Pop();
    return {std::move(a), std::move(b)};
}

// Both values are popped before either is converted, and the left one is converted first.
// Conversions can run script code, so this order is visible to a movie.
std::pair<double, double> Activation::PopNumbers() {
    const auto [a, b] = PopPair();
    const double x = ToNumber(vm_, a);
    return {x, ToNumber(vm_, b)};
}

// Before version 5 a truth value is the number 1 or 0. Actions that wrap a C++ bool with Value
// directly, such as Equals2 or InstanceOf, do not follow this rule.
Value Activation::Bool(bool b) const {
    if (vm_.Version() < 5) {
        return Value(b ? 1.0 : 0.0);
    }
    return Value(b);
}

// Null when there is no timeline or no clip stands behind it, which is why the timeline actions in
// Step test the result and quietly do nothing.
Clip* Activation::TargetClip() {
    return timeline_ != nullptr ? vm_.ClipOf(Value(timeline_)) : nullptr;
}

// Runs the actions from begin up to, not including, end. End means the range was used up (pc_
// equals end) or an End action or cut-off record was met (pc_ still points at it); Out means pc_
// lies outside the range; Return means returnValue_ is set. Callers tell the two kinds of End
// apart by comparing pc_ with the block's end.
Activation::Exit Activation::Execute(std::size_t begin, std::size_t end) {
    pc_ = begin;
    end = std::min(end, code_.end);
    while (pc_ < end) {
        vm_.Step();
        const std::uint8_t code = (*code_.bytes)[pc_];
        if (code == 0) {
            return Exit::End;
        }
        std::size_t length = 0;
        std::size_t payload = pc_ + 1;
        // Codes from 0x80 up carry a 16-bit length, smaller ones have no payload. At pc_ 100, a
        // long record of length 5 has its payload at 103 and the next action at 108; for a short
        // one both are 101.
        if (code >= 0x80) {
            length = U16(pc_ + 1);
            payload = pc_ + 3;
        }
        const std::size_t next = payload + length;
        // The check is against the whole code, not this block, and comes before Step, so a record
        // that is cut off has no partial effect.
        if (next > code_.end) {
            return Exit::End;
        }
        Exit exit = Exit::End;
        // pc_ moves on before the action runs because actions build on it: jumps and try overwrite
        // it, and DefineFunction takes it as the start of the function's body.
        pc_ = next;
        if (!Step(next, code, payload, length, exit)) {
            return exit;
        }
        // pc_ equal to end is still inside and ends the loop normally. A backward jump below zero
        // has wrapped to a huge value, which the second test catches.
        if (pc_ < begin || pc_ > end) {
            // A jump out of this block: the enclosing range carries on from pc_.
            return Exit::Out;
        }
    }
    // Out arises here when begin already lay past the clamped end, for example a try or catch
    // block whose stated sizes run beyond the code. An empty range gives End.
    return pc_ == end ? Exit::End : Exit::Out;
}

// The count is on top, then the first argument, so pop order is already argument order. The count
// is cut to the stack's size, so a claim of 1000 with 3 values present gives 3 arguments and a
// small reserve; NaN, infinity, zero and negative counts give none.
Args Activation::PopArgs() {
    const double n = PopNumber();
    Args args;
    const std::size_t count =
        std::isfinite(n) && n > 0 ? std::min<std::size_t>(std::size_t(n), stack_.size()) : 0;
    args.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        args.push_back(Pop());
    }
    return args;
}

// Resolves a name without path parts. The built-in names are tried before the scope chain, so a
// variable called `_root` or `_parent` is hidden by them. found is true for a built-in name even
// when it gives undefined, such as `_parent` on a root clip.
Value Activation::LookupPlain(std::string_view name, bool& found) {
    found = true;
    const std::string folded = vm_.CaseSensitive() ? std::string(name) : FoldName(name);
    if (folded == "this") {
        return this_;
    }
    // Before version 6 `_global` falls through and is looked up like an ordinary variable.
    if (folded == "_global" && vm_.Version() >= 6) {
        return Value(vm_.global);
    }
    if (folded == "_root") {
        // The climb starts from the current target, so after a change of target `_root` is the top
        // of the targeted clip's own tree.
        Clip* clip = TargetClip();
        Clip* root = clip;
        while (root != nullptr && root->Parent() != nullptr) {
            root = root->Parent();
        }
        if (root == nullptr && dynamic_cast<script::ClipObject*>(timeline_) == nullptr) {
            root = vm_.Host().Level(0);  // a removed clip's actions reach no root at all
        }
        return root != nullptr ? Value(vm_.ClipObject(root)) : Value();
    }
    if (folded == "_parent") {
        Clip* clip = TargetClip();
        Clip* parent = clip != nullptr ? clip->Parent() : nullptr;
        return parent != nullptr ? Value(vm_.ClipObject(parent)) : Value();
    }
    int level = 0;
    // IsLevelName ignores case, so the exact prefix is checked again for case-sensitive movies:
    // there "_Level1" is an ordinary variable name.
    if (IsLevelName(name, level) && (!vm_.CaseSensitive() || name.substr(0, 6) == "_level")) {
        Clip* clip = vm_.Host().Level(level);
        return clip != nullptr ? Value(vm_.ClipObject(clip)) : Value();
    }
    // Goes from the innermost scope outwards and stops at the first object that has the name, even
    // if its value is undefined, so an inner variable hides an outer one.
    for (Scope* s = scope_; s != nullptr; s = s->parent) {
        if (s->object->Has(vm_, name)) {
            return s->object->Get(vm_, name);
        }
    }
    found = false;
    return Value();
}

// Walks a path of segments separated by '/', '.' or ':'. An empty path is the current timeline and
// a leading '/' starts at the root, so "/a/b" is root, then its member a, then b. A step that
// gives null or undefined ends the walk with undefined.
Value Activation::ResolveTarget(std::string_view path) {
    if (path.empty()) {
        return Value(timeline_);
    }
    Value current;
    std::size_t i = 0;
    if (path[0] == '/') {
        Clip* clip = TargetClip();
        while (clip != nullptr && clip->Parent() != nullptr) {
            clip = clip->Parent();
        }
        current = clip != nullptr ? Value(vm_.ClipObject(clip)) : Value();
        i = 1;
    } else {
        current = Value(timeline_);
    }
    // The first segment of a relative path may be a keyword or a variable from the scope chain;
    // later ones are plain members. After a leading '/' even the first is a member, so "/this"
    // asks the root for a member of that name.
    bool first = path[0] != '/';
    while (i < path.size()) {
        std::size_t j = i;
        while (j < path.size() && path[j] != '/' && path[j] != '.' && path[j] != ':') {
            ++j;
        }
        // ".." is the parent in slash paths.
        if (path.substr(i, j - i).empty() && j + 1 < path.size() && path[j] == '.' &&
            path[j + 1] == '.') {
            // Because '.' is also a separator, ".." shows up as an empty segment with two dots
            // after it. For "../a", i and j are 0, j becomes 2 at the slash, and i goes to 3,
            // where the segment "a" is read from the parent.
            j += 2;
            Clip* clip = vm_.ClipOf(current);
            current = clip != nullptr && clip->Parent() != nullptr
                          ? Value(vm_.ClipObject(clip->Parent()))
                          : Value();
            i = j + 1;
            first = false;
            continue;
        }
        // An empty segment in front of '/' fails the path, but in front of a single '.' or ':' it
        // leaves current as it is, so "a/:b" still reads b from a.
        const std::string_view segment = path.substr(i, j - i);
        if (segment == "..") {
            Clip* clip = vm_.ClipOf(current);
            current = clip != nullptr && clip->Parent() != nullptr
                          ? Value(vm_.ClipObject(clip->Parent()))
                          : Value();
        } else if (segment.empty() && j < path.size() && path[j] == '/') {
            return Value();  // "a//b" names no clip
        } else if (!segment.empty()) {
            if (first) {
                bool found = false;
                const std::string folded = FoldName(segment);
                if (folded == "this" || folded == "_root" || folded == "_parent" ||
                    folded == "_global" || folded.rfind("_level", 0) == 0) {
                    current = LookupPlain(segment, found);
                } else {
                    // A member of the current timeline wins over a local variable of the same
                    // name; the scope chain is asked when the member is undefined.
                    Value member = GetMember(current, segment);
                    current = member.IsUndefined() ? LookupPlain(segment, found) : member;
                }
            } else {
                current = GetMember(current, segment);
            }
        }
        first = false;
        if (current.IsNullish()) {
            return Value();
        }
        i = j + 1;
    }
    return current;
}

// Splits a variable path into the object that holds it and the last name. "/a/b:x" gives clip /a/b
// and "x", "a.b.c" gives a.b and "c", ":x" gives the current timeline and "x". A slash path
// without a variable, such as "/a/b", gives the clip and an empty name. False means a plain name,
// with target and name left untouched.
bool Activation::SplitPath(std::string_view full, Value& target, std::string& name) {
    const std::size_t colon = full.rfind(':');
    if (colon != std::string_view::npos) {
        target = ResolveTarget(full.substr(0, colon));
        name = std::string(full.substr(colon + 1));
        return true;
    }
    const std::size_t dot = full.rfind('.');
    // A leading or trailing dot leaves nothing on one side to split off, and in ".." the dots mean
    // the parent rather than a separator, so none of these are split here.
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < full.size() &&
        full.find("..") == std::string_view::npos) {
        target = ResolveTarget(full.substr(0, dot));
        name = std::string(full.substr(dot + 1));
        return true;
    }
    if (!full.empty() && full[0] == '/') {
        target = ResolveTarget(full);
        name.clear();
        return true;
    }
    return false;
}

Value Activation::GetVariable(std::string_view name) {
    Value target;
    std::string variable;
    if (SplitPath(name, target, variable)) {
        // The path named a clip and no variable, so the clip itself is the value.
        if (variable.empty()) {
            return target;
        }
        return target.IsNullish() ? Value() : GetMember(target, variable);
    }
    bool found = false;
    return LookupPlain(name, found);
}

// Tries in turn a path, `this`, the nearest scope that has the name, and finally a new variable on
// the timeline. A name not declared in a function therefore becomes a timeline variable, and
// locals receive it only when there is no timeline. A path whose target cannot be found drops the
// value.
void Activation::SetVariable(std::string_view name, const Value& value) {
    Value target;
    std::string variable;
    if (SplitPath(name, target, variable)) {
        if (!target.IsNullish() && !variable.empty()) {
            SetMember(target, variable, value);
        }
        return;
    }
    if ((vm_.CaseSensitive() ? std::string(name) : FoldName(name)) == "this") {
        this_ = value;  // `this` is a plain slot of the activation: scripts may assign it
        return;
    }
    for (Scope* s = scope_; s != nullptr; s = s->parent) {
        if (s->parent == nullptr) {
            break;  // the global object takes only names set on it on purpose
        }
        // On the timeline an inherited name does not count, so the search goes on and a later
        // assignment creates an own variable there. On other scope objects, such as the one of a
        // with block, an inherited member is enough to take the value.
        if (s->object->HasOwn(vm_, name) || (s->object != timeline_ && s->object->Has(vm_, name))) {
            s->object->Set(vm_, name, value);
            return;
        }
    }
    if (timeline_ != nullptr) {
        timeline_->Set(vm_, name, value);
    } else if (locals != nullptr) {
        locals->Set(vm_, name, value);
    }
}

// A primitive is turned into an object first, so that members of strings and numbers can be read;
// a value that has no object form gives undefined.
Value Activation::GetMember(const Value& object, std::string_view name) {
    Object* o = ToObject(vm_, object);
    if (o == nullptr) {
        return Value();
    }
    if (dynamic_cast<SuperObject*>(o) != nullptr &&
        (vm_.CaseSensitive() ? std::string(name) : FoldName(name)) == "__proto__") {
        // super stands for the superclass's prototype: its __proto__ is one step further up.
        Object* up = o->Proto() != nullptr ? o->Proto()->Proto() : nullptr;
        return up != nullptr ? Value(up) : Value();
    }
    return o->Get(vm_, name);
}

// Unlike GetMember, this does not convert: a write to a primitive, null or undefined is dropped
// without an error.
void Activation::SetMember(const Value& object, std::string_view name, const Value& value) {
    if (Object* o = object.ObjectOrNull()) {
        o->Set(vm_, name, value);
    }
}

Value Activation::CallValue(const Value& function, const Value& thisValue, Args& args) {
    // A primitive called is made an object first, as Flash does (a movie's own String class
    // sees it), and gives undefined.
    if (!function.IsObject()) {
        ToObject(vm_, function);
        return Value();
    }
    return vm_.Call(function, thisValue, args);
}

void Activation::SetTargetPath(std::string_view path) {
    if (path.empty()) {
        timeline_ = baseTimeline_;
        scope_ = baseScope_;
        return;
    }
    // The path is resolved from the current target, not from the starting timeline, so relative
    // paths add up across successive changes of target until an empty path resets them.
    const Value target = ResolveTarget(path);
    Object* o = target.ObjectOrNull();
    if (o == nullptr) {
        // An unknown target leaves the actions aimed where they were; from SWF 7 on they
        // go to the root of the clip the list started in.
        if (vm_.Version() < 7) {
            return;
        }
        Clip* root = vm_.ClipOf(Value(baseTimeline_));
        while (root != nullptr && root->Parent() != nullptr) {
            root = root->Parent();
        }
        // With timeline_ null, TargetClip gives null and the timeline actions do nothing until a
        // later change of target succeeds.
        if (root == nullptr) {
            timeline_ = nullptr;
            return;
        }
        o = vm_.ClipObject(root);
    }
    // Inside a tellTarget the names resolve on the target, then on _global.
    timeline_ = o;
    // The scope for the global object must come last with no parent, because SetVariable takes the
    // parentless scope to be the global one and does not assign there. Function locals are not in
    // this chain, so their names cannot be found through it while the target is changed.
    scope_ = vm_.heap.Make<Scope>(o, vm_.heap.Make<Scope>(vm_.global, nullptr));
}

// Goes to a frame given as a number, a numeric string or a label, where a string may start with a
// clip path. "/a:5" with a bias of 10 sends clip /a to FrameIndex(5) + 10. The bias applies to
// numbers and not to labels.
void Activation::DoGotoFrame2(const Value& frame, bool play, std::uint16_t bias) {
    Clip* clip = TargetClip();
    if (frame.IsString()) {
        std::string text = frame.AsString();
        const std::size_t colon = text.rfind(':');
        if (colon != std::string::npos) {
            const Value target = ResolveTarget(std::string_view(text).substr(0, colon));
            clip = vm_.ClipOf(target);
            text = text.substr(colon + 1);
        }
        if (clip == nullptr) {
            return;
        }
        // Text that reads as a number is taken as a frame number and not looked up as a label. A
        // number below 1 does nothing at all, unlike the non-string case further down.
        const double n = StringToNumber(text, vm_.Version());
        if (std::isfinite(n)) {
            if (n >= 1) {
                clip->GotoFrame(FrameIndex(n) + bias, play);
            }
        } else if (!clip->GotoLabel(text, play)) {
            // An unknown label leaves the clip on its frame but still starts or stops it.
            clip->SetPlaying(play);
        }
        return;
    }
    if (clip == nullptr) {
        return;
    }
    const double n = ToNumber(vm_, frame);
    if (std::isfinite(n) && n >= 1) {
        clip->GotoFrame(FrameIndex(n) + bias, play);
    } else if (std::isfinite(n)) {
        // A finite number below 1 goes to the bias frame itself; NaN and infinity leave the clip
        // alone.
        clip->GotoFrame(bias, play);
    }
}

// Builds a function object from the record: name, parameter count, for version 2 the register
// count and flags, the parameters, then the body size. The body is not in the record but follows
// it, so pc_ is its start on entry and must be moved past it.
void Activation::DefineFunction(std::size_t payload, std::size_t length, bool version2) {
    std::size_t at = payload;
    const std::size_t end = payload + length;
    ScriptFunction* f = vm_.heap.Make<ScriptFunction>(vm_.functionProto);
    f->name = CString(at, end);
    const std::uint16_t count = U16(at);
    at += 2;
    f->version2 = version2;
    f->swfVersion = vm_.Version();
    if (version2) {
        f->registerCount = U8(at++);
        f->flags = U16(at);
        at += 2;
    }
    // Testing at as well as count stops the loop when the record is too short for the number of
    // parameters it claims.
    for (std::uint16_t i = 0; i < count && at < end; ++i) {
        ScriptFunction::Parameter p;
        if (version2) {
            p.reg = U8(at++);
        }
        p.name = CString(at, end);
        f->parameters.push_back(std::move(p));
    }
    const std::uint16_t codeSize = U16(at);
    at += 2;
    f->body = Code{code_.bytes, pc_, std::min(pc_ + codeSize, code_.end)};
    // The surroundings at definition are captured, not those at the call. A function made inside a
    // with block keeps that object in its scope, and a ConstantPool action run later replaces
    // pool_ here without touching the function's pool.
    f->scope = scope_;
    f->pool = pool_;
    f->timeline = timeline_;
    // Defining must not run the body. With pc_ at 200 and a code size of 50 the body is 200 to 250
    // and execution goes on at 250.
    pc_ = f->body.end;
    // The function gets a fresh prototype object that links back to it, for instances made with
    // `new`. Both links are kept out of enumeration.
    Object* prototype = vm_.NewObject();
    prototype->Define(vm_, "constructor", Value(f), kDontEnum);
    f->Define(vm_, "prototype", Value(prototype), kDontEnum);
    // An unnamed function is an expression and leaves its value on the stack. A named one is
    // stored in the locals or on the timeline and pushes nothing, so the stack effect depends on
    // the name.
    if (f->name.empty()) {
        Push(Value(f));
    } else if (locals != nullptr) {
        locals->Set(vm_, f->name, Value(f));
    } else if (timeline_ != nullptr) {
        timeline_->Set(vm_, f->name, Value(f));
    }
}

// Runs a try statement whose blocks lie one after another behind the action. With actionEnd 100
// and sizes 20, 10 and 5, try is 100 to 120, catch 120 to 130, finally 130 to 135, and execution
// goes on at 135.
Activation::Exit Activation::DoTry(std::size_t payload, std::size_t actionEnd) {
    std::size_t at = payload;
    const std::uint8_t flags = U8(at++);
    const std::uint16_t trySize = U16(at);
    const std::uint16_t catchSize = U16(at + 2);
    const std::uint16_t finallySize = U16(at + 4);
    at += 6;
    const bool catchInRegister = (flags & 4) != 0;
    std::string catchName;
    std::uint8_t catchRegister = 0;
    if (catchInRegister) {
        catchRegister = U8(at);
    } else {
        catchName = CString(at, actionEnd);
    }
    const std::size_t tryBegin = actionEnd;
    const std::size_t catchBegin = tryBegin + trySize;
    const std::size_t finallyBegin = catchBegin + catchSize;
    const std::size_t after = finallyBegin + finallySize;
    const bool hasCatch = (flags & 1) != 0;
    const bool hasFinally = (flags & 2) != 0 && finallySize > 0;

    Exit exit = Exit::End;
    std::size_t resume = after;
    bool pending = false;
    ScriptThrow thrown;
    // A throw can leave half-evaluated operands behind, so the stack is cut back to this depth.
    // The min matters when the try block popped below it: resize alone would then pad the stack
    // with undefined values.
    const std::size_t depth = stack_.size();
    try {
        exit = Execute(tryBegin, catchBegin);
        // A jump out of the block leaves its destination in pc_. It is saved because running the
        // finally block overwrites pc_.
        resume = exit == Exit::Out ? pc_ : after;
    } catch (ScriptThrow& t) {
        stack_.resize(std::min(stack_.size(), depth));
        if (hasCatch) {
            if (catchInRegister) {
                if (Value* reg = Register(catchRegister)) {
                    *reg = t.value;
                }
            } else if (locals != nullptr) {
                locals->Set(vm_, catchName, t.value);
            } else {
                SetVariable(catchName, t.value);
            }
            try {
                exit = Execute(catchBegin, finallyBegin);
                resume = exit == Exit::Out ? pc_ : after;
            } catch (ScriptThrow& again) {
                // With a finally block, an error thrown by the catch block is held back until that
                // block has run; without one it goes on at once.
                if (!hasFinally) {
                    throw;
                }
                pending = true;
                thrown = again;
            }
        } else {
            pending = true;
            thrown = t;
        }
    }
    if (hasFinally) {
        const Value savedReturn = returnValue_;
        // A return or a jump out of the finally block wins: it leaves here before a pending throw
        // is raised and overrides an earlier return. If the block simply runs to its end, the
        // saved return value is put back and the earlier outcome stands.
        const Exit finallyExit = Execute(finallyBegin, after);
        if (finallyExit == Exit::Return) {
            return Exit::Return;
        }
        if (finallyExit == Exit::Out) {
            return Exit::Out;
        }
        returnValue_ = savedReturn;
    }
    if (pending) {
        throw thrown;
    }
    if (exit == Exit::Return) {
        return Exit::Return;
    }
    pc_ = resume;
    // pc_ already holds the place to go on. Step looks for Return alone, and Execute then checks
    // pc_ against its own range, so a jump out of several nested blocks passes outwards level by
    // level.
    return Exit::Out;
}

// Makes the value of `super` for code whose home is superHome: members are searched from one
// prototype further up, and the constructor is the `__constructor__` that the Extends action
// stores. Without a home there is no super, and the result is undefined.
Value Activation::MakeSuper() {
    if (superHome == nullptr) {
        return Value();
    }
    return Value(vm_.heap.Make<SuperObject>(superHome->Proto(), this_,
                                            superHome->Get(vm_, "__constructor__")));
}

// Carries out one action. True means go on at pc_, which the action may have changed; false ends
// the running Execute with the value put in exit. The record's own data is the bytes from payload
// up to actionEnd.
bool Activation::Step(std::size_t actionEnd, std::uint8_t rawCode, std::size_t payload,
                      std::size_t length, Exit& exit) {
    using A = ActionCode;
    const int version = vm_.Version();
    switch (A(rawCode)) {
        case A::NextFrame:
            if (Clip* c = TargetClip()) {
                c->GotoFrame(c->CurrentFrame() + 1, false);
            }
            break;
        case A::PrevFrame:
            // On frame 0 the whole call is skipped, so the clip is not stopped either.
            if (Clip* c = TargetClip(); c != nullptr && c->CurrentFrame() > 0) {
                c->GotoFrame(c->CurrentFrame() - 1, false);
            }
            break;
        case A::Play:
            if (Clip* c = TargetClip()) {
                c->SetPlaying(true);
            }
            break;
        case A::Stop:
            if (Clip* c = TargetClip()) {
                c->SetPlaying(false);
            }
            break;
        case A::StopSounds:
            if (sound::ScriptSound* output = vm_.Host().Sound()) {
                output->StopAll();
            }
            break;
        case A::ToggleQuality:
        case A::EndDrag:
            break;
        case A::Add: {
            const auto [a, b] = PopNumbers();
            Push(Value(a + b));
            break;
        }
        case A::Subtract: {
            const auto [a, b] = PopNumbers();
            Push(Value(a - b));
            break;
        }
        case A::Multiply: {
            const auto [a, b] = PopNumbers();
            Push(Value(a * b));
            break;
        }
        case A::Divide: {
            const auto [a, b] = PopNumbers();
            // Before version 5 a division by zero gives this text. Later versions follow
            // floating-point rules: 1 / 0 is Infinity and 0 / 0 is NaN.
            if (b == 0 && version < 5) {
                Push(Value("#ERROR#"));
            } else {
                Push(Value(a / b));
            }
            break;
        }
        case A::Equals: {
            const auto [a, b] = PopNumbers();
            Push(Bool(a == b));
            break;
        }
        case A::Less: {
            const auto [a, b] = PopNumbers();
            Push(Bool(a < b));
            break;
        }
        case A::And: {
            // Both operands are popped in statements of their own. Written as one && expression,
            // the second Pop would be skipped when the first is false, leaving a stray value on
            // the stack.
            const bool b = ToBoolean(vm_, Pop());
            const bool a = ToBoolean(vm_, Pop());
            Push(Bool(a && b));
            break;
        }
        case A::Or: {
            const bool b = ToBoolean(vm_, Pop());
            const bool a = ToBoolean(vm_, Pop());
            Push(Bool(a || b));
            break;
        }
        case A::Not:
            Push(Bool(!ToBoolean(vm_, Pop())));
            break;
        case A::StringEquals: {
            const std::string b = PopString();
            const std::string a = PopString();
            Push(Bool(a == b));
            break;
        }
        case A::StringLess: {
            const std::string b = PopString();
            const std::string a = PopString();
            // Strings are ordered by byte value, so "Z" (90) comes before "a" (97).
            Push(Bool(a < b));
            break;
        }
        case A::StringGreater: {
            const std::string b = PopString();
            const std::string a = PopString();
            Push(Bool(a > b));
            break;
        }
        case A::StringLength:
        case A::MBStringLength:
            Push(Value(double(UnitLength(PopString(), version))));
            break;
        case A::StringExtract:
        case A::MBStringExtract: {
            const double count = PopNumber();
            const double index = PopNumber();
            const std::string s = PopString();
            const std::u16string u = ToUnits(s, version);
            // The index counts from 1, and 0 or less means the start. For "abcdef" with index 2
            // and count 3, start is 1 and the result "bcd". A negative count takes the rest of the
            // string.
            const double start = std::max(0.0, ToInteger(index) - 1);
            const double n = ToInteger(count);
            // A start past the end has to be caught first, since substr throws for it; a count
            // that is too large is merely shortened.
            if (start >= double(u.size()) || n == 0) {
                Push(Value(""));
            } else {
                const std::size_t len =
                    n < 0 ? u.size() : std::min<std::size_t>(std::size_t(n), u.size());
                Push(Value(FromUnits(u.substr(std::size_t(start), len), version)));
            }
            break;
        }
        case A::StringAdd: {
            const std::string b = PopString();
            const std::string a = PopString();
            Push(Value(a + b));
            break;
        }
        case A::Pop:
            Pop();
            break;
        case A::ToInteger:
            Push(Value(ToInteger(PopNumber())));
            break;
        case A::GetVariable: {
            const std::string name = PopString();
            Push(GetVariable(name));
            break;
        }
        case A::SetVariable: {
            const Value value = Pop();
            const std::string name = PopString();
            SetVariable(name, value);
            break;
        }
        case A::SetTarget2:
            // A clip is turned into its path, since SetTargetPath takes text; other values are
            // used in their string form.
            SetTargetPath([&] {
                const Value v = Pop();
                if (Clip* c = vm_.ClipOf(v)) {
                    return vm_.TargetPath(c);
                }
                return ToString(vm_, v);
            }());
            break;
        case A::GetProperty: {
            const double index = PopNumber();
            const Value target = Pop();
            Clip* clip =
                target.IsString() && target.AsString().empty()
                    ? TargetClip()
                    : vm_.ClipOf(target.IsString() ? ResolveTarget(target.AsString()) : target);
            // The range test is written as a negation so that NaN, which fails both comparisons,
            // is refused too. It must come before the cast to int; a fraction is cut, so 2.7
            // selects property 2.
            if (clip == nullptr || !(index >= 0 && index < double(ClipProperty::Count))) {
                Push(Value());
                break;
            }
            Push(GetClipProperty(vm_, clip, ClipProperty(int(index))));
            break;
        }
        case A::SetProperty: {
            const Value value = Pop();
            const double index = PopNumber();
            const Value target = Pop();
            Clip* clip =
                target.IsString() && target.AsString().empty()
                    ? TargetClip()
                    : vm_.ClipOf(target.IsString() ? ResolveTarget(target.AsString()) : target);
            if (clip != nullptr && index >= 0 && index < double(ClipProperty::Count)) {
                SetClipProperty(vm_, clip, ClipProperty(int(index)), value);
            }
            break;
        }
        case A::CloneSprite: {
            const double depth = PopNumber();
            const std::string name = PopString();
            const Value source = Pop();
            Clip* clip = vm_.ClipOf(source.IsString() ? ResolveTarget(source.AsString()) : source);
            // The finite test guards the cast below, as converting NaN or infinity to int is
            // undefined.
            if (clip != nullptr && std::isfinite(depth)) {
                clip->Duplicate(name, int(depth) - 16384);
            }
            break;
        }
        case A::RemoveSprite: {
            const Value target = Pop();
            Clip* clip = vm_.ClipOf(target.IsString() ? ResolveTarget(target.AsString()) : target);
            if (clip != nullptr) {
                clip->Remove();
            }
            break;
        }
        case A::Trace: {
            const Value v = Pop();
            try {
                vm_.Host().Trace(v.IsUndefined() ? "undefined" : ToString(vm_, v));
            } catch (ScriptThrow&) {
                // A throwing toString still leaves its line, as Flash prints it.
                vm_.Host().Trace("[type Object]");
                throw;
            }
            break;
        }
        case A::StartDrag: {
            // Nothing is dragged, but the operands still have to leave the stack: two values, a
            // flag and, when the flag is true, four more. Leaving them would shift the operands of
            // the actions that follow.
            Pop();
            Pop();
            if (ToBoolean(vm_, Pop())) {
                Pop();
                Pop();
                Pop();
                Pop();
            }
            break;
        }
        case A::Throw:
            throw ScriptThrow{Pop()};
        case A::CastOp: {
            // The object is on top here, while InstanceOf has the constructor on top. A failed
            // cast gives null and does not throw.
            const Value object = Pop();
            const Value constructor = Pop();
            Push(IsInstance(vm_, object, constructor) ? object : Value::Null());
            break;
        }
        case A::ImplementsOp: {
            const Value constructor = Pop();
            Args interfaces = PopArgs();
            if (Object* c = constructor.ObjectOrNull()) {
                Object* proto = c->Get(vm_, "prototype").ObjectOrNull();
                if (proto != nullptr) {
                    SetInterfaces(vm_, proto, interfaces);
                }
            }
            break;
        }
        case A::RandomNumber: {
            const double max = PopNumber();
            // For a maximum of 3 and a random draw of 0.7, floor(2.1) gives 2. A maximum of zero
            // or less gives 0.
            const double m = ToInteger(max);
            Push(Value(m <= 0 ? 0.0 : std::floor(RandomUnit(vm_) * m)));
            break;
        }
        case A::CharToAscii:
        case A::MBCharToAscii: {
            const std::u16string u = ToUnits(PopString(), version);
            Push(Value(u.empty() ? 0.0 : double(u[0])));
            break;
        }
        case A::AsciiToChar:
        case A::MBAsciiToChar: {
            const double n = PopNumber();
            // The code is reduced to one 16-bit unit, so 65601 gives the same character as 65.
            const char16_t unit = char16_t(ToUint32(n) & 0xFFFF);
            Push(Value(FromUnits(std::u16string(1, unit), version)));
            break;
        }
        case A::GetTime:
            Push(Value(std::floor(vm_.Host().Milliseconds())));
            break;
        case A::Delete: {
            const std::string name = PopString();
            const Value object = Pop();
            Object* o = object.ObjectOrNull();
            Push(Value(o != nullptr && o->Delete(vm_, name)));
            break;
        }
        case A::Delete2: {
            const std::string name = PopString();
            bool deleted = false;
            // The innermost scope with the name as its own member decides, and the search ends
            // there even if the deletion is refused. Unlike SetVariable this also reaches the
            // global object.
            for (Scope* s = scope_; s != nullptr; s = s->parent) {
                if (s->object->HasOwn(vm_, name)) {
                    deleted = s->object->Delete(vm_, name);
                    break;
                }
            }
            Push(Value(deleted));
            break;
        }
        case A::DefineLocal: {
            const Value value = Pop();
            const std::string name = PopString();
            // In a function the name is defined on the locals and hides an outer variable.
            // Elsewhere it is an ordinary assignment, which also accepts a path.
            if (locals != nullptr) {
                locals->Define(vm_, name, value);
            } else {
                SetVariable(name, value);
            }
            break;
        }
        case A::DefineLocal2: {
            const std::string name = PopString();
            Object* where = locals != nullptr ? locals : timeline_;
            // Declaring a variable that already exists keeps its value.
            if (where != nullptr && !where->HasOwn(vm_, name)) {
                where->Define(vm_, name, Value());
            }
            break;
        }
        case A::CallFunction: {
            const std::string name = PopString();
            Args args = PopArgs();
            Value function = GetVariable(name);
            if (auto* super = dynamic_cast<SuperObject*>(function.ObjectOrNull())) {
                Push(CallSuperConstructor(vm_, super, args));
                break;
            }
            // A movie's own function runs on the timeline it was defined in; a native one
            // called plainly (createEmptyMovieClip(...)) acts on the current timeline. A newer
            // movie's function called so from SWF 5 code runs on the caller's timeline, with
            // the timeline the name was found on as `this` (none for a local name).
            auto* own = dynamic_cast<ScriptFunction*>(function.ObjectOrNull());
            if (own != nullptr && own->swfVersion >= 6 && vm_.Version() <= 5) {
                const bool local = locals != nullptr && locals->HasOwn(vm_, name);
                vm_.Step();
                Push(own->CallFromSwf5(vm_, local ? Value() : Value(timeline_), args, timeline_));
                break;
            }
            const bool native = own == nullptr;
            Push(CallValue(function, native && timeline_ != nullptr ? Value(timeline_) : Value(),
                           args));
            break;
        }
        case A::Return:
            returnValue_ = Pop();
            exit = Exit::Return;
            return false;
        case A::Modulo: {
            const double b = PopNumber();
            const double a = PopNumber();
            // The result takes the sign of the dividend: -5 and 3 give -2. A divisor of zero gives
            // NaN.
            Push(Value(std::fmod(a, b)));
            break;
        }
        case A::NewObject: {
            const std::string name = PopString();
            Args args = PopArgs();
            const Value constructor = GetVariable(name);
            Push(ConstructValue(vm_, constructor, args));
            break;
        }
        case A::InitArray: {
            Args elements = PopArgs();
            Push(Value(vm_.NewArray(elements)));
            break;
        }
        case A::InitObject: {
            const double n = PopNumber();
            Object* o = vm_.NewObject();
            const std::size_t count = std::isfinite(n) && n > 0
                                          ? std::min<std::size_t>(std::size_t(n), stack_.size())
                                          : 0;
            for (std::size_t i = 0; i < count; ++i) {
                // Within a pair the value is above its name. If a name occurs twice, the pair
                // deeper in the stack is set last and wins.
                const Value value = Pop();
                const std::string name = PopString();
                o->Set(vm_, name, value);
            }
            Push(Value(o));
            break;
        }
        case A::TypeOf: {
            const Value v = Pop();
            Push(Value(TypeOf(v)));
            break;
        }
        case A::TargetPath: {
            const Value v = Pop();
            Clip* c = vm_.ClipOf(v);
            Push(c != nullptr ? Value(vm_.TargetPath(c)) : Value());
            break;
        }
        case A::Enumerate:
        case A::Enumerate2: {
            Value v = Pop();
            if (A(rawCode) == A::Enumerate) {
                v = GetVariable(ToString(vm_, v));
            }
            // The null goes beneath the names and marks the end for the loop that pops them. A
            // value that is not an object leaves just the null, so the loop ends at once.
            Push(Value::Null());
            Object* o = v.ObjectOrNull();
            if (o != nullptr) {
                // The loop pops from the top: the first name goes on last.
                const std::vector<std::string> keys = EnumerationKeys(vm_, o);
                for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
                    Push(Value(*it));
                }
            }
            break;
        }
        case A::Add2: {
            const auto [a, b] = PopPair();
            Push(Add(vm_, a, b));
            break;
        }
        case A::Less2: {
            const auto [a, b] = PopPair();
            Push(LessThan(vm_, a, b));
            break;
        }
        case A::Greater: {
            const auto [a, b] = PopPair();
            // a > b is asked as b < a, so both comparisons share one set of rules.
            Push(LessThan(vm_, b, a));
            break;
        }
        case A::Equals2: {
            const auto [a, b] = PopPair();
            Push(Value(LooseEquals(vm_, a, b)));
            break;
        }
        case A::StrictEquals: {
            const auto [a, b] = PopPair();
            Push(Value(StrictEquals(a, b)));
            break;
        }
        case A::ToNumber:
            Push(Value(PopNumber()));
            break;
        case A::ToString:
            Push(Value(PopString()));
            break;
        case A::PushDuplicate:
            // The conditional makes a copy, so the value stays valid even if Push has to grow the
            // stack.
            Push(stack_.empty() ? Value() : stack_.back());
            break;
        case A::StackSwap: {
            const Value b = Pop();
            const Value a = Pop();
            Push(b);
            Push(a);
            break;
        }
        case A::GetMember: {
            const Value name = Pop();
            const Value object = Pop();
            Push(GetMember(object, ToString(vm_, name)));
            break;
        }
        case A::SetMember: {
            const Value value = Pop();
            const std::string name = PopString();
            const Value object = Pop();
            SetMember(object, name, value);
            break;
        }
        case A::Increment:
            Push(Value(PopNumber() + 1));
            break;
        case A::Decrement:
            Push(Value(PopNumber() - 1));
            break;
        case A::CallMethod: {
            const Value name = Pop();
            const Value object = Pop();
            Args args = PopArgs();
            // Without a method name the object itself is the function to call, which is also how
            // super(...) gets here.
            const bool unnamed = name.IsUndefined() || (name.IsString() && name.AsString().empty());
            auto* super = dynamic_cast<SuperObject*>(object.ObjectOrNull());
            if (unnamed) {
                if (super != nullptr) {
                    Push(CallSuperConstructor(vm_, super, args));
                } else if (auto* sf = dynamic_cast<ScriptFunction*>(object.ObjectOrNull())) {
                    vm_.Step();
                    Push(sf->CallAsIs(vm_, Value(), args, nullptr));
                } else {
                    Push(CallValue(object, Value(), args));
                }
                break;
            }
            const std::string method = ToString(vm_, name);
            if (super != nullptr) {
                // The method is searched from the superclass's prototype, which skips an override
                // in the subclass, but runs on the real instance. base goes along as the home so
                // that a super call inside that method climbs one step further.
                Object* base = super->Proto();
                const Value f = base != nullptr ? base->Get(vm_, method) : Value();
                auto* sf = dynamic_cast<ScriptFunction*>(f.ObjectOrNull());
                Push(sf != nullptr ? sf->CallWithSuper(vm_, super->self, args, base)
                                   : CallValue(f, super->self, args));
                break;
            }
            const Value f = GetMember(object, method);
            // A missing method gives undefined here, before CallValue could convert a primitive
            // and run script code for it.
            if (!f.IsObject()) {
                Push(Value());
                break;
            }
            Push(CallValue(f, object, args));
            break;
        }
        case A::NewMethod: {
            const Value name = Pop();
            const Value object = Pop();
            Args args = PopArgs();
            const bool unnamed = name.IsUndefined() || (name.IsString() && name.AsString().empty());
            const Value constructor = unnamed ? object : GetMember(object, ToString(vm_, name));
            Push(ConstructValue(vm_, constructor, args));
            break;
        }
        case A::InstanceOf: {
            const Value constructor = Pop();
            const Value object = Pop();
            Push(Value(IsInstance(vm_, object, constructor)));
            break;
        }
        case A::BitAnd: {
            const auto [a, b] = PopNumbers();
            Push(Value(double(ToInt32(a) & ToInt32(b))));
            break;
        }
        case A::BitOr: {
            const auto [a, b] = PopNumbers();
            Push(Value(double(ToInt32(a) | ToInt32(b))));
            break;
        }
        case A::BitXor: {
            const auto [a, b] = PopNumbers();
            Push(Value(double(ToInt32(a) ^ ToInt32(b))));
            break;
        }
        case A::BitLShift: {
            // The count is taken modulo 32, so 33 shifts by 1; C++ leaves shifts of 32 or more
            // undefined. The left shift below works on unsigned bits and reads them back as
            // signed, so 1 shifted by 31 is -2147483648.
            const std::uint32_t b = ToUint32(PopNumber()) & 31;
            const std::int32_t a = ToInt32(PopNumber());
            Push(Value(double(std::int32_t(std::uint32_t(a) << b))));
            break;
        }
        case A::BitRShift: {
            const std::uint32_t b = ToUint32(PopNumber()) & 31;
            const std::int32_t a = ToInt32(PopNumber());
            // a is signed, so the sign is kept: -8 shifted by 1 is -4.
            Push(Value(double(a >> b)));
            break;
        }
        case A::BitURShift: {
            const std::uint32_t b = ToUint32(PopNumber()) & 31;
            // Read as unsigned, so zeros come in from the left. For -1 shifted by 0 the result is
            // -1 up to version 8 and 4294967295 after it.
            const std::uint32_t a = ToUint32(PopNumber());
            // Up to SWF 8 the result reads back as a signed 32-bit number.
            Push(vm_.Version() <= 8 ? Value(double(std::int32_t(a >> b))) : Value(double(a >> b)));
            break;
        }
        case A::Extends: {
            const Value superclass = Pop();
            const Value subclass = Pop();
            Object* sub = subclass.ObjectOrNull();
            Object* sup = superclass.ObjectOrNull();
            if (sub != nullptr && sup != nullptr) {
                // The subclass gets a new prototype object that inherits from the superclass's
                // prototype. It replaces the old one, so methods put there earlier are not seen by
                // later instances. `__constructor__` is what MakeSuper reads to find the function
                // for super(...).
                Object* proto = vm_.NewObject();
                proto->SetProto(sup->Get(vm_, "prototype").ObjectOrNull());
                proto->Define(vm_, "__constructor__", superclass, kDontEnum);
                sub->Set(vm_, "prototype", Value(proto));
            }
            break;
        }
        case A::GotoFrame:
            if (Clip* c = TargetClip()) {
                // The frame in the payload is passed on as it stands, while the Call action
                // subtracts one from the number it is given.
                c->GotoFrame(U16(payload), false);
            }
            break;
        case A::GetUrl:
            break;  // no page is opened and no command is run
        case A::GetUrl2: {
            const std::uint8_t flags = U8(payload);
            const Value target = Pop();
            const Value url = Pop();
            LoadFromScript(vm_, TargetClip(), ToString(vm_, url), target, flags);
            break;
        }
        case A::StoreRegister: {
            const std::uint8_t r = U8(payload);
            // The value is copied and stays on the stack for the next action.
            if (Value* reg = Register(r)) {
                *reg = stack_.empty() ? Value() : stack_.back();
            }
            break;
        }
        case A::ConstantPool: {
            std::size_t at = payload;
            const std::uint16_t count = U16(at);
            at += 2;
            auto pool = std::make_shared<std::vector<std::string>>();
            pool->reserve(std::min<std::size_t>(count, actionEnd - at));  // a byte each at least
            for (std::uint16_t i = 0; i < count && at < actionEnd; ++i) {
                pool->push_back(CString(at, actionEnd));
            }
            // The strings are held in a shared vector outside the script heap, so their size is
            // reported to it by the record's length.
            vm_.heap.Charge(length);
            pool_ = std::move(pool);
            break;
        }
        case A::WaitForFrame:
            break;  // every frame of a movie read whole is loaded
        case A::WaitForFrame2:
            // The operand must still be removed to keep the stack in step.
            Pop();
            break;
        case A::SetTarget: {
            std::size_t at = payload;
            SetTargetPath(CString(at, actionEnd));
            break;
        }
        case A::GotoLabel:
            if (Clip* c = TargetClip()) {
                std::size_t at = payload;
                c->GotoLabel(CString(at, actionEnd), false);
            }
            break;
        case A::DefineFunction:
        case A::DefineFunction2:
            DefineFunction(payload, length, A(rawCode) == A::DefineFunction2);
            break;
        case A::Try: {
            const Exit e = DoTry(payload, actionEnd);
            if (e == Exit::Return) {
                exit = Exit::Return;
                return false;
            }
            break;
        }
        case A::With: {
            const std::uint16_t size = U16(payload);
            const Value object = Pop();
            Object* o = ToObject(vm_, object);
            // The block follows the action, size bytes long and cut at the end of the code. If the
            // value has no object form, the whole block is skipped.
            const std::size_t blockEnd = std::min(actionEnd + size, code_.end);
            if (o == nullptr) {
                pc_ = blockEnd;
                break;
            }
            // The old scope has to come back on a throw too: a try around this block in the same
            // activation may catch the error and carry on, and its names would otherwise still
            // resolve on the with object.
            Scope* saved = scope_;
            scope_ = vm_.heap.Make<Scope>(o, scope_);
            Exit e;
            try {
                e = Execute(actionEnd, blockEnd);
            } catch (...) {
                scope_ = saved;
                throw;
            }
            scope_ = saved;
            // Out needs no case of its own, because pc_ already holds the jump's destination and
            // the outer Execute checks it.
            if (e == Exit::Return) {
                exit = Exit::Return;
                return false;
            }
            if (e == Exit::End && pc_ < blockEnd) {
                exit = Exit::End;  // an End action inside ends the whole list
                return false;
            }
            if (e == Exit::End) {
                pc_ = blockEnd;
            }
            break;
        }
        case A::Push: {
            std::size_t at = payload;
            // One record can hold several values, each a type byte followed by data whose width
            // depends on the type; they are pushed in the order they are stored.
            while (at < actionEnd) {
                const std::uint8_t type = U8(at++);
                switch (type) {
                    case 0:
                        Push(Value(CString(at, actionEnd)));
                        break;
                    case 1: {
                        const std::uint32_t bits =
                            std::uint32_t(U16(at)) | std::uint32_t(U16(at + 2)) << 16;
                        at += 4;
                        Push(Value(double(std::bit_cast<float>(bits))));
                        break;
                    }
                    case 2:
                        Push(Value::Null());
                        break;
                    case 3:
                        Push(Value());
                        break;
                    case 4: {
                        const std::uint8_t r = U8(at++);
                        const Value* reg = Register(r);
                        Push(reg != nullptr ? *reg : Value());
                        break;
                    }
                    case 5:
                        Push(Value(U8(at++) != 0));
                        break;
                    case 6: {
                        // A double is stored with its high 32-bit word first, though the bytes
                        // within each word are low byte first. The bytes 00 00 F0 3F 00 00 00 00
                        // give high 0x3FF00000 and low 0, which is 1.0.
                        const std::uint64_t high =
                            std::uint64_t(U16(at)) | std::uint64_t(U16(at + 2)) << 16;
                        const std::uint64_t low =
                            std::uint64_t(U16(at + 4)) | std::uint64_t(U16(at + 6)) << 16;
                        at += 8;
                        Push(Value(std::bit_cast<double>(high << 32 | low)));
                        break;
                    }
                    case 7: {
                        const std::uint32_t bits =
                            std::uint32_t(U16(at)) | std::uint32_t(U16(at + 2)) << 16;
                        at += 4;
                        // The cast to a signed type keeps negative numbers: four FF bytes are -1,
                        // not 4294967295.
                        Push(Value(double(std::int32_t(bits))));
                        break;
                    }
                    case 8:
                    case 9: {
                        // Type 8 has a one-byte index and type 9 a two-byte one for larger pools.
                        // Without a pool, or with an index past its end, undefined is pushed so
                        // that the stack keeps its shape.
                        const std::size_t index = type == 8 ? U8(at) : U16(at);
                        at += type == 8 ? 1 : 2;
                        Push(pool_ != nullptr && index < pool_->size() ? Value((*pool_)[index])
                                                                       : Value());
                        break;
                    }
                    default:
                        // The width of an unknown type cannot be told, so the rest of the record
                        // is given up; values pushed before it stay.
                        at = actionEnd;
                        break;
                }
            }
            break;
        }
        case A::Jump: {
            // The offset is signed and counts from the end of this action. With actionEnd at 100,
            // -20 goes to 80 and 0 simply goes on.
            const std::int16_t offset = std::int16_t(U16(payload));
            pc_ = std::size_t(std::int64_t(actionEnd) + offset);
            break;
        }
        case A::If: {
            const std::int16_t offset = std::int16_t(U16(payload));
            // The condition is popped whether or not the jump is taken.
            if (ToBoolean(vm_, Pop())) {
                pc_ = std::size_t(std::int64_t(actionEnd) + offset);
            }
            break;
        }
        case A::Call: {
            // Runs the actions of a frame, given by number or label and optionally on another clip
            // as "path:frame", without moving the clip to it.
            const Value frame = Pop();
            Clip* clip = TargetClip();
            std::string text = ToString(vm_, frame);
            const std::size_t colon = text.rfind(':');
            if (colon != std::string::npos) {
                clip = vm_.ClipOf(ResolveTarget(std::string_view(text).substr(0, colon)));
                text = text.substr(colon + 1);
            }
            if (clip == nullptr) {
                break;
            }
            std::size_t index = 0;
            const double n = StringToNumber(text, version);
            if (std::isfinite(n) && n >= 1) {
                // Frame numbers count from 1 and the index from 0, so "3" runs the actions at
                // index 2. Text that is not such a number is tried as a label, and an unknown
                // label runs nothing.
                index = std::size_t(n) - 1;
            } else if (!clip->FindLabel(text, index)) {
                break;
            }
            if (index < clip->TotalFrames()) {
                for (const Code& c : clip->FrameActions(index)) {
                    vm_.RunNested(c, clip);
                }
            }
            break;
        }
        case A::GotoFrame2: {
            const std::uint8_t flags = U8(payload);
            // The bias is in the record only when its flag bit is set; otherwise the payload is
            // just the flags byte.
            const std::uint16_t bias = (flags & 2) != 0 ? U16(payload + 1) : 0;
            DoGotoFrame2(Pop(), (flags & 1) != 0, bias);
            break;
        }
        default:
            break;  // unknown actions are passed over by their length
    }
    return true;
}

}  // namespace script
