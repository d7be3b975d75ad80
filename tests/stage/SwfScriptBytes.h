#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/stage/HandMadeSwf.h"

namespace stage {

// Hand-made AVM1 action records and the tags that carry them.

Bytes DoAction(std::initializer_list<Bytes> actions);
Bytes FrameLabel(const std::string& name);

Bytes ActionCode(std::uint8_t code);  // a record without a body
Bytes ActionWithBody(std::uint8_t code, const Bytes& body);
Bytes StopAction();
Bytes PlayAction();
Bytes NextFrameAction();
Bytes PrevFrameAction();
Bytes GotoFrameAction(std::uint16_t frame);  // 0-based
Bytes GotoLabelAction(const std::string& label);
Bytes GotoFrame2Action(bool play, int sceneBias = -1);  // -1: no bias
Bytes PushInteger(std::int32_t value);
Bytes PushString(const std::string& value);
Bytes PushConstant(std::uint8_t index);
Bytes ConstantPoolAction(std::initializer_list<std::string> strings);
Bytes JumpAction(std::int16_t offset);
Bytes IfAction(std::int16_t offset);
Bytes SetTargetAction(const std::string& target);
Bytes SetTarget2Action();
// The records that open a function's or a with block's code of bodySize bytes after them.
Bytes DefineFunctionAction(const std::string& name, std::uint16_t bodySize);
Bytes WithAction(std::uint16_t bodySize);

// A PlaceObject2 of character `characterId` named `name` at `depth` with onClipEvent handlers:
// each an event mask and its action bytes (ending in 0), in a SWF 6 or later movie.
using ClipHandler = std::pair<std::uint32_t, Bytes>;
Bytes PlaceWithHandlers(std::uint16_t depth, std::uint16_t characterId, const std::string& name,
                        const std::vector<ClipHandler>& handlers);

}  // namespace stage
