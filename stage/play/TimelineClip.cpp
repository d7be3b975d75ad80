// The display-object side of a timeline, as the scripts reach it (script::Clip).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "stage/play/ScriptStage.h"
#include "stage/play/TextFieldText.h"
#include "stage/play/Timeline.h"
#include "swf/Limits.h"
#include "swf/Text.h"
#include "swf/Units.h"

namespace stage {

namespace {

// Scripts number depths from -16384; the timeline's own depths start at 0 below that.
constexpr int kDepthOffset = 16384;
constexpr double kPi = 3.14159265358979323846;

// Holds one frame rather than none, so a clip made from it counts one frame and index 0 can be
// read. The static keeps the returned reference valid for all clips that scripts make.
const swf::Timeline& EmptyTimeline() {
    static const swf::Timeline empty{std::vector<swf::Frame>(1), {}, {}};
    return empty;
}

bool SameName(std::string_view a, std::string_view b, bool caseSensitive) {
    if (caseSensitive) {
        return a == b;
    }
    return script::FoldName(a) == script::FoldName(b);
}

// A text field stands where its box's corner is, and scripts size its box rather than scale
// it; false for the properties that are no such place or size.
bool SetTextFieldPlace(script::TextFieldState& text, swf::Matrix& m, script::ClipProperty property,
                       double value) {
    using P = script::ClipProperty;
    script::ClipRect& box = text.box;
    switch (property) {
        case P::X:
            // Get adds the box's own corner to the matrix position, so it is taken off here first.
            // With box.xMin at -2, setting X to 10 stores 12 pixels, or 240 twips, and reads back
            // as 10.
            m.tx = std::round((value - box.xMin) * swf::kTwipsPerPixel);
            return true;
        case P::Y:
            m.ty = std::round((value - box.yMin) * swf::kTwipsPerPixel);
            return true;
        case P::Width: {
            // The length of the matrix's x axis is the stretch the box already gets. At scale 2, a
            // width of 100 makes the box 50 wide. A negative size counts as 0, and a scale of 0
            // gives an empty box instead of a division by zero.
            const double scale = std::hypot(m.a, m.b);
            box.xMax = box.xMin + (scale > 0 ? std::max(value, 0.0) / scale : 0);
            return true;
        }
        case P::Height: {
            const double scale = std::hypot(m.c, m.d);
            box.yMax = box.yMin + (scale > 0 ? std::max(value, 0.0) / scale : 0);
            return true;
        }
        default:
            return false;
    }
}

// The result applies inner first and outer after it, so the order of the arguments matters. With
// an outer that doubles and moves by 100, an inner tx of 10 becomes 2 * 10 + 100 = 120.
swf::Matrix Multiply(const swf::Matrix& outer, const swf::Matrix& inner) {
    return {outer.a * inner.a + outer.c * inner.b,
            outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,
            outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.tx + outer.c * inner.ty + outer.tx,
            outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

// The first point replaces the rectangle instead of widening it; otherwise the zeros of a fresh
// ClipRect would pull the origin into every box.
void Include(script::ClipRect& r, bool& any, double x, double y) {
    if (!any) {
        r = {x, y, x, y};
        any = true;
        return;
    }
    r.xMin = std::min(r.xMin, x);
    r.yMin = std::min(r.yMin, y);
    r.xMax = std::max(r.xMax, x);
    r.yMax = std::max(r.yMax, y);
}

}  // namespace

// Stores the handlers before any event is raised. Initialize and construct go out together in one
// call, and load follows in a second one.
void TimelineInstance::SetClipActions(std::shared_ptr<const std::vector<swf::ClipAction>> actions) {
    clipActions_ = std::move(actions);
    if (scripts_ != nullptr) {
        scripts_->ClipEvent(this, kClipEventInitialize | kClipEventConstruct);
        scripts_->ClipEvent(this, kClipEventLoad);
    }
}

// Looks the exports up backwards, from character id to name, by walking them all. Where several
// names export the same id, the first one met is returned. A clip without an owner gives an empty
// string.
std::string TimelineInstance::ExportName() {
    if (owner_ != nullptr) {
        for (const auto& [name, id] : movie_.exports) {
            if (id == owner_->characterId) {
                return name;
            }
        }
    }
    return "";
}

// The pointers are borrowed: each sprite still belongs to its entry in objects_ and is gone once
// that entry is removed or given another sprite. Objects without a sprite, such as plain shapes,
// are left out.
std::vector<script::Clip*> TimelineInstance::Children() {
    std::vector<script::Clip*> out;
    for (auto& [depth, object] : objects_) {
        if (object.sprite) {
            out.push_back(object.sprite.get());
        }
    }
    return out;
}

script::Clip* TimelineInstance::ChildNamed(std::string_view name, bool caseSensitive) {
    for (auto& [depth, object] : objects_) {
        // Unnamed objects are passed over, so asking for an empty name finds nothing instead of
        // the first clip without a name.
        if (object.sprite && !object.name.empty() && SameName(object.name, name, caseSensitive)) {
            return object.sprite.get();
        }
    }
    return nullptr;
}

const std::string& TimelineInstance::Name() {
    // The function returns a reference, so the empty name of an ownerless clip needs storage that
    // outlives the call.
    static const std::string none;
    return owner_ != nullptr ? owner_->name : none;
}

void TimelineInstance::SetName(const std::string& name) {
    if (owner_ != nullptr) {
        owner_->name = name;
    }
}

// A clip does not store its depth: it finds the parent's entry whose address is owner_. That is
// why owner_ must be put right whenever entries move (see Rebind). Timeline depth 1 is reported as
// -16383, and timeline depth 16384 as 0. A clip without a parent answers from its level.
int TimelineInstance::Depth() {
    if (parent_ != nullptr) {
        for (auto& [depth, object] : parent_->objects_) {
            if (&object == owner_) {
                return int(depth) - kDepthOffset;
            }
        }
    }
    return level_ - kDepthOffset;
}

// A stored pose wins because the matrix cannot give back all that was set. Lengths from hypot are
// never negative, so an xScale of -100 would read back as 100 with half a turn added, and a scale
// of 0 would lose the rotation.
DisplayObject::Pose TimelineInstance::Pose() const {
    if (Placement().pose) {
        return *Placement().pose;
    }
    const swf::Matrix& m = Placement().matrix;
    return {std::hypot(m.a, m.b) * 100, std::hypot(m.c, m.d) * 100,
            std::atan2(m.b, m.a) * 180 / kPi};
}

double TimelineInstance::Get(script::ClipProperty property) {
    using P = script::ClipProperty;
    const swf::Matrix& m = Placement().matrix;
    const double textX = text_ ? text_->box.xMin : 0;
    const double textY = text_ ? text_->box.yMin : 0;
    switch (property) {
        case P::X:
            return m.tx / swf::kTwipsPerPixel + textX;
        case P::Y:
            return m.ty / swf::kTwipsPerPixel + textY;
        case P::XScale:
            return Pose().xScale;
        case P::YScale:
            return Pose().yScale;
        case P::Rotation:
            return Pose().rotation;
        case P::Alpha:
            // An aMul of 256 is full strength, so 128 reads as 50.
            return Placement().cxform.aMul * 100.0 / 256;
        case P::Visible:
            return Placement().visible ? 1 : 0;
        case P::CurrentFrame:
            return double(frameIndex_ + 1);
        case P::TotalFrames:
        case P::FramesLoaded:
            return double(timeline_.frames.size());
        case P::Width:
            return OuterSize().first;
        case P::Height:
            return OuterSize().second;
        case P::HighQuality:
            return 1;
        case P::FocusRect:
            return 1;
        case P::SoundBufTime:
            return 5;
        default:
            return 0;
    }
}

std::pair<double, double> TimelineInstance::OuterSize() {
    // Flash measures between sides it puts on whole twips.
    const script::ClipRect r = Bounds(parent_ != nullptr ? parent_ : this);
    const auto length = [](double from, double to) {
        // Each side is rounded before subtracting, so the result can differ from rounding the
        // length. Sides at 0.02 and 10.04 pixels become 0 and 201 twips, which gives 10.05.
        return (std::round(to * swf::kTwipsPerPixel) - std::round(from * swf::kTwipsPerPixel)) /
               swf::kTwipsPerPixel;
    };
    return {length(r.xMin, r.xMax), length(r.yMin, r.yMax)};
}

// Position, alpha and visibility are written straight to the placement. Scale, rotation and size
// first become a new pose, from which the last block rebuilds the matrix axes.
void TimelineInstance::Set(script::ClipProperty property, double value) {
    using P = script::ClipProperty;
    // NaN and infinities are dropped before anything is touched; they would otherwise stay in the
    // matrix and spread to each bound computed from it.
    if (!std::isfinite(value)) {
        return;
    }
    DisplayObject& place = Placement();
    swf::Matrix& m = place.matrix;
    // For a text field this settles X, Y, Width and Height. Its other properties come back as
    // false and take the same path as those of a clip.
    if (text_ && SetTextFieldPlace(*text_, m, property, value)) {
        place.scriptTransformed = true;
        return;
    }
    // Read before the matrix changes, because the skew below needs the signs of the scales that
    // produced the present matrix.
    const DisplayObject::Pose old = Pose();
    DisplayObject::Pose pose = old;
    const double oldRotation = old.rotation * kPi / 180;
    switch (property) {
        case P::X:
            m.tx = std::round(value * swf::kTwipsPerPixel);
            break;
        case P::Y:
            m.ty = std::round(value * swf::kTwipsPerPixel);
            break;
        case P::XScale:
            pose.xScale = value;
            break;
        case P::YScale:
            pose.yScale = value;
            break;
        case P::Rotation: {
            // fmod keeps the sign of the value, so both sides need folding into -180 to 180: 270
            // becomes -90, -190 becomes 170, and 540 becomes 180.
            double degrees = std::fmod(value, 360);
            if (degrees > 180) {
                degrees -= 360;
            } else if (degrees < -180) {
                degrees += 360;
            }
            pose.rotation = degrees;
            break;
        }
        case P::Alpha:
            // The clamp keeps the product within the range of a 32-bit integer. The cast drops the
            // fraction, so 50 is stored as 128, while 33 is stored as 84 and reads back as
            // 32.8125.
            place.cxform.aMul = std::int32_t(std::clamp(value, -32768.0, 32767.0) * 256 / 100);
            break;
        case P::Visible:
            place.visible = value != 0;
            // Leaves at once, so a change of visibility does not set scriptTransformed.
            return;
        case P::Width:
        case P::Height: {
            // Flash sizes a clip as if it were scaled after it is turned: the own box turned
            // gives the lengths each scale stretches. A clip with nothing in it is scaled to
            // nothing.
            const script::ClipRect own = Bounds(this);
            const double w = own.xMax - own.xMin;
            const double h = own.yMax - own.yMin;
            const double cos = std::abs(std::cos(oldRotation));
            const double sin = std::abs(std::sin(oldRotation));
            // For a box of 100 by 50 turned by 90 degrees, across is 50 and down is 100. Asking
            // for a width of 200 then gives an xScale of 200 / 50 * 100 = 400.
            const double across = cos * w + sin * h;
            const double down = sin * w + cos * h;
            // Both scales are solved again even though one side was asked for. The other side aims
            // at its present outer size, so on a turned clip its scale can change too.
            const auto [width, height] = OuterSize();
            const double wantWidth = property == P::Width ? value : width;
            const double wantHeight = property == P::Height ? value : height;
            pose.xScale = across > 0 ? wantWidth / across * 100 : 0;
            pose.yScale = down > 0 ? wantHeight / down * 100 : 0;
            break;
        }
        default:
            return;
    }
    // X, Y and alpha leave the axes alone. Rebuilding them here would also store a pose that
    // nobody asked for.
    if (property != P::X && property != P::Y && property != P::Alpha) {
        // The angle between the axes stays, as the timeline or a script left it.
        const double xSign = old.xScale < 0 ? -1 : 1;
        const double ySign = old.yScale < 0 ? -1 : 1;
        // How far the y axis is turned beyond a right angle from the x axis. The signs undo
        // mirroring first: with xScale at -100 the x axis points to -1, and without xSign that
        // would count as half a turn of skew. An axis of length 0 has no direction, so skew is
        // then 0.
        const double skew =
            (m.a == 0 && m.b == 0) || (m.c == 0 && m.d == 0)
                ? 0
                : std::atan2(-m.c * ySign, m.d * ySign) - std::atan2(m.b * xSign, m.a * xSign);
        const double rotation = pose.rotation * kPi / 180;
        const double sx = pose.xScale / 100;
        const double sy = pose.yScale / 100;
        // The x axis gets length sx at the rotation, and the y axis length sy at the rotation plus
        // the skew. With xScale 200, yScale 100, 90 degrees and no skew, a, b, c and d come to
        // about 0, 2, -1 and 0.
        m.a = sx * std::cos(rotation);
        m.b = sx * std::sin(rotation);
        m.c = -sy * std::sin(rotation + skew);
        m.d = sy * std::cos(rotation + skew);
        // Keeps the values as asked, so the next Get or Set sees negative scales, and the rotation
        // of a clip scaled to 0.
        place.pose = pose;
    }
    place.scriptTransformed = true;
}

// The play state changes even when the frame does not. Going to the current frame or past the last
// one does nothing more, so that frame's actions are not queued again.
void TimelineInstance::GotoFrame(std::size_t frame, bool play) {
    playing_ = play;
    if (frame == frameIndex_ || frame >= timeline_.frames.size()) {
        return;
    }
    // Going back takes a path of its own through RewindTo, while GoTo moves forward from the
    // present frame.
    if (frame < frameIndex_) {
        RewindTo(frame);
    } else {
        std::size_t passed = 0;
        GoTo(frame, passed);
    }
    if (scripts_ != nullptr) {
        // Reads frameIndex_ after the move, so what is queued belongs to the frame the clip now
        // stands on.
        scripts_->Queue(this, timeline_.frames[frameIndex_]);
    }
}

// Labels match without regard to case, whatever the script's version. The frame argument is left
// untouched when no label fits.
bool TimelineInstance::FindLabel(std::string_view label, std::size_t& frame) {
    for (const auto& [name, index] : timeline_.labels) {
        if (SameName(name, label, false)) {
            frame = index;
            return true;
        }
    }
    return false;
}

bool TimelineInstance::GotoLabel(std::string_view label, bool play) {
    std::size_t frame = 0;
    // An unknown label returns before GotoFrame is reached, so the clip goes on playing or
    // standing as it was.
    if (!FindLabel(label, frame)) {
        return false;
    }
    GotoFrame(frame, play);
    return true;
}

// Each Code spans its block's whole byte range, from 0 to its size. Blocks without bytes are
// skipped, and a frame out of range gives an empty list.
std::vector<script::Code> TimelineInstance::FrameActions(std::size_t frame) {
    std::vector<script::Code> out;
    if (frame < timeline_.frames.size()) {
        for (const swf::ActionBlock& block : timeline_.frames[frame].actions) {
            if (block.bytes != nullptr) {
                out.push_back(script::Code{block.bytes, 0, block.bytes->size()});
            }
        }
    }
    return out;
}

// Points each sprite back at the entry that now holds it. Depth, name and placement are reached
// through owner_, so this must follow any move or swap of entries. Direct children are enough: the
// sprites themselves stay where they are in memory, and so do the entries inside them.
void TimelineInstance::Rebind() {
    for (auto& [depth, object] : objects_) {
        if (object.sprite) {
            object.sprite->owner_ = &object;
        }
    }
}

// Puts a new clip at a script depth and replaces whatever stood there. Returns null when the depth
// is outside -16384 to 49151, the nesting limit is reached, or a new entry would pass the object
// limit.
TimelineInstance* TimelineInstance::PlaceScripted(const swf::Timeline& timeline,
                                                  std::uint16_t characterId,
                                                  const std::string& name, int depth) {
    const int timelineDepth = depth + kDepthOffset;
    if (timelineDepth < 0 || timelineDepth > 0xFFFF || nesting_ >= swf::kMaxSpriteNesting) {
        return nullptr;
    }
    const auto key = std::uint16_t(timelineDepth);
    auto existing = objects_.find(key);
    // An occupied depth was counted when it was filled, so the budget grows just for a new entry.
    if (existing == objects_.end()) {
        if (budget_.liveObjects >= swf::kMaxDisplayObjects) {
            return nullptr;
        }
        ++budget_.liveObjects;
    }
    DisplayObject& object = objects_[key];
    // Clears the earlier object's matrix, colors, effects and sprite, so the new clip starts from
    // defaults.
    object = DisplayObject{};
    object.characterId = characterId;
    object.name = name;
    object.sprite = std::make_unique<TimelineInstance>(movie_, timeline, budget_, nesting_ + 1,
                                                       scripts_, this, &object);
    return object.sprite.get();
}

// Places the copy beside this clip, in the same parent, so a clip without a parent or owner cannot
// be duplicated.
script::Clip* TimelineInstance::Duplicate(const std::string& name, int depth) {
    if (parent_ == nullptr || owner_ == nullptr) {
        return nullptr;
    }
    // PlaceScripted writes a fresh entry with default placement, so the look of this clip is
    // gathered by value first and put onto the copy at the end.
    const swf::Matrix matrix = owner_->matrix;
    const swf::Cxform cxform = owner_->cxform;
    const std::uint16_t clipDepth = owner_->clipDepth;
    const LayerEffects effects = owner_->effects;
    const bool visible = owner_->visible;
    const std::optional<DisplayObject::Pose> pose = owner_->pose;
    TimelineInstance* made = parent_->PlaceScripted(timeline_, owner_->characterId, name, depth);
    if (made != nullptr && text_) {
        // A text field's copy starts from its tag as the field did; what scripts changed in
        // the field stays with it. A field a script made keeps its box.
        const auto field = movie_.editTexts.find(owner_->characterId);
        const bool fromTag = field != movie_.editTexts.end();
        const script::ClipRect box = text_->box;
        made = MakeTextField(*made->owner_, fromTag ? field->second.get() : nullptr);
        if (!fromTag) {
            made->text_->box = box;
        }
    }
    if (made != nullptr) {
        DisplayObject& object = *made->owner_;
        object.matrix = matrix;
        object.cxform = cxform;
        object.clipDepth = clipDepth;
        object.effects = effects;
        object.visible = visible;
        object.pose = pose;
        if (drawing_) {
            // The copy gets a Drawing of its own, so the two clips do not share one object.
            made->drawing_ = std::make_unique<script::Drawing>(*drawing_);
        }
    }
    return made;
}

script::Clip* TimelineInstance::Attach(std::string_view exportName, const std::string& name,
                                       int depth) {
    for (const auto& [exported, id] : movie_.exports) {
        if (SameName(exported, exportName, false)) {
            const auto sprite = movie_.sprites.find(id);
            // The first export with a matching name decides. If its id is no sprite, for instance
            // a sound or a font, the search ends with null.
            if (sprite == movie_.sprites.end()) {
                return nullptr;
            }
            return PlaceScripted(sprite->second->timeline, id, name, depth);
        }
    }
    return nullptr;
}

// Character id 0 marks a clip that comes from no tag; ShowsScriptText relies on this for text
// fields.
script::Clip* TimelineInstance::CreateEmpty(const std::string& name, int depth) {
    return PlaceScripted(EmptyTimeline(), 0, name, depth);
}

script::Clip* TimelineInstance::CreateText(const std::string& name, int depth,
                                           const script::ClipRect& box) {
    // Going through PlaceScripted applies the depth, nesting and budget checks. The plain clip it
    // makes is then replaced by MakeTextField, so the pointer has to be taken anew.
    TimelineInstance* made = PlaceScripted(EmptyTimeline(), 0, name, depth);
    if (made == nullptr) {
        return nullptr;
    }
    made = MakeTextField(*made->owner_, nullptr);
    // The corner goes into the matrix and the box itself starts at 0. A box from (10, 20) to (110,
    // 40) gives a tx of 200 twips, a ty of 400 and a box of 100 by 20.
    made->owner_->matrix.tx = std::round(box.xMin * swf::kTwipsPerPixel);
    made->owner_->matrix.ty = std::round(box.yMin * swf::kTwipsPerPixel);
    made->text_->box = {0, 0, box.xMax - box.xMin, box.yMax - box.yMin};
    return made;
}

script::Clip* TimelineInstance::AttachBitmap(std::shared_ptr<const script::BitmapPixels> pixels,
                                             int depth, bool smoothing) {
    // One counter for the whole program, so each attached bitmap gets a number of its own,
    // starting at 1, even when two of them share the same pixels.
    static std::atomic<std::uint64_t> stamps{0};
    TimelineInstance* made = PlaceScripted(EmptyTimeline(), 0, "", depth);
    if (made != nullptr) {
        made->bitmap_ = std::make_unique<AttachedBitmap>(
            AttachedBitmap{std::move(pixels), smoothing, ++stamps});
    }
    return made;
}

// Replaces the sprite of an entry that is already placed, which destroys the earlier one: pointers
// to it must not be used afterwards. A null field means there is no tag, and the text state keeps
// its defaults.
TimelineInstance* TimelineInstance::MakeTextField(DisplayObject& object,
                                                  const swf::EditText* field) {
    object.sprite = std::make_unique<TimelineInstance>(movie_, EmptyTimeline(), budget_,
                                                       nesting_ + 1, scripts_, this, &object);
    auto text = std::make_unique<script::TextFieldState>();
    if (field != nullptr) {
        const double px = swf::kTwipsPerPixel;
        text->text = field->initialText;
        text->placedText = field->initialText;
        text->html = field->html;
        text->multiline = field->multiline;
        text->wordWrap = field->wordWrap;
        text->password = field->password;
        text->border = field->border;
        text->background = field->border;  // the tag's border flag also fills the box
        text->maxChars = field->maxLength;
        text->input = !field->readOnly;
        text->selectable = !field->noSelect;
        text->embedFonts = field->useOutlines;
        text->autoSize = field->autoSize ? "left" : "none";
        text->variable = field->variableName;
        // Packed as 0xRRGGBB: red 255, green 128 and blue 0 give 0xFF8000.
        text->textColor = std::uint32_t(field->color.r) << 16 | std::uint32_t(field->color.g) << 8 |
                          field->color.b;
        text->box = {field->bounds.xMin / px, field->bounds.yMin / px, field->bounds.xMax / px,
                     field->bounds.yMax / px};
        FormatPlacedText(*text, *field, movie_);
        object.sprite->textFontId_ = field->hasFont ? field->fontId : 0;
        // Taken after the tag's format is applied and the font id is set, because both belong to
        // the placed state. ShowsScriptText compares against this digest, so an earlier one would
        // make an untouched field look changed.
        object.sprite->placedDigest_ = FieldDigest(*text, object.sprite->textFontId_);
    }
    // The state has to be in place before TextFieldPlaced is told of the sprite, as text_ is what
    // makes it a text field.
    object.sprite->text_ = std::move(text);
    if (scripts_ != nullptr) {
        scripts_->TextFieldPlaced(object.sprite.get());
    }
    return object.sprite.get();
}

bool TimelineInstance::ShowsScriptText() const {
    // A field made by a script has no tag to show.
    return text_ && (owner_ == nullptr || owner_->characterId == 0 ||
                     FieldDigest(*text_, textFontId_) != placedDigest_);
}

// Lays the text out again just when the field's digest has changed. text_ must be set. The
// returned reference holds until a later call rebuilds the shape.
const RenderShape& TimelineInstance::ScriptTextShape(const TextFaces& faces) {
    std::string digest = FieldDigest(*text_, textFontId_);
    if (!textShape_ || digest != shapeDigest_) {
        TextBudget budget;
        textShape_ = std::make_unique<RenderShape>(
            BuildFieldTextShape(*text_, textFontId_, faces, movie_.version, budget));
        shapeDigest_ = std::move(digest);
    }
    return *textShape_;
}

script::TextExtent TimelineInstance::MeasureText() {
    // The faces come from scripts_, so without it there is nothing to measure with and the extent
    // stays empty.
    if (!text_ || scripts_ == nullptr) {
        return {};
    }
    const TextExtent extent =
        MeasureFieldText(*text_, textFontId_, scripts_->FacesOf(movie_), movie_.version);
    return {extent.width, extent.height};
}

bool TimelineInstance::Remove() {
    if (parent_ == nullptr || unplaced_) {
        return false;
    }
    const int depth = Depth() + kDepthOffset;
    if (depth < 0 || depth > 0xFFFF) {
        return false;
    }
    // The parent's Remove destroys this clip, so the pointer is copied first and no member may be
    // touched after the call.
    TimelineInstance* parent = parent_;
    parent->Remove(std::uint16_t(depth));  // destroys this
    return true;
}

// Moves the clip to a free depth, or trades places with the object already there. A target outside
// the 16-bit timeline range, or the clip's own depth, changes nothing.
void TimelineInstance::SwapDepths(int depth) {
    if (parent_ == nullptr || unplaced_) {
        return;
    }
    const int from = Depth() + kDepthOffset;
    const int to = depth + kDepthOffset;
    if (to < 0 || to > 0xFFFF || from == to) {
        return;
    }
    auto& siblings = parent_->objects_;
    TimelineInstance* parent = parent_;
    auto a = siblings.find(std::uint16_t(from));
    auto b = siblings.find(std::uint16_t(to));
    if (b == siblings.end()) {
        // The object is moved out before its entry is erased; erasing first would destroy the
        // clip.
        DisplayObject moved = std::move(a->second);
        siblings.erase(a);
        siblings.emplace(std::uint16_t(to), std::move(moved));
    } else {
        // The contents trade places while the entries keep their keys, so each sprite ends up in
        // an entry its owner_ does not name until Rebind has run.
        std::swap(a->second, b->second);
    }
    parent->Rebind();
}

int TimelineInstance::NextHighestDepth() {
    // Starting from 0 keeps the answer from going negative. A timeline object at depth 5 counts as
    // -16378 and changes nothing, while a clip at script depth 3 gives 4.
    int highest = 0;
    for (const auto& [depth, object] : objects_) {
        highest = std::max(highest, int(depth) - kDepthOffset + 1);
    }
    return highest;
}

script::Clip* TimelineInstance::AtDepth(int depth) {
    const int key = depth + kDepthOffset;
    if (key < 0 || key > 0xFFFF) {
        return nullptr;
    }
    const auto it = objects_.find(std::uint16_t(key));
    // A depth held by an object without a sprite gives null, the same as a free depth.
    return it != objects_.end() && it->second.sprite ? it->second.sprite.get() : nullptr;
}

swf::Matrix TimelineInstance::WorldMatrix() const {
    swf::Matrix m = Placement().matrix;
    // Each parent is applied outside what has been gathered so far, so the walk has to go from
    // this clip upwards.
    for (const TimelineInstance* p = parent_; p != nullptr; p = p->parent_) {
        m = Multiply(p->Placement().matrix, m);
    }
    return m;
}

script::ClipRect TimelineInstance::Bounds(Clip* space) {
    // Corners of every shape below, in twips of the asked space when it holds this clip (so a
    // clip scaled to nothing still measures what it holds), else of the world and then into it.
    auto* target = dynamic_cast<TimelineInstance*>(space);
    swf::Matrix start;
    const TimelineInstance* up = this;
    // Stops at the asked space without applying that space's own matrix. Asked for itself, a clip
    // keeps the default matrix; asked for its parent, it gets just its own placement.
    for (; up != nullptr && up != target; up = up->parent_) {
        if (up->owner_ != nullptr) {
            start = Multiply(up->owner_->matrix, start);
        }
    }
    // When the walk runs off the top, the space does not hold this clip. A null space ends here
    // too, and the result then stays in world coordinates.
    const bool inside = up != nullptr;
    script::ClipRect world;
    bool any = false;
    auto corners = [&](const swf::Matrix& om, double x0, double y0, double x1, double y1) {
        // All four corners are needed because a turned or skewed box can have its extremes at any
        // of them.
        for (const auto& [x, y] :
             {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
            Include(world, any, om.a * x + om.c * y + om.tx, om.b * x + om.d * y + om.ty);
        }
    };
    // The matrix passed down already includes the placement of t, so a child needs just its own
    // matrix multiplied in. Visibility is not looked at: hidden objects count as well.
    auto walk = [&](auto&& self, const TimelineInstance& t, const swf::Matrix& m) -> void {
        if (const script::Drawing* drawn = t.Drawn()) {
            const swf::Rect& r = drawn->Shape().bounds;
            corners(m, r.xMin, r.yMin, r.xMax, r.yMax);
        }
        if (t.bitmap_) {
            const double px = swf::kTwipsPerPixel;
            corners(m, 0, 0, t.bitmap_->pixels->width * px, t.bitmap_->pixels->height * px);
        }
        if (t.text_) {
            const double px = swf::kTwipsPerPixel;
            const script::ClipRect& b = t.text_->box;
            corners(m, b.xMin * px, b.yMin * px, b.xMax * px, b.yMax * px);
        }
        for (const auto& [depth, object] : t.objects_) {
            const swf::Matrix om = Multiply(m, object.matrix);
            if (object.sprite) {
                self(self, *object.sprite, om);
                continue;
            }
            // Without a sprite, an object counts if its character is a known shape; others add
            // nothing to the box.
            const auto shape = t.movie_.shapes.find(object.characterId);
            if (shape == t.movie_.shapes.end()) {
                continue;
            }
            const swf::Rect& r = shape->second->bounds;
            corners(om, r.xMin, r.yMin, r.xMax, r.yMax);
        }
    };
    walk(walk, *this, inside ? start : WorldMatrix());
    if (!any) {
        // All four sides are equal, so an empty clip has a width and height of 0, which Set then
        // turns into a scale of 0.
        script::ClipRect none{6710886.35, 6710886.35, 6710886.35, 6710886.35};
        return none;
    }
    swf::Matrix inverse;
    if (target != nullptr && !inside) {
        const swf::Matrix t = target->WorldMatrix();
        const double det = t.a * t.d - t.b * t.c;
        // A space scaled to nothing has no inverse. The default matrix then stays, and the result
        // is left in world coordinates.
        if (det != 0) {
            inverse = {t.d / det,
                       -t.b / det,
                       -t.c / det,
                       t.a / det,
                       (t.c * t.ty - t.d * t.tx) / det,
                       (t.b * t.tx - t.a * t.ty) / det};
        }
    }
    script::ClipRect out;
    bool outAny = false;
    // The way into the target space can turn the box again, so all four corners are mapped. The
    // result encloses the world box and can be larger than the shapes need.
    for (const auto& [x, y] :
         {std::pair{world.xMin, world.yMin}, std::pair{world.xMax, world.yMin},
          std::pair{world.xMin, world.yMax}, std::pair{world.xMax, world.yMax}}) {
        Include(out, outAny, (inverse.a * x + inverse.c * y + inverse.tx) / swf::kTwipsPerPixel,
                (inverse.b * x + inverse.d * y + inverse.ty) / swf::kTwipsPerPixel);
    }
    return out;
}

void TimelineInstance::LocalToGlobal(double& x, double& y) {
    const swf::Matrix m = WorldMatrix();
    // Both inputs are copied in twips, the unit of the matrix's translation, before x is
    // overwritten, since y depends on the old x. With scale 2 and a tx of 200, an x of 5 gives 2 *
    // 100 + 200 = 400 twips, or 20.
    const double tx = x * swf::kTwipsPerPixel;
    const double ty = y * swf::kTwipsPerPixel;
    x = (m.a * tx + m.c * ty + m.tx) / swf::kTwipsPerPixel;
    y = (m.b * tx + m.d * ty + m.ty) / swf::kTwipsPerPixel;
}

void TimelineInstance::GlobalToLocal(double& x, double& y) {
    const swf::Matrix m = WorldMatrix();
    const double det = m.a * m.d - m.b * m.c;
    // A clip scaled to nothing cannot be mapped back, so the point is left as it came.
    if (det == 0) {
        return;
    }
    // The translation comes off first and the inverse of the axes follows. With scale 2 and a tx
    // of 200, an x of 20 gives (400 - 200) / 2 = 100 twips, or 5.
    const double tx = x * swf::kTwipsPerPixel - m.tx;
    const double ty = y * swf::kTwipsPerPixel - m.ty;
    x = (m.d * tx - m.c * ty) / det / swf::kTwipsPerPixel;
    y = (-m.b * tx + m.a * ty) / det / swf::kTwipsPerPixel;
}

bool TimelineInstance::HitTestPoint(double x, double y, bool) {
    Clip* root = this;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    // The point is compared in the space of the topmost clip, against the bounding box with its
    // edges included.
    const script::ClipRect r = Bounds(root);
    return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax;
}

int TimelineInstance::BlendMode() {
    return owner_ != nullptr ? int(owner_->effects.blendMode) : int(swf::BlendMode::Normal);
}

void TimelineInstance::SetBlendMode(int mode) {
    if (owner_ != nullptr) {
        owner_->effects.blendMode = swf::BlendMode(mode);
    }
}

script::Drawing* TimelineInstance::Graphics(bool create) {
    // The drawing is made on first use and just for movie clips, so a caller can get null even
    // when create is true.
    if (!drawing_ && create && IsMovieClip()) {
        drawing_ = std::make_unique<script::Drawing>();
    }
    return drawing_.get();
}

script::ClipMatrix TimelineInstance::Matrix() {
    const swf::Matrix& m = Placement().matrix;
    return {m.a, m.b, m.c, m.d, m.tx / swf::kTwipsPerPixel, m.ty / swf::kTwipsPerPixel};
}

void TimelineInstance::SetMatrix(const script::ClipMatrix& m) {
    DisplayObject& place = Placement();
    place.matrix = {m.a,
                    m.b,
                    m.c,
                    m.d,
                    std::round(m.tx * swf::kTwipsPerPixel),
                    std::round(m.ty * swf::kTwipsPerPixel)};
    // Without this a pose stored by an earlier Set would still win in Pose, and scale and rotation
    // would not follow the new matrix.
    place.pose.reset();
    place.scriptTransformed = true;
}

script::ClipColors TimelineInstance::Colors() {
    const swf::Cxform& c = Placement().cxform;
    // These are the raw factors, where 256 is full strength, not the percentages that Get gives
    // for Alpha.
    return {{c.rMul, c.gMul, c.bMul, c.aMul}, {c.rAdd, c.gAdd, c.bAdd, c.aAdd}};
}

void TimelineInstance::SetColors(const script::ClipColors& c) {
    DisplayObject& place = Placement();
    place.cxform = {c.mul[0], c.mul[1], c.mul[2], c.mul[3], c.add[0], c.add[1], c.add[2], c.add[3]};
    place.scriptTransformed = true;
}

std::optional<std::uint32_t> TimelineInstance::OpaqueBackground() {
    const LayerEffects& e = Placement().effects;
    // No background is told apart from black, which is a valid color with the value 0.
    if (!e.hasBackground) {
        return std::nullopt;
    }
    return std::uint32_t(e.background.r) << 16 | std::uint32_t(e.background.g) << 8 |
           e.background.b;
}

void TimelineInstance::SetOpaqueBackground(std::optional<std::uint32_t> color) {
    LayerEffects& e = Placement().effects;
    // Clearing just drops the flag and leaves the old color in place, so readers must check
    // hasBackground first.
    e.hasBackground = color.has_value();
    if (color) {
        // The casts keep the low byte of each part, so 0xFF8000 becomes 255, 128 and 0, and any
        // bits above the red are dropped. Alpha is fixed at 255.
        e.background = {std::uint8_t(*color >> 16), std::uint8_t(*color >> 8), std::uint8_t(*color),
                        255};
    }
}

}  // namespace stage
