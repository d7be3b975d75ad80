/*
 * Turns a sequence of tags into frames and character tables. ReadTagList cuts each tag out with
 * ReadTag and parses it through its own body reader, so a parser that reads too little can't shift
 * the next tag. Timeline tags fill the current frame until ShowFrame closes it; definitions go
 * into the movie's tables, which happens only at the top level, as ReadDefineSprite calls
 * ReadTagList without a movie. A failure in a body is passed to the outer reader and ends the
 * loop. One SwfBudget is carried into sprites too, so its limits span the timelines.
 */
#include "stage/SwfTags.h"

#include <memory>
#include <string>
#include <utility>

#include "stage/SwfActionTags.h"
#include "stage/SwfBitmapTags.h"
#include "stage/SwfButtons.h"
#include "stage/SwfFilterRecords.h"
#include "stage/SwfMorphTags.h"
#include "stage/SwfTagNames.h"
#include "stage/SwfTextTags.h"
#include "swf/Limits.h"
#include "swf/Text.h"

namespace stage {

namespace {

using swf::TagCode;

// Fields shared by PlaceObject2 and PlaceObject3 after their flag bytes.
void ReadPlaceFields(SwfBitReader& in, swf::Place& place, std::uint8_t flags, bool hasClassName) {
    // After the depth, the optional fields follow in the order of their bits, each present only if
    // its bit is set, so one wrong test would shift the rest. Flags 0x06 bring a depth, a
    // character id and a matrix. The 0x80 bit is not looked at, and what else the body holds is
    // left unread here.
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

// What PlaceObject3 adds after the fields it shares with PlaceObject2.
swf::PlaceEffects ReadPlaceEffects(SwfBitReader& in, std::uint8_t flags2) {
    swf::PlaceEffects effects;
    effects.hasFilters = (flags2 & 0x01) != 0;
    effects.hasBlendMode = (flags2 & 0x02) != 0;
    effects.hasCacheAsBitmap = (flags2 & 0x04) != 0;
    // The values are stored in this order, each only when its flag is set. A clear flag leaves the
    // member at its default, and the matching has member tells the two apart.
    if (effects.hasFilters) {
        effects.filters = ReadFilterList(in);
    }
    if (effects.hasBlendMode) {
        effects.blendMode = ReadBlendMode(in);
    }
    if (effects.hasCacheAsBitmap) {
        // Some tools set the flag and leave the byte out; the flag alone turns caching on.
        effects.cacheAsBitmap = in.AtEnd() || in.U8() != 0;
    }
    if ((flags2 & 0x20) != 0) {
        effects.hasVisible = true;
        effects.visible = in.U8() != 0;
    }
    if ((flags2 & 0x40) != 0) {
        effects.hasBackground = true;
        effects.background = ReadRgba(in);
    }
    return effects;
}

// Fails the outer reader and not the tag's body, so the loop in ReadTagList ends. The count runs
// over all timelines that share the budget.
bool AddControl(SwfBitReader& in, SwfBudget& budget, swf::Frame& frame, swf::Control control) {
    if (++budget.controlTags > swf::kMaxControlTags) {
        in.Fail("too many control tags");
        return false;
    }
    frame.controls.push_back(std::move(control));
    return true;
}

swf::Control PlaceControl(swf::Place place) {
    swf::Control control;
    control.kind = swf::Control::Kind::Place;
    control.place = std::move(place);
    return control;
}

swf::Control RemoveControl(swf::Remove remove) {
    swf::Control control;
    control.kind = swf::Control::Kind::Remove;
    control.remove = remove;
    return control;
}

// Has to name the same tags as the first switch of ReadTagList; one left out could be counted
// there in undrawnTags although it was handled.
bool IsTimelineTag(TagCode code) {
    switch (code) {
        case TagCode::ShowFrame:
        case TagCode::PlaceObject:
        case TagCode::PlaceObject2:
        case TagCode::PlaceObject3:
        case TagCode::RemoveObject:
        case TagCode::RemoveObject2:
        case TagCode::DoAction:
        case TagCode::DoInitAction:
        case TagCode::FrameLabel:
            return true;
        default:
            return false;
    }
}

// Stores a character only if its body was read without failure. emplace keeps an existing entry,
// so the first definition of an id stays. The id is copied out first because value is moved from
// in the same call.
template <typename T>
void Define(SwfBitReader& body, std::map<std::uint16_t, std::shared_ptr<const T>>& table, T value) {
    if (!body.Failed()) {
        const std::uint16_t id = value.id;
        table.emplace(id, std::make_shared<const T>(std::move(value)));
    }
}

// Gives a font read before the glyphs' names and style; a font not defined yet is left alone.
void ApplyFontInfo(SwfBitReader& body, int version, swf::Movie& movie) {
    const auto font = movie.fonts.find(PeekFontId(body));
    if (font == movie.fonts.end()) {
        return;
    }
    // Works on a copy, as the stored font is const and may be shared. If the read fails, the table
    // keeps the font as it was.
    swf::Font named = *font->second;
    ReadDefineFontInfo(body, version, named);
    if (!body.Failed()) {
        font->second = std::make_shared<const swf::Font>(std::move(named));
    }
}

}  // namespace

// Bounds, styles, index widths and records follow one another in the tag, and the returned shape
// is complete only if in has not failed. The two 4-bit widths tell how many bits a record uses for
// a fill or line index; with 3, a record can name styles 0 to 7.
swf::Shape ReadDefineShape(SwfBitReader& in, int shapeVersion, SwfBudget& budget) {
    const SwfShapeContext context{shapeVersion, &budget};
    swf::Shape shape;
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

// The id comes before the depth here, while in PlaceObject2 the depth is first. No flags are
// stored, so hasCharacter and hasMatrix are set by hand.
swf::Place ReadPlacedCharacter(SwfBitReader& in) {
    swf::Place place;
    place.hasCharacter = true;
    place.hasMatrix = true;
    place.characterId = in.U16();
    place.depth = in.U16();
    place.matrix = ReadMatrix(in);
    return place;
}

swf::Place ReadPlaceObject(SwfBitReader& in) {
    swf::Place place = ReadPlacedCharacter(in);
    // No flag announces the colour transform; it is there if bytes remain. ReadMatrix ends on a
    // whole byte, so its padding is not taken for one.
    if (!in.AtEnd()) {
        place.hasCxform = true;
        place.cxform = ReadCxform(in);
    }
    return place;
}

swf::Place ReadPlaceObject2(SwfBitReader& in) {
    swf::Place place;
    const std::uint8_t flags = in.U8();
    ReadPlaceFields(in, place, flags, false);
    return place;
}

swf::Place ReadPlaceObject3(SwfBitReader& in) {
    swf::Place place;
    const std::uint8_t flags = in.U8();
    const std::uint8_t flags2 = in.U8();
    const bool hasClassName = (flags2 & 0x08) != 0;
    ReadPlaceFields(in, place, flags, hasClassName);
    // 0x67 joins the five bits that ReadPlaceEffects handles: 0x01, 0x02, 0x04, 0x20 and 0x40.
    // Without any of them effects is left unset, so users have to test it for null, as ReadTagList
    // does.
    if ((flags2 & 0x67) != 0) {
        place.effects = std::make_shared<swf::PlaceEffects>(ReadPlaceEffects(in, flags2));
    }
    return place;
}

swf::Remove ReadRemoveObject(SwfBitReader& in) {
    swf::Remove remove;
    // Only the depth identifies what is removed; the id is read to get past it.
    in.U16();  // character id
    remove.depth = in.U16();
    return remove;
}

swf::Remove ReadRemoveObject2(SwfBitReader& in) {
    swf::Remove remove;
    remove.depth = in.U16();
    return remove;
}

swf::Sprite ReadDefineSprite(SwfBitReader& in, SwfBudget& budget) {
    swf::Sprite sprite;
    sprite.id = in.U16();
    in.U16();  // frame count; the ShowFrame tags decide
    // With a null movie, definitions inside the sprite are skipped, DefineSprite among them, so
    // this recursion goes one level deep. The sprite's frames still count against the shared
    // budget.
    ReadTagList(in, budget, nullptr, sprite.timeline);
    return sprite;
}

// The upper 10 bits hold the code, the lower 6 the length: 0x0243 is code 9 with 3 bytes. A length
// field with all six bits set means that a 32-bit length follows.
SwfTag ReadTag(SwfBitReader& in) {
    const std::uint16_t header = in.U16();
    std::size_t length = header & swf::kLongTagLength;
    if (length == swf::kLongTagLength) {
        length = in.U32();
    }
    return SwfTag{static_cast<TagCode>(header >> 6), in.Take(length)};
}

void ReadTagList(SwfBitReader& in, SwfBudget& budget, swf::Movie* movie, swf::Timeline& timeline) {
    swf::Frame frame;
    bool backgroundSet = false;  // the first SetBackgroundColor holds; later ones are ignored
    // Kept for the DefineBits tags that come later; before any JpegTables tag a null pointer is
    // passed to them.
    std::shared_ptr<const std::vector<std::uint8_t>> jpegTables;
    while (!in.Failed() && !in.AtEnd()) {
        SwfTag tag = ReadTag(in);
        if (in.Failed() || tag.code == TagCode::End) {
            break;
        }
        const TagCode code = tag.code;
        SwfBitReader& body = tag.body;
        switch (code) {
            case TagCode::ShowFrame:
                // The break leaves only the switch; the failure set on in then ends the loop.
                if (++budget.frames > swf::kMaxFrames) {
                    in.Fail("too many frames");
                    break;
                }
                timeline.frames.push_back(std::move(frame));
                // A moved-from frame has no defined content, so the next one starts from a new
                // object.
                frame = swf::Frame{};
                break;
            case TagCode::PlaceObject:
                AddControl(in, budget, frame, PlaceControl(ReadPlaceObject(body)));
                break;
            case TagCode::PlaceObject2:
                AddControl(in, budget, frame, PlaceControl(ReadPlaceObject2(body)));
                break;
            case TagCode::PlaceObject3: {
                swf::Place place = ReadPlaceObject3(body);
                // Adds this tag's filters to the running total before testing it, so many tags
                // with few filters each are limited too. On failure the place is not added.
                if (place.effects != nullptr &&
                    (budget.filters += place.effects->filters.size()) > swf::kMaxFilters) {
                    in.Fail("too many filters");
                    break;
                }
                AddControl(in, budget, frame, PlaceControl(std::move(place)));
                break;
            }
            case TagCode::RemoveObject:
                AddControl(in, budget, frame, RemoveControl(ReadRemoveObject(body)));
                break;
            case TagCode::RemoveObject2:
                AddControl(in, budget, frame, RemoveControl(ReadRemoveObject2(body)));
                break;
            case TagCode::DoAction:
                frame.actions.push_back(ReadDoAction(body, budget));
                break;
            case TagCode::DoInitAction:
                body.U16();  // the sprite it initialises; it runs once, where it stands
                frame.initActions.push_back(ReadDoAction(body, budget));
                break;
            case TagCode::FrameLabel:
                // The frame being collected is not in the list yet, so the current size is its
                // index: a label after four ShowFrame tags belongs to frame 4, counted from 0.
                timeline.labels.emplace(body.String(), timeline.frames.size());
                break;
            default:
                break;
        }
        if (movie != nullptr) {
            switch (code) {
                case TagCode::DefineShape:
                case TagCode::DefineShape2:
                case TagCode::DefineShape3:
                case TagCode::DefineShape4: {
                    const int version = code == TagCode::DefineShape    ? 1
                                        : code == TagCode::DefineShape2 ? 2
                                        : code == TagCode::DefineShape3 ? 3
                                                                        : 4;
                    auto shape =
                        std::make_shared<swf::Shape>(ReadDefineShape(body, version, budget));
                    if (!body.Failed()) {
                        movie->shapes.emplace(shape->id, std::move(shape));
                    }
                    break;
                }
                case TagCode::DefineSprite: {
                    auto sprite = std::make_shared<swf::Sprite>(ReadDefineSprite(body, budget));
                    if (!body.Failed()) {
                        movie->sprites.emplace(sprite->id, std::move(sprite));
                    }
                    break;
                }
                case TagCode::DefineButton:
                case TagCode::DefineButton2: {
                    auto button = std::make_shared<swf::Button>(
                        code == TagCode::DefineButton ? ReadDefineButton(body, budget)
                                                      : ReadDefineButton2(body, budget));
                    if (!body.Failed()) {
                        movie->buttons.emplace(button->id, std::move(button));
                    }
                    break;
                }
                case TagCode::ExportAssets: {
                    const std::uint16_t count = body.U16();
                    // Stops at the first failure, so a count larger than the body holds costs no
                    // more than the entries present.
                    for (std::uint16_t i = 0; i < count && !body.Failed(); ++i) {
                        const std::uint16_t id = body.U16();
                        std::string name = body.String();
                        if (!body.Failed()) {
                            movie->exports.emplace(std::move(name), id);
                        }
                    }
                    break;
                }
                case TagCode::DefineButtonCxform: {
                    const std::uint16_t id = body.U16();
                    const swf::Cxform cxform = ReadCxform(body);
                    const auto button = movie->buttons.find(id);
                    // The button has to be defined before this tag, otherwise the transform is
                    // dropped. A changed copy replaces the entry, so holders of the old pointer
                    // keep the old button.
                    if (button != movie->buttons.end() && !body.Failed()) {
                        button->second = std::make_shared<swf::Button>(
                            WithButtonCxform(*button->second, cxform));
                    }
                    break;
                }
                case TagCode::DefineMorphShape:
                case TagCode::DefineMorphShape2:
                    Define(body, movie->morphShapes,
                           ReadDefineMorphShape(body, code == TagCode::DefineMorphShape ? 1 : 2,
                                                budget));
                    break;
                case TagCode::JpegTables:
                    jpegTables = ReadJpegTables(body);
                    break;
                case TagCode::DefineBits:
                    Define(body, movie->bitmaps, ReadDefineBits(body, jpegTables));
                    break;
                case TagCode::DefineBitsJpeg2:
                case TagCode::DefineBitsJpeg3:
                case TagCode::DefineBitsJpeg4:
                    Define(body, movie->bitmaps,
                           ReadDefineBitsJpeg(body, code == TagCode::DefineBitsJpeg2   ? 2
                                                    : code == TagCode::DefineBitsJpeg3 ? 3
                                                                                       : 4));
                    break;
                case TagCode::DefineBitsLossless:
                case TagCode::DefineBitsLossless2:
                    Define(
                        body, movie->bitmaps,
                        ReadDefineBitsLossless(body, code == TagCode::DefineBitsLossless ? 1 : 2));
                    break;
                case TagCode::SetBackgroundColor:
                    if (!backgroundSet) {
                        movie->background = ReadRgb(body);
                        backgroundSet = true;
                    }
                    break;
                case TagCode::FileAttributes:
                    body.U32();
                    break;
                case TagCode::DefineFont:
                    Define(body, movie->fonts, ReadDefineFont(body, budget));
                    break;
                case TagCode::DefineFont2:
                case TagCode::DefineFont3:
                    Define(body, movie->fonts,
                           ReadDefineFont2(body, code == TagCode::DefineFont3 ? 3 : 2, budget));
                    break;
                case TagCode::DefineFontInfo:
                case TagCode::DefineFontInfo2:
                    ApplyFontInfo(body, code == TagCode::DefineFontInfo2 ? 2 : 1, *movie);
                    break;
                case TagCode::DefineText:
                case TagCode::DefineText2:
                    Define(body, movie->texts,
                           ReadDefineText(body, code == TagCode::DefineText2 ? 2 : 1, budget));
                    break;
                case TagCode::DefineEditText:
                    Define(body, movie->editTexts, ReadDefineEditText(body));
                    break;
                default:
                    // Counts by code the tags that neither switch handled and that
                    // SwfTagAffectsPicture picks out.
                    if (!IsTimelineTag(code) && SwfTagAffectsPicture(std::uint16_t(code))) {
                        ++movie->undrawnTags[std::uint16_t(code)];
                    }
                    break;
            }
        }
        // Carries the body's error to the outer reader with the tag's code attached. Inside a
        // sprite this happens at both levels, so a message can end in "in tag 26 in tag 39".
        if (body.Failed()) {
            in.Fail(
                SwfError{body.Error()->message + " in tag " + std::to_string(std::uint16_t(code)),
                         body.Error()->offset});
        }
    }
    // Without a ShowFrame the collected content becomes the single frame, so a timeline has at
    // least one. Otherwise, content after the last ShowFrame is dropped.
    if (timeline.frames.empty()) {
        timeline.frames.push_back(std::move(frame));
    }
}

}  // namespace stage
