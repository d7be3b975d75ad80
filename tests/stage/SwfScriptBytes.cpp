/*
 * Encodes AVM1 action records and the tags that hold them. Each action maker returns one record,
 * built by ActionCode when the opcode stands alone or by ActionWithBody when operands follow.
 * DoAction joins such records into a tag, while PlaceWithHandlers takes handler code already
 * joined. Multi-byte numbers go low byte first, and strings end in a zero byte.
 */
#include "tests/stage/SwfScriptBytes.h"

namespace stage {

namespace {

// A zero inside the text would end the string early for a reader.
void AppendString(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

}  // namespace

Bytes DoAction(std::initializer_list<Bytes> actions) {
    Bytes body;
    for (const Bytes& action : actions) {
        body.insert(body.end(), action.begin(), action.end());
    }
    // A zero opcode ends the action list, so callers leave it out of the records they pass.
    body.push_back(0);
    return Tag(swf::TagCode::DoAction, body);
}

Bytes FrameLabel(const std::string& name) {
    Bytes body;
    AppendString(body, name);
    return Tag(swf::TagCode::FrameLabel, body);
}

Bytes ActionCode(std::uint8_t code) {
    return Bytes{code};
}

// Opcodes from 0x80 up carry a 16-bit body length, so a body may have at most 65535 bytes.
// GotoFrameAction(2) gives 81 02 00 02 00.
Bytes ActionWithBody(std::uint8_t code, const Bytes& body) {
    Bytes out;
    out.reserve(body.size() + 3);
    out.push_back(code);
    out.push_back(std::uint8_t(body.size() & 0xFF));
    out.push_back(std::uint8_t(body.size() >> 8));
    for (const std::uint8_t byte : body) {
        out.push_back(byte);
    }
    return out;
}

Bytes StopAction() {
    return ActionCode(0x07);
}

Bytes PlayAction() {
    return ActionCode(0x06);
}

Bytes NextFrameAction() {
    return ActionCode(0x04);
}

Bytes PrevFrameAction() {
    return ActionCode(0x05);
}

Bytes GotoFrameAction(std::uint16_t frame) {
    return ActionWithBody(0x81, {std::uint8_t(frame & 0xFF), std::uint8_t(frame >> 8)});
}

Bytes GotoLabelAction(const std::string& label) {
    Bytes body;
    AppendString(body, label);
    return ActionWithBody(0x8C, body);
}

Bytes GotoFrame2Action(bool play, int sceneBias) {
    // Bit 0 means play and bit 1 says a bias follows. With play and a bias of 300 the body is 03
    // 2C 01; a negative bias is left out, flag and all.
    Bytes body{std::uint8_t((play ? 1 : 0) | (sceneBias >= 0 ? 2 : 0))};
    if (sceneBias >= 0) {
        body.push_back(std::uint8_t(sceneBias & 0xFF));
        body.push_back(std::uint8_t(sceneBias >> 8));
    }
    return ActionWithBody(0x9F, body);
}

Bytes PushInteger(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    // Type 7 marks a 32-bit integer; -1 becomes four FF bytes.
    return ActionWithBody(0x96, {7, std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                 std::uint8_t(v >> 24)});
}

Bytes PushString(const std::string& value) {
    // Type 0 marks a string that ends in zero.
    Bytes body{0};
    AppendString(body, value);
    return ActionWithBody(0x96, body);
}

Bytes PushConstant(std::uint8_t index) {
    // Type 8 is a one-byte index into the constant pool, so a ConstantPoolAction has to run first;
    // its strings count from 0 in the order given.
    return ActionWithBody(0x96, {8, index});
}

Bytes ConstantPoolAction(std::initializer_list<std::string> strings) {
    Bytes body{std::uint8_t(strings.size() & 0xFF), std::uint8_t(strings.size() >> 8)};
    for (const std::string& s : strings) {
        AppendString(body, s);
    }
    return ActionWithBody(0x88, body);
}

// The offset counts from the end of this five-byte record, so 0 goes on to the next action and -5
// jumps back to the jump itself.
Bytes JumpAction(std::int16_t offset) {
    const auto v = static_cast<std::uint16_t>(offset);
    return ActionWithBody(0x99, {std::uint8_t(v & 0xFF), std::uint8_t(v >> 8)});
}

// Encoded like a jump, but taken only if the value popped from the stack is true.
Bytes IfAction(std::int16_t offset) {
    const auto v = static_cast<std::uint16_t>(offset);
    return ActionWithBody(0x9D, {std::uint8_t(v & 0xFF), std::uint8_t(v >> 8)});
}

Bytes SetTargetAction(const std::string& target) {
    Bytes body;
    AppendString(body, target);
    return ActionWithBody(0x8B, body);
}

// The target comes from the stack, so it must be pushed before this.
Bytes SetTarget2Action() {
    return ActionCode(0x20);
}

Bytes DefineFunctionAction(const std::string& name, std::uint16_t bodySize) {
    Bytes body;
    AppendString(body, name);
    body.push_back(0);  // no parameters
    body.push_back(0);
    body.push_back(std::uint8_t(bodySize & 0xFF));
    body.push_back(std::uint8_t(bodySize >> 8));
    // The record's own length covers only the name and counts, not the code: "f" with any bodySize
    // gives 6. The caller must put exactly bodySize bytes of code right after it.
    return ActionWithBody(0x9B, body);
}

Bytes WithAction(std::uint16_t bodySize) {
    return ActionWithBody(0x94, {std::uint8_t(bodySize & 0xFF), std::uint8_t(bodySize >> 8)});
}

Bytes PlaceWithHandlers(std::uint16_t depth, std::uint16_t characterId, const std::string& name,
                        const std::vector<ClipHandler>& handlers) {
    // The flags announce clip actions, a name and a character. There is no matrix, so the name
    // follows the character directly.
    Bytes body = {0x80 | 0x20 | 0x02, std::uint8_t(depth), std::uint8_t(depth >> 8),
                  std::uint8_t(characterId), std::uint8_t(characterId >> 8)};
    AppendString(body, name);
    std::uint32_t all = 0;
    for (const auto& [events, code] : handlers) {
        // The union of all masks is written ahead of the handlers.
        all |= events;
    }
    auto appendU32 = [&body](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            body.push_back(std::uint8_t(value >> shift));
        }
    };
    // Two reserved bytes open the clip actions.
    body.insert(body.end(), {0, 0});
    appendU32(all);
    for (const auto& [events, code] : handlers) {
        appendU32(events);
        // The size lets a reader step to the next handler without parsing the code.
        appendU32(std::uint32_t(code.size()));
        body.insert(body.end(), code.begin(), code.end());
    }
    // An event mask of zero ends the handler list.
    appendU32(0);
    return Tag(swf::TagCode::PlaceObject2, body);
}

}  // namespace stage
