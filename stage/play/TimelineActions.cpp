/*
 * Works out which playhead commands a block of actions leads to, without running a full script
 * engine. Runner steps through the actions with a small value stack, a constant pool and a current
 * target, and follows jumps by byte offset. It collects commands only while the target is empty,
 * meaning the block's own timeline. Values it cannot know stay unknown, and a branch on one of
 * them ends the run. Nothing is applied here: the caller gets the commands in order and carries
 * them out.
 */
#include "stage/play/TimelineActions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace stage {

namespace {

// Actions run per block at most: a loop in the code cannot hold up the frame.
constexpr int kMaxSteps = 10000;
// Values kept on the stack at most; deeper ones are forgotten like unknown ones.
constexpr std::size_t kMaxStack = 256;

using Value = swf::ActionValue;

// The return value says whether the condition is known, and truth is written only then. NaN counts
// as false, and strings are left undecided.
bool Truth(const Value& value, bool& truth) {
    if (value.kind != Value::Kind::Number) {
        return false;
    }
    truth = value.number != 0 && !std::isnan(value.number);
    return true;
}

// A frame named on the stack: a 1-based number, or a label. False for targets of other
// timelines ("clip:label") and values not known.
bool FrameOnStack(const Value& value, std::uint16_t bias, TimelineCommand& command) {
    double number = 0;
    if (value.kind == Value::Kind::Number) {
        number = value.number;
    } else if (value.kind == Value::Kind::String) {
        const std::string& text = value.text;
        // These characters mark a path or another clip, so the string is refused before any
        // parsing; "1.5" is refused as well.
        if (text.find_first_of(":/.") != std::string::npos) {
            return false;
        }
        int parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // Only a string that is a number from end to end names a frame: "12" is frame 12, while
        // "12a" is a label. An empty string fails to parse too and is turned down by the return
        // below.
        if (error != std::errc{} || end != text.data() + text.size()) {
            command.kind = TimelineCommand::Kind::GotoLabel;
            command.label = text;
            return !text.empty();
        }
        number = parsed;
    } else {
        return false;
    }
    if (!std::isfinite(number)) {
        return false;
    }
    // Frame 5 with a bias of 10 gives 5 - 1 + 10 = index 14. Frame 0 gives -1, which the clamp
    // raises to 0; it must come before the cast, because converting a negative double to an
    // unsigned type is undefined.
    const double frame = std::floor(number) - 1 + bias;
    command.kind = TimelineCommand::Kind::GotoFrame;
    command.frame = std::size_t(std::clamp(frame, 0.0, 65535.0 * 2));
    return true;
}

// Lives for one block: the stack, pool and target start empty and carry nothing over to the next.
// It holds a reference to the block's actions, so the block must outlive it. Run moves the
// commands out and is meant to be called once.
class Runner {
public:
    explicit Runner(const swf::ActionBlock& block) : actions_(block.actions) {}

    std::vector<TimelineCommand> Run() {
        std::size_t pc = 0;
        for (int step = 0; step < kMaxSteps && pc < actions_.size(); ++step) {
            // A false step ends the run, yet the commands gathered so far are still returned.
            if (!Step(actions_[pc], pc)) {
                break;
            }
        }
        return std::move(commands_);
    }

private:
    using Kind = swf::Action::Kind;
    using Command = TimelineCommand::Kind;

