#include "stage/SwfTags.h"

#include <memory>
#include <string>
#include <utility>

#include "stage/SwfLimits.h"

namespace {

enum SwfTagCode : std::uint16_t {
    kEnd = 0,
    kShowFrame = 1,
    kDefineShape = 2,
    kPlaceObject = 4,
    kRemoveObject = 5,
    kSetBackgroundColor = 9,
    kDefineShape2 = 22,
    kPlaceObject2 = 26,
    kRemoveObject2 = 28,
    kDefineShape3 = 32,
    kDefineSprite = 39,
    kFileAttributes = 69,
    kPlaceObject3 = 70,
    kDefineShape4 = 83,
};

// Fields shared by PlaceObject2 and PlaceObject3 after their flag bytes.
void ReadPlaceFields(SwfBitReader& in, SwfPlace& place, std::uint8_t flags, bool hasClassName) {
    place.move = (flags & 0x01) != 0;
    place.hasCharacter = (flags & 0x02) != 0;
    place.hasMatrix = (flags & 0x04) != 0;
    place.hasCxform = (flags & 0x08) != 0;
    place.hasRatio = (flags & 0x10) != 0;
    place.hasName = (flags & 0x20) != 0;
    place.hasClipDepth = (flags & 0x40) != 0;
    place.depth = in.U16();
    if (hasClassName) {
        in.String();
    }
    if (place.hasCharacter) {
        place.characterId = in.U16();
    }
    if (place.hasMatrix) {
        place.matrix = ReadMatrix(in);
    }
    if (place.hasCxform) {
        place.cxform = ReadCxformWithAlpha(in);
    }
    if (place.hasRatio) {
        place.ratio = in.U16();
    }
    if (place.hasName) {
        place.name = in.String();
    }
    if (place.hasClipDepth) {
        place.clipDepth = in.U16();
    }
}

bool AddControl(SwfBitReader& in, SwfBudget& budget, SwfFrame& frame, SwfControl control) {
    if (++budget.controlTags > kSwfMaxControlTags) {
        in.Fail("too many control tags");
        return false;
    }
    frame.controls.push_back(std::move(control));
    return true;
}

SwfControl PlaceControl(SwfPlace place) {
    SwfControl control;
    control.kind = SwfControl::Kind::Place;
    control.place = std::move(place);
    return control;
}

SwfControl RemoveControl(SwfRemove remove) {
    SwfControl control;
    control.kind = SwfControl::Kind::Remove;
    control.remove = remove;
    return control;
}

}  // namespace

SwfShape ReadDefineShape(SwfBitReader& in, int shapeVersion, SwfBudget& budget) {
    const SwfShapeContext context{shapeVersion, &budget};
    SwfShape shape;
    shape.id = in.U16();
    shape.bounds = ReadRect(in);
    if (shapeVersion >= 4) {
        ReadRect(in);  // edge bounds
        const std::uint8_t flags = in.U8();
        shape.nonZeroWinding = (flags & 0x04) != 0;
    }
    shape.styles.fills = ReadFillStyleArray(in, context);
    shape.styles.lines = ReadLineStyleArray(in, context);
    const int fillBits = static_cast<int>(in.Ub(4));
    const int lineBits = static_cast<int>(in.Ub(4));
    ReadShapeRecords(in, context, shape, fillBits, lineBits);
    return shape;
}

SwfPlace ReadPlaceObject(SwfBitReader& in) {
    SwfPlace place;
    place.hasCharacter = true;
    place.hasMatrix = true;
    place.characterId = in.U16();
    place.depth = in.U16();
    place.matrix = ReadMatrix(in);
    if (!in.AtEnd()) {
        place.hasCxform = true;
        place.cxform = ReadCxform(in);
    }
    return place;
}

SwfPlace ReadPlaceObject2(SwfBitReader& in) {
    SwfPlace place;
    const std::uint8_t flags = in.U8();
    ReadPlaceFields(in, place, flags, false);
    return place;
}

