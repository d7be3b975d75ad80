#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace swf {

// The AVM1 actions a DoAction tag holds, as far as the player runs them: those that steer a
// timeline, and the few that feed them (literal pushes, constant pools, jumps). Every other
// action is kept as Other, so that a jump still lands on the action it meant.

struct ActionValue {
    enum class Kind : std::uint8_t { Number, String, Other };
    Kind kind = Kind::Other;
    double number = 0;
    std::string text;   // String
    int constant = -1;  // >= 0: text is entry `constant` of the constant pool in force
};

struct Action {
    enum class Kind : std::uint8_t {
        NextFrame,
        PrevFrame,
        Play,
        Stop,
        GotoFrame,     // frame: 0-based
        GotoLabel,     // text
        GotoFrame2,    // frame from the stack; play, sceneBias
        SetTarget,     // text
        Push,          // values
        ConstantPool,  // pool
        Jump,          // offset: bytes from the end of this action
        If,            // jumps when the popped value is true
        Pop,
        SetTarget2,  // target from the stack
        SkipBlock,   // skip: bytes after this action that hold code run elsewhere
        Other,
    };
    Kind kind = Kind::Other;
    std::uint8_t code = 0;
    std::size_t offset = 0;  // of this action from the start of the block
    std::size_t end = 0;     // of the action after it
    std::uint32_t frame = 0;
    std::string text;
    bool play = false;
    std::uint16_t sceneBias = 0;
    std::int16_t jump = 0;
    std::uint32_t skip = 0;
    std::vector<ActionValue> values;
    std::vector<std::string> pool;
};

// The actions of one DoAction tag, in order.
struct ActionBlock {
    std::vector<Action> actions;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // the whole body, for the scripts
};

// One onClipEvent handler of a placed sprite: the events it answers (the format's
// CLIPEVENTFLAGS as a 32-bit value, Load = 1) and its actions.
struct ClipAction {
    std::uint32_t events = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> code;
};

}  // namespace swf
