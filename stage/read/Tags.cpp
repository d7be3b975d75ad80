/*
 * Turns a run of SWF tags into a timeline of frames and, for the root list, a movie's definitions
 * and settings. ReadTagList cuts off one tag at a time and hands it to TagList::Add, which reads
 * the body and gathers frame content in frame_ until ShowFrame moves it into the timeline. A
 * DefineSprite body goes back through ReadTagList with a null movie. The SwfBudget is shared by
 * these nested lists, so its limits hold for their sum. A failed tag body is passed up from list
 * to list and stops the outermost one.
 */
#include "stage/read/Tags.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "stage/read/ActionTags.h"
#include "stage/read/BitmapTags.h"
#include "stage/read/Buttons.h"
#include "stage/read/FilterRecords.h"
#include "stage/read/MorphTags.h"
#include "stage/read/SoundTags.h"
#include "stage/read/TagNames.h"
#include "stage/read/TextTags.h"
#include "swf/Limits.h"
#include "swf/Text.h"

namespace stage {

namespace {

using swf::TagCode;

// Fields shared by PlaceObject2 and PlaceObject3 after their flag bytes.
void ReadPlaceFields(SwfBitReader& in, swf::Place& place, std::uint8_t flags, bool hasClassName) {
    // The bits say which optional fields follow, in this fixed order; a field wrongly skipped or
    // read would shift the ones after it. Flags 0x26, for example, mean a character id, a matrix
    // and a name, with no move.
    place.move = (flags & 0x01) != 0;
    place.hasCharacter = (flags & 0x02) != 0;
    place.hasMatrix = (flags & 0x04) != 0;
    place.hasCxform = (flags & 0x08) != 0;
    place.hasRatio = (flags & 0x10) != 0;
    place.hasName = (flags & 0x20) != 0;
    place.hasClipDepth = (flags & 0x40) != 0;
    place.hasClipActions = (flags & 0x80) != 0;
    place.depth = in.U16();
    // The class name sits between the depth and the character id; it is read to get past it and is
    // not kept.
    if (hasClassName) {
        in.String();
    }
    if (place.hasCharacter) {
        place.characterId = in.U16();
    }
    if (place.hasMatrix) {
        place.matrix = ReadFixedMatrix(in);
    }
    if (place.hasCxform) {
        swf::EditEffects(place).cxform = ReadCxformWithAlpha(in);
    }
    if (place.hasRatio) {
        place.ratio = in.U16();
    }
    if (place.hasName) {
        swf::EditEffects(place).name = in.String();
    }
    // Reading stops after this field even when hasClipActions is set: in PlaceObject3 the effect
    // fields come before the clip actions, which WithClipActions reads last.
    if (place.hasClipDepth) {
        swf::EditEffects(place).clipDepth = in.U16();
    }
}

// What PlaceObject3 adds after the fields it shares with PlaceObject2.
void ReadPlaceEffects(SwfBitReader& in, std::uint8_t flags2, swf::PlaceEffects& effects) {
    effects.hasFilters = (flags2 & 0x01) != 0;
    effects.hasBlendMode = (flags2 & 0x02) != 0;
    effects.hasCacheAsBitmap = (flags2 & 0x04) != 0;
    if (effects.hasFilters) {
        effects.filters = ReadFilterList(in);
    }
    if (effects.hasBlendMode) {
        effects.blendMode = ReadBlendMode(in);
    }
    // AtEnd is tested before the read, since a read past the end would fail the tag body and with
    // it the whole list.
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
}

bool IsControlTag(TagCode code) {
    // These are the codes whose cases in TagList::Add end in AddControl. The answer just sizes a
    // reservation, so a code missing here would cost a regrowth and lose no control.
    return code == TagCode::PlaceObject || code == TagCode::PlaceObject2 ||
           code == TagCode::PlaceObject3 || code == TagCode::RemoveObject ||
           code == TagCode::RemoveObject2;
}

// The control tags from in to the end of the frame, counted from the tags' headers alone.
std::size_t ControlTagsAhead(SwfBitReader in) {
    // The reader is taken by value, so looking ahead does not move the caller's. A tag that runs
    // past the data ends the count, as it ends the list in ReadTagList.
    std::size_t count = 0;
    while (!in.AtEnd() && count < swf::kMaxControlTags) {
        const SwfTag tag = ReadTag(in);
        if (in.Failed() || tag.code == TagCode::End || tag.code == TagCode::ShowFrame) {
            break;
        }
        count += IsControlTag(tag.code) ? 1 : 0;
    }
    return count;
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

// Stores a definition under its id. The caller's read of the body is an argument, so it is
// finished before Failed() is asked here, and a half-read value is not stored. When an id is
// defined twice the first definition stays, because emplace does not overwrite.
template <typename T>
void Define(SwfBitReader& body, std::map<std::uint16_t, std::shared_ptr<const T>>& table, T value) {
    if (!body.Failed()) {
        // The id is copied out first because the other argument of emplace moves from value, and
        // the order in which arguments are evaluated is not fixed.
        const std::uint16_t id = value.id;
        table.emplace(id, std::make_shared<const T>(std::move(value)));
    }
}

// Gives a font read before the glyphs' names and style; a font not defined yet is left alone.
void ApplyFontInfo(SwfBitReader& body, int version, swf::Movie& movie) {
    // The id is peeked at, not consumed, because ReadDefineFontInfo reads the body from its start.
    const auto font = movie.fonts.find(PeekFontId(body));
    if (font == movie.fonts.end()) {
        return;
    }
    // The stored font is const and shared, so a copy is changed and swapped in. A body that fails
    // halfway leaves the old font in the table.
    swf::Font named = *font->second;
    ReadDefineFontInfo(body, version, named);
    if (!body.Failed()) {
        font->second = std::make_shared<const swf::Font>(std::move(named));
    }
}

// Gives a button defined before its colour transform; a button not defined yet is left alone.
void ApplyButtonCxform(SwfBitReader& body, swf::Movie& movie) {
    // The whole body is read before the lookup, so a body that is too short fails even when the
    // button is unknown.
    const std::uint16_t id = body.U16();
    const swf::Cxform cxform = ReadCxform(body);
    const auto button = movie.buttons.find(id);
    if (button != movie.buttons.end() && !body.Failed()) {
        button->second = std::make_shared<swf::Button>(WithButtonCxform(*button->second, cxform));
    }
}

// Puts what each tag of one tag list reads where it belongs: a frame's own tags in the
// timeline, definitions and settings in the movie (the root's list only).
class TagList {
public:
    // The references must outlive the list. `in` is the reader the tags are cut from: limits that
    // are exceeded fail it, which ends the loop in ReadTagList.
    TagList(SwfBitReader& in, SwfBudget& budget, swf::Movie* movie, swf::Timeline& timeline)
        : in_(in), budget_(budget), movie_(movie), timeline_(timeline) {}

    // Only a frame's own tags come here from a sprite's list, which has no movie.
    void Add(TagCode code, SwfBitReader& body) {
        // movie_ is used below without a null test, so the filter in ReadTagList has to hold for
        // sprites: a tag whose case touches movie_ must not be of the Timeline kind. Cases that
        // reach no movie_ work for both sorts of list.
        switch (code) {
            case TagCode::ShowFrame:
                return ShowFrame();
            case TagCode::PlaceObject:
                return AddControl(PlaceControl(ReadPlaceObject(body)));
            case TagCode::PlaceObject2:
                // WithClipActions takes the reader by reference, so it sees it where
                // ReadPlaceObject2 left it, at the start of the clip actions.
                return AddControl(PlaceControl(WithClipActions(ReadPlaceObject2(body), body)));
            case TagCode::PlaceObject3:
                return AddPlaceWithEffects(WithClipActions(ReadPlaceObject3(body), body));
            case TagCode::RemoveObject:
                return AddControl(RemoveControl(ReadRemoveObject(body)));
            case TagCode::RemoveObject2:
                return AddControl(RemoveControl(ReadRemoveObject2(body)));
            case TagCode::DoAction:
                return AddActions(ReadDoAction(body, budget_));
            case TagCode::DoInitAction:
                return AddInitActions(body);
            case TagCode::ExportAssets:
            case TagCode::SymbolClass:  // names characters as ExportAssets does, for StartSound2
                return ReadExports(body);
            case TagCode::FrameLabel:
                return AddLabel(body);
            case TagCode::StartSound:
                return AddSound(ReadStartSound(body));
            case TagCode::StartSound2:
                return AddSound(ReadStartSound2(body));
            case TagCode::SoundStreamHead:
            case TagCode::SoundStreamHead2:
                return SetStream(ReadSoundStreamHead(body));
            case TagCode::SoundStreamBlock:
                return AddStreamBlock(ReadSoundStreamBlock(body));
            case TagCode::DefineShape:
                return Define(body, movie_->shapes, ReadDefineShape(body, 1, budget_));
            case TagCode::DefineShape2:
                return Define(body, movie_->shapes, ReadDefineShape(body, 2, budget_));
            case TagCode::DefineShape3:
                return Define(body, movie_->shapes, ReadDefineShape(body, 3, budget_));
            case TagCode::DefineShape4:
                return Define(body, movie_->shapes, ReadDefineShape(body, 4, budget_));
            case TagCode::DefineSprite:
                return Define(body, movie_->sprites, ReadDefineSprite(body, budget_));
            case TagCode::DefineButton:
                return Define(body, movie_->buttons, ReadDefineButton(body, budget_));
            case TagCode::DefineButton2:
                return Define(body, movie_->buttons, ReadDefineButton2(body, budget_));
            case TagCode::DefineButtonCxform:
                return ApplyButtonCxform(body, *movie_);
            case TagCode::DefineMorphShape:
                return Define(body, movie_->morphShapes, ReadDefineMorphShape(body, 1, budget_));
            case TagCode::DefineMorphShape2:
                return Define(body, movie_->morphShapes, ReadDefineMorphShape(body, 2, budget_));
            case TagCode::JpegTables:
                return KeepJpegTables(ReadJpegTables(body));
            case TagCode::DefineBits:
                // DefineBits depends on tag order: jpegTables_ is null until a JpegTables tag has
                // been read earlier in this list.
                return Define(body, movie_->bitmaps, ReadDefineBits(body, jpegTables_));
            case TagCode::DefineBitsJpeg2:
                return Define(body, movie_->bitmaps, ReadDefineBitsJpeg(body, 2));
            case TagCode::DefineBitsJpeg3:
                return Define(body, movie_->bitmaps, ReadDefineBitsJpeg(body, 3));
            case TagCode::DefineBitsJpeg4:
                return Define(body, movie_->bitmaps, ReadDefineBitsJpeg(body, 4));
            case TagCode::DefineBitsLossless:
                return Define(body, movie_->bitmaps, ReadDefineBitsLossless(body, 1));
            case TagCode::DefineBitsLossless2:
                return Define(body, movie_->bitmaps, ReadDefineBitsLossless(body, 2));
            case TagCode::SetBackgroundColor:
                return SetBackground(body);
            case TagCode::FileAttributes:
                return ReadFileAttributes(body);
            case TagCode::ScriptLimits:
                // The script timeout that follows the recursion depth is left unread.
                movie_->maxRecursionDepth = body.U16();
                return;
            case TagCode::DefineFont:
                return Define(body, movie_->fonts, ReadDefineFont(body, budget_));
            case TagCode::DefineFont2:
                return Define(body, movie_->fonts, ReadDefineFont2(body, 2, budget_));
            case TagCode::DefineFont3:
                return Define(body, movie_->fonts, ReadDefineFont2(body, 3, budget_));
            case TagCode::DefineFontInfo:
                return ApplyFontInfo(body, 1, *movie_);
            case TagCode::DefineFontInfo2:
                return ApplyFontInfo(body, 2, *movie_);
            case TagCode::DefineText:
                return Define(body, movie_->texts, ReadDefineText(body, 1, budget_));
            case TagCode::DefineText2:
                return Define(body, movie_->texts, ReadDefineText(body, 2, budget_));
            case TagCode::DefineEditText:
                return Define(body, movie_->editTexts, ReadDefineEditText(body));
            case TagCode::DefineSound:
                return Define(body, movie_->sounds, ReadDefineSound(body));
            default:
                return CountUndrawn(code);
        }
    }

    // A list that shows no frame still has one.
    void Finish() {
        // Content gathered after the last ShowFrame is normally dropped; it becomes a frame if the
        // list has no other or if KeepPartialFrame asked for it. This moves frame_ away, so it has
        // to be the last call on the list.
        if (timeline_.frames.empty() || keepPartialFrame_) {
            timeline_.frames.push_back(std::move(frame_));
        }
    }

    // The data ended inside a frame: what it placed before the cut shows.
    void KeepPartialFrame() {
        // With nothing placed and no actions since the last ShowFrame, the cut adds no empty frame
        // at the end.
        keepPartialFrame_ = !frame_.controls.empty() || !frame_.actions.empty();
    }

private:
    void ShowFrame() {
        // The count is raised before the test, so exactly kMaxFrames frames pass and the next one
        // fails. Sprites draw on the same count as the root.
        if (++budget_.frames > swf::kMaxFrames) {
            return in_.Fail("too many frames");
        }
        if (!SpendTimelineBytes(sizeof(swf::Frame))) {
            return;
        }
        timeline_.frames.push_back(std::move(frame_));
        // A moved-from frame has no state to rely on, so the next one starts from a fresh value.
        frame_ = swf::Frame{};
    }

    void AddControl(swf::Control control) {
        if (++budget_.controlTags > swf::kMaxControlTags) {
            return in_.Fail("too many control tags");
        }
        // The bytes are paid for before anything is reserved or stored, so a refused control takes
        // no memory in the frame.
        if (!SpendTimelineBytes(sizeof(swf::Control))) {
            return;
        }
        // Sized once, within what the budget has left: a list grown by doubling would for a
        // moment hold half as much again.
        if (frame_.controls.empty()) {
            // `left` is how many more controls the budget could still pay for. The subtraction
            // relies on the spend above having succeeded, which keeps timelineBytes within the
            // maximum. in_ already stands past the current tag, hence the 1 added below: with
            // three controls in a frame, the first finds two ahead and reserves three.
            const std::size_t left =
                (budget_.maxTimelineBytes - budget_.timelineBytes) / sizeof(swf::Control);
            frame_.controls.reserve(1 + std::min(ControlTagsAhead(in_), left));
        }
        frame_.controls.push_back(std::move(control));
    }

    bool SpendTimelineBytes(std::size_t bytes) {
        return Spend(in_, budget_.timelineBytes, bytes, budget_.maxTimelineBytes,
                     "frames and control tags for the movie's size");
    }

    void AddPlaceWithEffects(swf::Place place) {
        // The null test must come first, and the addition inside the condition is the point where
        // filters are charged. The total runs over the whole movie, not over one place.
        if (place.effects != nullptr &&
            (budget_.filters += place.effects->filters.size()) > swf::kMaxFilters) {
            return in_.Fail("too many filters");
        }
        AddControl(PlaceControl(std::move(place)));
    }

    // The CLIPACTIONS that end a PlaceObject2/3 whose flags say so. A record that runs past
    // the tag ends the list; the records before it stay.
    swf::Place WithClipActions(swf::Place place, const SwfBitReader& tagBody) {
        // A body that has already failed is left to ReadTagList to report.
        if (!place.hasClipActions || tagBody.Failed()) {
            return place;
        }
        SwfBitReader body = tagBody;  // a damaged list drops its handlers, not the movie
        const bool wide = budget_.swfVersion >= 6;
        auto flags = [&] { return wide ? body.U32() : std::uint32_t(body.U16()); };
        body.U16();  // reserved
        flags();     // all events
        std::vector<swf::ClipAction> actions;
        // Spend stands last so that nothing is charged once the data has run out. It works on in_,
        // so while a damaged record just ends this list, too many actions fail the movie. The
        // closing zero record costs one as well.
        while (!body.Failed() && !body.AtEnd() &&
               Spend(in_, budget_.actions, 1, swf::kMaxActions, "actions")) {
            const std::uint32_t events = flags();
            // Zero event flags mark the end of the list.
            if (events == 0 || body.Failed()) {
                break;
            }
            const std::uint32_t size = body.U32();
            // The record gets its own bounded reader, so the next one starts after `size` bytes
            // however much of this one is used. A size beyond the tag fails body and the record is
            // dropped.
            SwfBitReader record = body.Take(size);
            if (body.Failed()) {
                break;
            }
            swf::ClipAction action;
            action.events = events;
            // The key byte is counted in the record's size and must be skipped, or it would be
            // taken for the first action: a size of 10 leaves 9 action bytes. With 16-bit flags
            // this bit cannot be set.
            if ((events & 0x20000) != 0) {
                record.U8();  // the key of a keyPress handler
            }
            action.code = std::make_shared<const std::vector<std::uint8_t>>(record.Rest());
            actions.push_back(std::move(action));
        }
        if (!actions.empty()) {
            swf::EditEffects(place).clipActions = std::move(actions);
        }
        return place;
    }

    void AddActions(swf::ActionBlock actions) { frame_.actions.push_back(std::move(actions)); }

    // Sound starts count as control tags, so that no file starts sounds without bound.
    void AddSound(swf::SoundStart start) {
        // Shares its counter with AddControl, so 10 placements and 5 sound starts count as 15.
        if (++budget_.controlTags > swf::kMaxControlTags) {
            return in_.Fail("too many control tags");
        }
        frame_.sounds.push_back(std::move(start));
    }

    // The first stream head of a timeline holds.
    void SetStream(swf::StreamHead head) {
        if (timeline_.stream == nullptr) {
            timeline_.stream = std::make_shared<const swf::StreamHead>(head);
        }
    }

    // A frame holds one stream block; a second one before ShowFrame replaces the first.
    void AddStreamBlock(swf::StreamBlock block) { frame_.streamBlock = std::move(block); }

    // The sprite it names is set up by it; it runs once, where it stands.
    void AddInitActions(SwfBitReader& body) {
        // The sprite id is passed over so that ReadDoAction starts at the action bytes.
        body.U16();
        frame_.initActions.push_back(ReadDoAction(body, budget_));
    }

    void ReadExports(SwfBitReader& body) {
        const std::uint16_t count = body.U16();
        // The loop also stops on failure, so a large count in a short body does not run on. The
        // first id given to a name stays.
        for (std::uint16_t i = 0; i < count && !body.Failed(); ++i) {
            const std::uint16_t id = body.U16();
            std::string name = body.String();
            if (!body.Failed()) {
                movie_->exports.emplace(std::move(name), id);
            }
        }
    }

    // A label without its end is passed over, as Flash does.
    void AddLabel(const SwfBitReader& body) {
        // Reading from a copy keeps the failure of an unended string away from the tag body, where
        // it would fail the movie.
        SwfBitReader text = body;
        std::string label = text.String();
        if (!text.Failed()) {
            // frames.size() is the zero-based index of the frame still being gathered: after two
            // ShowFrame tags a label gets 2, the third frame. The first use of a label wins.
            timeline_.labels.emplace(std::move(label), timeline_.frames.size());
        }
    }

    void KeepJpegTables(std::shared_ptr<const std::vector<std::uint8_t>> tables) {
        // A later JpegTables tag replaces the tables for the DefineBits tags after it.
        jpegTables_ = std::move(tables);
    }

    // Its flags change nothing drawn; a body too short to hold them fails the movie.
    static void ReadFileAttributes(SwfBitReader& body) { body.U32(); }

    // The first SetBackgroundColor holds; later ones are not read.
    void SetBackground(SwfBitReader& body) {
        // Since later tags are not read, one with a short body does not fail the list.
        if (!backgroundSet_) {
            movie_->background = ReadRgb(body);
            backgroundSet_ = true;
        }
    }

    void CountUndrawn(TagCode code) {
        // Codes that FindTag does not know are counted too, because SwfTagAffectsPicture answers
        // true for them.
        if (SwfTagAffectsPicture(std::uint16_t(code))) {
            ++movie_->undrawnTags[std::uint16_t(code)];
        }
    }

    SwfBitReader& in_;
    SwfBudget& budget_;
    swf::Movie* movie_;
    swf::Timeline& timeline_;
    // The frame being gathered; it is not in the timeline until ShowFrame or Finish moves it
    // there.
    swf::Frame frame_;
    bool backgroundSet_ = false;
    bool keepPartialFrame_ = false;
    std::shared_ptr<const std::vector<std::uint8_t>> jpegTables_;
};

}  // namespace

swf::Shape ReadDefineShape(SwfBitReader& in, int shapeVersion, SwfBudget& budget) {
    const SwfShapeContext context{shapeVersion, &budget};
    swf::Shape shape;
    shape.id = in.U16();
    shape.bounds = ReadRect(in);
    // Version 4 puts a second rectangle and a flag byte before the styles. Both must be consumed
    // or the fill styles would be read from the wrong place.
    if (shapeVersion >= 4) {
        ReadRect(in);  // edge bounds
        const std::uint8_t flags = in.U8();
        shape.nonZeroWinding = (flags & 0x04) != 0;
    }
    shape.styles.fills = ReadFillStyleArray(in, context);
    shape.styles.lines = ReadLineStyleArray(in, context);
    // Two 4-bit widths, 0 to 15, that say how many bits a fill or line style index takes in the
    // records that follow.
    const int fillBits = static_cast<int>(in.Ub(4));
    const int lineBits = static_cast<int>(in.Ub(4));
    ReadShapeRecords(in, context, shape, fillBits, lineBits);
    return shape;
}

swf::Place ReadPlacedCharacter(SwfBitReader& in) {
    // These records carry no flag byte, so the flags are set by hand to make the result look like
    // one from PlaceObject2.
    swf::Place place;
    place.hasCharacter = true;
    place.hasMatrix = true;
    place.characterId = in.U16();
    place.depth = in.U16();
    place.matrix = ReadFixedMatrix(in);
    return place;
}

swf::Place ReadPlaceObject(SwfBitReader& in) {
    swf::Place place = ReadPlacedCharacter(in);
    // PlaceObject has no flag for its colour transform; bytes left after the matrix mean that
    // there is one.
    if (!in.AtEnd()) {
        place.hasCxform = true;
        swf::EditEffects(place).cxform = ReadCxform(in);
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
    // Both flag bytes come before the depth, so flags2 must be read before the shared fields
    // although most of its bits concern what follows them.
    const std::uint8_t flags = in.U8();
    const std::uint8_t flags2 = in.U8();
    const bool hasClassName = (flags2 & 0x08) != 0;
    ReadPlaceFields(in, place, flags, hasClassName);
    // 0x67 is the sum of the bits ReadPlaceEffects tests (0x01, 0x02, 0x04, 0x20 and 0x40). A
    // place with none of them set does not ask EditEffects for effects here. A new effect bit has
    // to be added to the mask too.
    if ((flags2 & 0x67) != 0) {
        ReadPlaceEffects(in, flags2, swf::EditEffects(place));
    }
    return place;
}

swf::Remove ReadRemoveObject(SwfBitReader& in) {
    swf::Remove remove;
    // The id is read to reach the depth, which alone says what to remove.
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
    // The null movie makes the list pass over tags that are not timeline tags. Failures land in
    // `in`, the sprite's tag body, where the enclosing list finds them.
    ReadTagList(in, budget, nullptr, sprite.timeline);
    return sprite;
}

SwfTag ReadTag(SwfBitReader& in) {
    // The upper 10 bits hold the code and the lower 6 the length. 0x0243, for example, is code 9
    // with a body of 3 bytes.
    const std::uint16_t header = in.U16();
    std::size_t length = header & swf::kLongTagLength;
    // A length field with all its bits set means that the real length follows as 32 bits.
    if (length == swf::kLongTagLength) {
        length = in.U32();
    }
    return SwfTag{static_cast<TagCode>(header >> 6), in.Take(length)};
}

void ReadTagList(SwfBitReader& in, SwfBudget& budget, swf::Movie* movie, swf::Timeline& timeline) {
    TagList list(in, budget, movie, timeline);
    while (!in.Failed() && !in.AtEnd()) {
        // A tag that runs past the end of the data ends the list; what came before plays.
        SwfBitReader probe = in;
        // The probe is a copy, so a cut-off tag fails the copy while `in` stays unfailed and the
        // movie still counts as read.
        ReadTag(probe);
        if (probe.Failed()) {
            list.KeepPartialFrame();
            break;
        }
        SwfTag tag = ReadTag(in);
        if (in.Failed() || tag.code == TagCode::End) {
            break;
        }
        const std::uint16_t code = std::uint16_t(tag.code);
        // Other tags in a sprite's list are skipped by their length, without their bodies being
        // looked at.
        if (movie != nullptr || IsTimelineTag(code)) {
            list.Add(tag.code, tag.body);
        }
        // The body has its own reader, so its error must be carried over to stop this list. Nested
        // lists each add their code: a bad PlaceObject2 in a sprite ends in "in tag 26 in tag 39".
        if (tag.body.Failed()) {
            in.Fail(SwfError{tag.body.Error()->message + " in tag " + std::to_string(code),
                             tag.body.Error()->offset});
        }
    }
    list.Finish();
}

}  // namespace stage
