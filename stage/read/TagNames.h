#pragma once

#include <cstdint>
#include <string>

namespace stage {

// Names of SWF tags, for telling a user what a movie holds.
std::string SwfTagName(std::uint16_t code);
// False for tags that never change what the stage shows (metadata, sound, hints).
bool SwfTagAffectsPicture(std::uint16_t code);
// True for a frame's own tags: showing, placing and removing, actions and labels.
bool IsTimelineTag(std::uint16_t code);

}  // namespace stage
