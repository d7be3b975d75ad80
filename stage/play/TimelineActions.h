#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "swf/Actions.h"

namespace stage {

// What a block of actions asks of the timeline it runs in, in order.
struct TimelineCommand {
    enum class Kind : std::uint8_t { Stop, Play, GotoFrame, GotoLabel, NextFrame, PrevFrame };
    Kind kind = Kind::Stop;
    std::size_t frame = 0;  // GotoFrame: 0-based
    std::string label;      // GotoLabel
    bool operator==(const TimelineCommand&) const = default;
};

// Runs the block as far as its effect on the own timeline is known: literal values only, jumps
// followed, a condition on a value it cannot know ends the run. Actions aimed at another
// timeline (after SetTarget) and all other actions change nothing here. Bounded in steps.
std::vector<TimelineCommand> TimelineCommands(const swf::ActionBlock& block);

}  // namespace stage
