/*
 * Turns the bytes of an action tag into a list of decoded actions, and keeps the raw bytes beside
 * them. ReadDoAction walks the records one by one and hands the body of each longer record to
 * ReadActionBody, which uses ReadPushValue for pushed literals. Two readers are at work: the outer
 * one moves from record to record, while a second one is confined to a single body, so a malformed
 * body cannot upset the position of the next record. Actions, pushed values and pool entries all
 * draw on one shared budget.
 */
#include "stage/read/ActionTags.h"

#include <bit>
#include <cstring>

#include "swf/Limits.h"

namespace stage {

namespace {

enum SwfActionCode : std::uint8_t {
    kEndAction = 0x00,
    kNextFrame = 0x04,
    kPrevFrame = 0x05,
    kPlay = 0x06,
    kStop = 0x07,
    kPop = 0x17,
    kSetTarget2 = 0x20,
    kGotoFrame = 0x81,
    kConstantPool = 0x88,
    kSetTarget = 0x8B,
    kGotoLabel = 0x8C,
    kDefineFunction2 = 0x8E,
    kTry = 0x8F,
    kWith = 0x94,
    kPush = 0x96,
    kDefineFunction = 0x9B,
    kJump = 0x99,
    kIf = 0x9D,
    kGotoFrame2 = 0x9F,
};

// Null, undefined and register values keep the default kind, so they still hold their place among
// the pushed values. An unknown type fails the body reader, and ReadDoAction then drops all that
// the record had decoded.
swf::ActionValue ReadPushValue(SwfBitReader& in) {
    swf::ActionValue value;
    switch (in.U8()) {
        case 0:
            value.kind = swf::ActionValue::Kind::String;
            value.text = in.String();
            break;
        case 1:
            value.kind = swf::ActionValue::Kind::Number;
            value.number = std::bit_cast<float>(in.U32());
            break;
        case 2:
        case 3:
            break;  // null, undefined
        case 4:
            in.U8();  // register: its value is not known here
            break;
        case 5:
            value.kind = swf::ActionValue::Kind::Number;
            value.number = in.U8() != 0 ? 1 : 0;
            break;
        case 6: {
            // The high half of the double comes first.
            const std::uint64_t high = in.U32();
            const std::uint64_t low = in.U32();
            value.kind = swf::ActionValue::Kind::Number;
            // For 1.0 the first word is 0x3FF00000 and the second is 0; swapping them would give a
            // tiny, unrelated number.
            value.number = std::bit_cast<double>(high << 32 | low);
            break;
        }
        case 7:
            value.kind = swf::ActionValue::Kind::Number;
            value.number = static_cast<std::int32_t>(in.U32());
            break;
        case 8:
            value.kind = swf::ActionValue::Kind::String;
            // Just the index into the constant pool is kept here, and text stays empty; types 8
            // and 9 differ in the width of that index.
            value.constant = in.U8();
            break;
        case 9:
            value.kind = swf::ActionValue::Kind::String;
            value.constant = in.U16();
            break;
        default:
            in.Fail("unknown push value type");
            break;
    }
    return value;
}

// Charged to the outer reader rather than to a body, since the limit covers more than one record.
// A false result must end the caller's loop.
bool Count(SwfBitReader& in, SwfBudget& budget, std::size_t count) {
    return Spend(in, budget.actions, count, swf::kMaxActions, "actions");
}

void ReadActionBody(SwfBitReader& body, swf::Action& action, SwfBitReader& in, SwfBudget& budget) {
    using Kind = swf::Action::Kind;
    switch (action.code) {
        case kGotoFrame:
            action.kind = Kind::GotoFrame;
            action.frame = body.U16();
            break;
        case kGotoLabel:
            action.kind = Kind::GotoLabel;
            action.text = body.String();
            break;
        case kSetTarget:
            action.kind = Kind::SetTarget;
            action.text = body.String();
            break;
        case kGotoFrame2: {
            action.kind = Kind::GotoFrame2;
            const std::uint8_t flags = body.U8();
            action.play = (flags & 0x01) != 0;
            if ((flags & 0x02) != 0) {
                action.sceneBias = body.U16();
            }
            break;
        }
        case kJump:
        case kIf:
            action.kind = action.code == kJump ? Kind::Jump : Kind::If;
            // The distance is signed so that code can jump back: 0xFFFB reads as -5.
            action.jump = static_cast<std::int16_t>(body.U16());
            break;
        case kPush:
            action.kind = Kind::Push;
            // A push record has no count of its own; its values simply run to the end of the body.
            while (!body.AtEnd() && !body.Failed() && Count(in, budget, 1)) {
                action.values.push_back(ReadPushValue(body));
            }
            break;
        // Functions, with blocks and try blocks: their code follows the record and runs
        // when called or in another object's scope, not here.
        case kDefineFunction:
        case kDefineFunction2: {
            body.String();  // name
            const std::uint16_t params = body.U16();
            if (action.code == kDefineFunction2) {
                body.U8();   // registers
                body.U16();  // flags
            }
            // The parameters are read just to get past them, as the size of the function's code
            // stands at the end of the record.
            for (std::size_t i = 0; i < params && !body.Failed(); ++i) {
                if (action.code == kDefineFunction2) {
                    body.U8();  // register
                }
                body.String();
            }
            action.kind = Kind::SkipBlock;
            // The code itself lies outside this record, so the outer loop goes on to decode it as
            // further actions. Whoever walks the list uses skip to pass over that many bytes.
            action.skip = body.U16();
            break;
        }
        case kWith:
            action.kind = Kind::SkipBlock;
            action.skip = body.U16();
            break;
        case kTry: {
            body.U8();  // flags
            // Held in 32 bits because three 16-bit sizes can add up to 196605.
            const std::uint32_t trySize = body.U16();
            const std::uint32_t catchSize = body.U16();
            const std::uint32_t finallySize = body.U16();
            // The catch name or register that follows is inside the record's length.
            action.kind = Kind::SkipBlock;
            action.skip = trySize + catchSize + finallySize;
            break;
        }
        case kConstantPool: {
            action.kind = Kind::ConstantPool;
            const std::uint16_t count = body.U16();
            for (std::size_t i = 0; i < count && !body.Failed() && Count(in, budget, 1); ++i) {
                action.pool.push_back(body.String());
            }
            break;
        }
        // Other codes keep the default kind, but still enter the list with their code and offsets.
        default:
            break;
    }
}

}  // namespace

swf::ActionBlock ReadDoAction(SwfBitReader& in, SwfBudget& budget) {
    using Kind = swf::Action::Kind;
    swf::ActionBlock block;
    {
        // Rest is called on a copy, so the reader that decodes the records below still starts at
        // the first byte.
        SwfBitReader copy = in;
        block.bytes = std::make_shared<const std::vector<std::uint8_t>>(copy.Rest());
    }
    const std::size_t start = in.Offset();
    while (!in.Failed() && !in.AtEnd()) {
        swf::Action action;
        // Offsets count from the start of the block, which makes them match positions in
        // block.bytes.
        action.offset = in.Offset() - start;
        action.code = in.U8();
        if (action.code == kEndAction || !Count(in, budget, 1)) {
            break;
        }
        switch (action.code) {
            case kNextFrame:
                action.kind = Kind::NextFrame;
                break;
            case kPrevFrame:
                action.kind = Kind::PrevFrame;
                break;
            case kPlay:
                action.kind = Kind::Play;
                break;
            case kStop:
                action.kind = Kind::Stop;
                break;
            case kPop:
                action.kind = Kind::Pop;
                break;
            case kSetTarget2:
                action.kind = Kind::SetTarget2;
                break;
            default:
                break;
        }
        // Codes from 0x80 up are followed by a 16-bit length and a body; lower codes are a single
        // byte.
        if (action.code >= 0x80) {
            // A record cut short by the end of the tag ends the block; what came before stays.
            SwfBitReader probe = in;
            probe.Take(probe.U16());
            if (probe.Failed()) {
                break;
            }
            // Taking the whole body moves the outer reader to the next record at once, however
            // much of the body is then read.
            SwfBitReader body = in.Take(in.U16());
            ReadActionBody(body, action, in, budget);
            // A body that does not read as its action says is passed over like any other.
            if (body.Failed()) {
                const std::uint8_t code = action.code;
                const std::size_t offset = action.offset;
                // Values read before the failure are thrown away, while code and offset stay so
                // that the record keeps its place in the block.
                action = swf::Action{};
                action.code = code;
                action.offset = offset;
            }
        }
        // One past the record's last byte: a GotoFrame at offset 0 has a code byte, two length
        // bytes and two frame bytes, so its end is 5.
        action.end = in.Offset() - start;
        block.actions.push_back(std::move(action));
    }
    return block;
}

}  // namespace stage