SwfPlace ReadPlaceObject3(SwfBitReader& in) {
    SwfPlace place;
    const std::uint8_t flags = in.U8();
    const std::uint8_t flags2 = in.U8();
    const bool hasClassName = (flags2 & 0x08) != 0;
    ReadPlaceFields(in, place, flags, hasClassName);
    return place;
}

SwfRemove ReadRemoveObject(SwfBitReader& in) {
    SwfRemove remove;
    in.U16();  // character id
    remove.depth = in.U16();
    return remove;
}

SwfRemove ReadRemoveObject2(SwfBitReader& in) {
    SwfRemove remove;
    remove.depth = in.U16();
    return remove;
}

SwfSprite ReadDefineSprite(SwfBitReader& in, SwfBudget& budget) {
    SwfSprite sprite;
    sprite.id = in.U16();
    in.U16();  // frame count; the ShowFrame tags decide
    ReadTagList(in, budget, nullptr, sprite.timeline);
    return sprite;
}

void ReadTagList(SwfBitReader& in, SwfBudget& budget, SwfMovie* movie, SwfTimeline& timeline) {
    SwfFrame frame;
    bool backgroundSet = false;  // the first SetBackgroundColor holds; later ones are ignored
    while (!in.Failed() && !in.AtEnd()) {
        const std::uint16_t header = in.U16();
        const std::uint16_t code = header >> 6;
        std::size_t length = header & 0x3F;
        if (length == 0x3F) {
            length = in.U32();
        }
        SwfBitReader body = in.Take(length);
        if (in.Failed()) {
            break;
        }
        if (code == kEnd) {
            break;
        }
        switch (code) {
            case kShowFrame:
                if (++budget.frames > kSwfMaxFrames) {
                    in.Fail("too many frames");
                    break;
                }
                timeline.frames.push_back(std::move(frame));
                frame = SwfFrame{};
                break;
            case kPlaceObject:
                AddControl(in, budget, frame, PlaceControl(ReadPlaceObject(body)));
                break;
            case kPlaceObject2:
                AddControl(in, budget, frame, PlaceControl(ReadPlaceObject2(body)));
                break;
            case kPlaceObject3:
                AddControl(in, budget, frame, PlaceControl(ReadPlaceObject3(body)));
                break;
            case kRemoveObject:
                AddControl(in, budget, frame, RemoveControl(ReadRemoveObject(body)));
                break;
            case kRemoveObject2:
                AddControl(in, budget, frame, RemoveControl(ReadRemoveObject2(body)));
                break;
            default:
                break;
        }
        if (movie != nullptr) {
            switch (code) {
                case kDefineShape:
                case kDefineShape2:
                case kDefineShape3:
                case kDefineShape4: {
                    const int version = code == kDefineShape    ? 1
                                        : code == kDefineShape2 ? 2
                                        : code == kDefineShape3 ? 3
                                                                : 4;
                    auto shape = std::make_shared<SwfShape>(ReadDefineShape(body, version, budget));
                    if (!body.Failed()) {
                        movie->shapes.emplace(shape->id, std::move(shape));
                    }
                    break;
                }
                case kDefineSprite: {
                    auto sprite = std::make_shared<SwfSprite>(ReadDefineSprite(body, budget));
                    if (!body.Failed()) {
                        movie->sprites.emplace(sprite->id, std::move(sprite));
                    }
                    break;
                }
                case kSetBackgroundColor:
                    if (!backgroundSet) {
                        movie->background = ReadRgb(body);
                        backgroundSet = true;
                    }
                    break;
                case kFileAttributes:
                    body.U32();
                    break;
                default:
                    break;
            }
        }
        if (body.Failed()) {
            in.Fail(SwfError{body.Error()->message + " in tag " + std::to_string(code),
                             body.Error()->offset});
        }
    }
    if (timeline.frames.empty()) {
        timeline.frames.push_back(std::move(frame));
    }
}