    // Runs one action; pc moves to the next one. False ends the run.
    bool Step(const swf::Action& action, std::size_t& pc) {
        // Moved on before the switch, so that a jump can overwrite it and other actions simply
        // fall through to the next one.
        ++pc;
        switch (action.kind) {
            case Kind::NextFrame:
                Emit(Command::NextFrame);
                break;
            case Kind::PrevFrame:
                Emit(Command::PrevFrame);
                break;
            case Kind::Play:
                Emit(Command::Play);
                break;
            case Kind::Stop:
                Emit(Command::Stop);
                break;
            case Kind::GotoFrame:
                Emit(Command::GotoFrame, action.frame);
                break;
            case Kind::GotoLabel:
                Emit(Command::GotoLabel, 0, action.text);
                break;
            case Kind::GotoFrame2: {
                TimelineCommand command;
                // Pop comes first in the condition, so the value leaves the stack even when the
                // target is another timeline.
                if (FrameOnStack(Pop(), action.sceneBias, command) && target_.empty()) {
                    commands_.push_back(command);
                    // Follows the goto because carrying out a goto stops the timeline; a Play
                    // placed before it would be undone.
                    Emit(action.play ? Command::Play : Command::Stop);
                }
                break;
            }
            case Kind::SetTarget:
                target_ = action.text;
                break;
            case Kind::Push:
                for (const Value& value : action.values) {
                    // Resolved at the push, since a later ConstantPool action may replace the pool
                    // the index refers to.
                    Push(Resolve(value));
                }
                break;
            case Kind::ConstantPool:
                pool_ = action.pool;
                break;
            case Kind::Pop:
                Pop();
                break;
            case Kind::SetTarget2: {
                // Only a target known to be the own timeline keeps the actions here.
                const Value target = Pop();
                // A target that is not a string becomes "?", which is not empty, so Emit drops the
                // commands that follow until the target is set again.
                target_ = target.kind == Value::Kind::String ? target.text : "?";
                break;
            }
            case Kind::SkipBlock:
                return MoveTo(std::ptrdiff_t(action.end) + std::ptrdiff_t(action.skip), pc);
            case Kind::Jump:
                return JumpFrom(action, pc);
            case Kind::If: {
                bool truth = false;
                // With an unknown condition either path could be wrong, so the run ends here
                // instead of guessing.
                if (!Truth(Pop(), truth)) {
                    return false;
                }
                return !truth || JumpFrom(action, pc);
            }
            case Kind::Other:
                // What such an action takes from or leaves on the stack is not modelled, so the
                // values held are no longer reliable. Later pops then find an empty stack.
                stack_.clear();
                break;
        }
        return true;
    }

    void Emit(Command kind, std::size_t frame = 0, const std::string& label = {}) {
        if (target_.empty()) {
            commands_.push_back(TimelineCommand{kind, frame, label});
        }
    }

    bool JumpFrom(const swf::Action& action, std::size_t& pc) {
        // Jumps count from the end of the action: one ending at 12 with a jump of -12 goes back to
        // offset 0. The sum is signed for that reason.
        return MoveTo(std::ptrdiff_t(action.end) + action.jump, pc);
    }

    // Moves pc to the action at that offset of the block; an offset where no action starts
    // (past the last one, or inside one) ends the run.
    bool MoveTo(std::ptrdiff_t target, std::size_t& pc) {
        // The search needs the actions sorted by offset. With actions at 0, 5 and 8, a target of 6
        // finds the one at 8, which does not match, and the run ends.
        const auto it = std::lower_bound(actions_.begin(), actions_.end(), target,
                                         [](const swf::Action& a, std::ptrdiff_t offset) {
                                             return std::ptrdiff_t(a.offset) < offset;
                                         });
        if (it == actions_.end() || std::ptrdiff_t(it->offset) != target) {
            return false;
        }
        pc = std::size_t(it - actions_.begin());
        return true;
    }

    Value Resolve(const Value& value) const {
        if (value.constant < 0) {
            return value;
        }
        Value resolved;
        // An index outside the pool gives a default Value, the same that Pop gives on an empty
        // stack.
        if (std::size_t(value.constant) < pool_.size()) {
            resolved.kind = Value::Kind::String;
            resolved.text = pool_[std::size_t(value.constant)];
        }
        return resolved;
    }

    void Push(Value value) {
        if (stack_.size() >= kMaxStack) {
            // Drops the oldest value, at the bottom, so the ones about to be popped remain.
            stack_.erase(stack_.begin());
        }
        stack_.push_back(std::move(value));
    }

    Value Pop() {
        if (stack_.empty()) {
            return Value{};
        }
        Value value = std::move(stack_.back());
        stack_.pop_back();
        return value;
    }

    const std::vector<swf::Action>& actions_;
    std::vector<TimelineCommand> commands_;
    std::vector<Value> stack_;
    std::vector<std::string> pool_;
    std::string target_;
};

}  // namespace

std::vector<TimelineCommand> TimelineCommands(const swf::ActionBlock& block) {
    return Runner(block).Run();
}

}  // namespace stage
