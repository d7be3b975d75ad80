/*
 * Plays a timeline by keeping a map from depth to object and applying each frame's place and
 * remove tags to it. A frame's tags only change what earlier frames left, so going forward applies
 * the frames between, while going back prunes the list and replays from the first frame. Placing a
 * sprite or button builds a child TimelineInstance whose constructor shows its own first frame, so
 * one Place can build a whole subtree. Parent and children share one DisplayBudget, whose
 * liveObjects must change with each insertion and erasure. Frame actions are queued on the
 * ScriptStage if there is one; otherwise RunFrameActions runs them at once.
 */
#include "stage/play/Timeline.h"

#include <algorithm>
#include <vector>

#include "stage/play/ScriptStage.h"
#include "stage/play/TextFieldText.h"
#include "stage/play/TimelineActions.h"
#include "swf/Limits.h"

namespace stage {

namespace {

// Frames that actions may go to, one after another, while one frame is entered, and the
// control tags those jumps may pass through before no further jump is taken.
constexpr int kMaxGotosPerFrame = 64;
constexpr std::size_t kMaxControlsPassedPerFrame = std::size_t{1} << 16;
// Depths from here up belong to scripts: going back in the timeline leaves their objects.
constexpr std::uint16_t kScriptDepths = 16384;
// Sound starts and stops the sprites may make in one frame.
constexpr std::size_t kMaxSoundsPerFrame = 256;

}  // namespace

// The timeline needs at least one frame, since frames[0] is read without a check. The references
// to movie, timeline and budget are kept, so all three must outlive this object.
TimelineInstance::TimelineInstance(const swf::Movie& movie, const swf::Timeline& timeline,
                                   DisplayBudget& budget, int nesting, ScriptStage* scripts,
                                   TimelineInstance* parent, DisplayObject* owner)
    : movie_(movie),
      timeline_(timeline),
      budget_(budget),
      nesting_(nesting),
      scripts_(scripts),
      parent_(parent),
      owner_(owner) {
    if (scripts_ != nullptr) {
        scripts_->Born(this);
        // Queued before ApplyFrame builds the children, whose constructors queue their own first
        // frames: a parent's actions thus enter the queue ahead of its children's.
        scripts_->Queue(this, timeline_.frames[0]);
    }
    ApplyFrame(0);
    QueueSpriteSounds(0);
    if (scripts_ == nullptr) {
        RunFrameActions();
    }
}

TimelineInstance::~TimelineInstance() {
    // Takes off only the objects of this list. Clearing it then destroys the child sprites, and
    // each subtracts its own list in the same way, so nothing is counted twice.
    budget_.liveObjects -= objects_.size();
    objects_.clear();
    if (scripts_ != nullptr) {
        // Told last, after the children have gone and reported themselves.
        scripts_->Gone(this);
    }
}

void TimelineInstance::Advance() {
    // Children go first, so a sprite that this step places below is not advanced in the same call;
    // its constructor has already shown its first frame. They also advance when this timeline is
    // stopped or has a single frame.
    for (auto& [depth, object] : objects_) {
        if (object.sprite) {
            object.sprite->Advance();
        }
    }
    if (timeline_.frames.size() <= 1 || !playing_) {
        return;
    }
    // With 3 frames, index 2 goes to (2 + 1) % 3 = 0. That wrap needs Rewind before frame 0 is
    // applied, or objects from the later frames would stay in the list.
    frameIndex_ = (frameIndex_ + 1) % timeline_.frames.size();
    if (frameIndex_ == 0) {
        Rewind();
    }
    QueueSpriteSounds(frameIndex_);
    if (scripts_ != nullptr) {
        scripts_->Queue(this, timeline_.frames[frameIndex_]);
        ApplyFrame(frameIndex_);
        return;
    }
    ApplyFrame(frameIndex_);
    RunFrameActions();
}

// Each round runs the actions of the frame now shown; a round that moved the playhead leads to
// another for the frame reached. Both limits are tested between rounds, so two frames that go to
// each other end after 64 rounds, with the last frame reached still shown.
void TimelineInstance::RunFrameActions() {
    using Kind = TimelineCommand::Kind;
    std::size_t passed = 0;
    for (int gotos = 0; gotos < kMaxGotosPerFrame && passed <= kMaxControlsPassedPerFrame;
         ++gotos) {
        bool moved = false;
        // The reference stays on the frame the round began with: after a goto, the remaining
        // commands of that frame still run, and NextFrame or PrevFrame among them count from the
        // new frameIndex_.
        const swf::Frame& frame = timeline_.frames[frameIndex_];
        for (const swf::ActionBlock& block : frame.actions) {
            for (const TimelineCommand& command : TimelineCommands(block)) {
                const std::size_t last = timeline_.frames.size() - 1;
                switch (command.kind) {
                    case Kind::Stop:
                        playing_ = false;
                        break;
                    case Kind::Play:
                        playing_ = true;
                        break;
                    case Kind::GotoFrame:
                        // A goto stops the timeline. One that should play on is followed by a Play
                        // command, which sets playing_ again.
                        playing_ = false;
                        // GoTo stands left of || so that it runs even when an earlier command has
                        // already moved. The clamp sends frame 99 of a 10-frame timeline to index
                        // 9.
                        moved = GoTo(std::min(command.frame, last), passed) || moved;
                        break;
                    case Kind::GotoLabel: {
                        playing_ = false;
                        const auto label = timeline_.labels.find(command.label);
                        if (label != timeline_.labels.end()) {
                            moved = GoTo(std::min(label->second, last), passed) || moved;
                        }
                        break;
                    }
                    case Kind::NextFrame:
                        playing_ = false;
                        // On the last frame the clamp gives the current index, so GoTo returns
                        // false and the actions do not run again.
                        moved = GoTo(std::min(frameIndex_ + 1, last), passed) || moved;
                        break;
                    case Kind::PrevFrame:
                        playing_ = false;
                        moved = GoTo(frameIndex_ > 0 ? frameIndex_ - 1 : 0, passed) || moved;
                        break;
                }
            }
        }
        // The frame gone to runs its own actions; those of the frames passed over do not run.
        if (!moved) {
            return;
        }
    }
}

// Going from 2 to 5 applies frames 3, 4 and 5; going from 5 to 2 rewinds and applies 0, 1 and 2.
// The index must be in range, as callers ensure by clamping, because frames[next] is read
// unchecked.
bool TimelineInstance::GoTo(std::size_t index, std::size_t& passed) {
    if (index == frameIndex_) {
        return false;
    }
    std::size_t next = frameIndex_ + 1;
    if (index < frameIndex_) {
        Rewind();
        next = 0;
    }
    for (; next <= index; ++next) {
        ApplyFrame(next);
        passed += timeline_.frames[next].controls.size();
    }
    frameIndex_ = index;
    return true;
}

void TimelineInstance::ApplyFrame(std::size_t index) {
    if (index >= timeline_.frames.size()) {
        return;
    }
    // The order of the tags counts: a remove followed by a place at the same depth swaps the
    // object, while the place alone would be refused over a different character.
    for (const swf::Control& control : timeline_.frames[index].controls) {
        if (control.kind == swf::Control::Kind::Place) {
            Place(control.place);
        } else {
            Remove(control.remove.depth);
        }
    }
}

// Bounded like the mixer's voices: a frame never starts more sounds than can play.
void TimelineInstance::QueueSpriteSounds(std::size_t index) {
    if (parent_ == nullptr) {
        return;
    }
    for (const swf::SoundStart& start : timeline_.frames[index].sounds) {
        if (budget_.spriteSounds.size() < kMaxSoundsPerFrame) {
            // Holds a pointer into the timeline's own frame data, so the movie must live until the
            // host has taken the list. Starts beyond the limit are dropped.
            budget_.spriteSounds.push_back(&start);
        }
    }
}

// Back at frame 1: objects that frame 1 places again with the same character stay (sprites keep
// playing), and so do those at scripts' depths; everything else goes; frame 1 then sets their
// properties afresh. Frame 1's places are sorted once per rewind, so the cost grows with the
// list and frame 1, not their product.
void TimelineInstance::Rewind() {
    std::vector<std::uint32_t> placedAgain;
    for (const swf::Control& control : timeline_.frames.front().controls) {
        if (control.kind == swf::Control::Kind::Place && control.place.hasCharacter) {
            // Depth and character share one key, so a single search tests both: depth 3 with
            // character 7 gives 3 * 65536 + 7 = 196615. Moves that name no character place nothing
            // and are left out.
            placedAgain.push_back(std::uint32_t(control.place.depth) << 16 |
                                  control.place.characterId);
        }
    }
    std::sort(placedAgain.begin(), placedAgain.end());
    for (auto it = objects_.begin(); it != objects_.end();) {
        const std::uint32_t key = std::uint32_t(it->first) << 16 | it->second.characterId;
        if (it->first >= kScriptDepths ||
            std::binary_search(placedAgain.begin(), placedAgain.end(), key)) {
            ++it;
        } else {
            it = objects_.erase(it);
            // One for the object itself; the erased sprite's destructor has already taken off what
            // it held.
            --budget_.liveObjects;
        }
    }
}

// Works in two passes. The first follows only depths and characters up to the target frame,
// building no objects, to learn which live objects may stay. The second applies the frames for
// real, with keep_ telling Place and Remove to spare those objects. The index must be a valid
// frame, since frameIndex_ takes it unclamped.
void TimelineInstance::RewindTo(std::size_t index) {
    std::map<std::uint16_t, std::uint16_t> standing;  // depth to character at `index`
    for (std::size_t f = 0; f <= index && f < timeline_.frames.size(); ++f) {
        for (const swf::Control& control : timeline_.frames[f].controls) {
            if (control.kind == swf::Control::Kind::Remove) {
                standing.erase(control.remove.depth);
            } else if (control.place.hasCharacter) {
                standing[control.place.depth] = control.place.characterId;
            }
        }
    }
    std::map<std::uint16_t, std::uint16_t> keep;
    for (auto it = objects_.begin(); it != objects_.end();) {
        const auto s = standing.find(it->first);
        if (it->first >= kScriptDepths) {
            ++it;
        } else if (s != standing.end() && s->second == it->second.characterId) {
            // Say depth 5 shows character 9 and the target frame has 9 there too: the object
            // stays, and a place of character 8 at depth 5 in an earlier frame is skipped during
            // the replay.
            keep.emplace(it->first, s->second);
            ++it;
        } else {
            it = objects_.erase(it);
            --budget_.liveObjects;
        }
    }
    keep_ = &keep;
    for (std::size_t f = 0; f <= index; ++f) {
        ApplyFrame(f);
    }
    // Must be cleared before returning: keep is a local map, and a pointer left behind would make
    // later frames skip tags.
    keep_ = nullptr;
    frameIndex_ = index;
}

// Two flags choose the case. A character without move places a new object, or resets the one
// already there if the character is the same. Move without a character changes the object at that
// depth. Move with a character swaps the character and keeps the properties the tag does not set,
// or creates the object if the depth is empty. Neither flag does nothing.
void TimelineInstance::Place(const swf::Place& place) {
    if (keep_ != nullptr) {
        const auto kept = keep_->find(place.depth);
        if (kept != keep_->end() && place.hasCharacter && place.characterId != kept->second) {
            return;  // an earlier object at a depth that keeps its later one
        }
    }
    auto existing = objects_.find(place.depth);
    if (place.move && !place.hasCharacter && existing == objects_.end()) {
        return;
    }
    if (!place.move && !place.hasCharacter) {
        return;
    }
    if (!place.move && existing != objects_.end() &&
        existing->second.characterId != place.characterId) {
        // A depth holds one object: a new one placed over another is refused.
        if (scripts_ != nullptr) {
            scripts_->Trace("Warning: Failed to place object at depth " +
                            std::to_string(place.depth) + ".");
        }
        return;
    }
    // Clip actions go to a sprite as it is made: one placed again where it stands keeps its own.
    bool made = true;
    if (existing == objects_.end()) {
        // At the limit the object is left out without a message, and later moves at its depth find
        // nothing to change.
        if (budget_.liveObjects >= swf::kMaxDisplayObjects) {
            return;
        }
        ++budget_.liveObjects;
        // Map nodes do not move when others come or go, which the child sprite relies on: it keeps
        // a pointer to this object as its owner.
        DisplayObject& object = objects_[place.depth];
        object = DisplayObject{};
        if (!place.hasName && (movie_.sprites.count(place.characterId) != 0 ||
                               movie_.buttons.count(place.characterId) != 0 ||
                               movie_.editTexts.count(place.characterId) != 0)) {
            // The number is taken before SetCharacter builds the subtree, so a sprite named
            // instance5 has unnamed children from instance6 on.
            object.name = "instance" + std::to_string(++budget_.placed);
        }
        SetCharacter(object, place.characterId);
        existing = objects_.find(place.depth);
    } else if (place.hasCharacter && existing->second.characterId != place.characterId) {
        SetCharacter(existing->second, place.characterId);
    } else {
        made = false;
    }
    DisplayObject& object = existing->second;
    // A fresh placement starts from defaults, so that a tag without a matrix or effects does not
    // inherit those of the object standing there. A move skips this and keeps them.
    if (!place.move) {
        object.matrix = swf::Matrix{};
        object.cxform = swf::Cxform{};
        object.effects.filters = nullptr;
        object.effects.blendMode = swf::BlendMode::Normal;
        object.effects.cacheAsBitmap = false;
        object.visible = true;
        object.effects.hasBackground = false;
    }
    if (place.hasMatrix && !object.scriptTransformed) {
        object.matrix = place.matrix;
    }
    if (place.hasCxform && !object.scriptTransformed) {
        object.cxform = place.cxform;
    }
    if (place.hasRatio) {
        object.ratio = place.ratio;
    }
    if (place.hasName) {
        object.name = place.name;
    }
    if (place.hasClipDepth) {
        object.clipDepth = place.clipDepth;
    }
    if (place.effects != nullptr) {
        ApplyEffects(object, *place.effects);
    }
    if (place.effects != nullptr && !place.effects->clipActions.empty() && object.sprite &&
        made) {
        // The pointer shares ownership of the whole effects record while pointing at its
        // clipActions member, so the list stays alive without a copy.
        object.sprite->SetClipActions(std::shared_ptr<const std::vector<swf::ClipAction>>(
            place.effects, &place.effects->clipActions));
    }
}

void TimelineInstance::ApplyEffects(DisplayObject& object, const swf::PlaceEffects& effects) {
    if (effects.hasFilters) {
        // A filter list that is present but empty removes the filters, while a tag without one
        // leaves them. The object points at the tag's list rather than copying it.
        object.effects.filters = effects.filters.empty() ? nullptr : &effects.filters;
    }
    if (effects.hasBlendMode) {
        object.effects.blendMode = effects.blendMode;
    }
    if (effects.hasCacheAsBitmap) {
        object.effects.cacheAsBitmap = effects.cacheAsBitmap;
    }
    if (effects.hasVisible) {
        object.visible = effects.visible;
    }
    if (effects.hasBackground) {
        object.effects.hasBackground = true;
        object.effects.background = effects.background;
    }
}

void TimelineInstance::Remove(std::uint16_t depth) {
    // The kept object is the one standing at the target frame, so a remove met during the replay
    // concerns an earlier stage of that depth.
    if (keep_ != nullptr && keep_->count(depth) != 0) {
        return;
    }
    if (objects_.erase(depth) > 0) {
        --budget_.liveObjects;
    }
}

void TimelineInstance::SetCharacter(DisplayObject& object, std::uint16_t characterId) {
    object.characterId = characterId;
    // The old sprite goes first, so its objects leave the budget before the new sprite counts its
    // own.
    object.sprite.reset();
    // Building a sprite places its first frame, which may come back here for a nested one. The
    // limit ends that recursion, even for a sprite that contains itself; beyond it the object
    // keeps its characterId but has no child timeline.
    if (nesting_ >= swf::kMaxSpriteNesting) {
        return;
    }
    if (const auto sprite = movie_.sprites.find(characterId); sprite != movie_.sprites.end()) {
        object.sprite = std::make_unique<TimelineInstance>(
            movie_, sprite->second->timeline, budget_, nesting_ + 1, scripts_, this, &object);
    } else if (const auto button = movie_.buttons.find(characterId);
               button != movie_.buttons.end()) {
        object.sprite = std::make_unique<TimelineInstance>(movie_, button->second->upState, budget_,
                                                           nesting_ + 1, scripts_, this, &object);
        object.sprite->button_ = true;
    } else if (const auto field = movie_.editTexts.find(characterId);
               field != movie_.editTexts.end() && scripts_ != nullptr) {
        MakeTextField(object, field->second.get());
    }
}

// Writes the raw bytes of each value in depth order, so equal trees give equal strings within one
// run. The bytes depend on the machine and include the address of the filter list, so they are for
// comparing, not for storing.
void TimelineInstance::Append(std::string& out, bool withPlayheads) const {
    auto append = [&out](const auto& value) {
        out.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    if (withPlayheads) {
        append(frameIndex_);
        append(playing_);
    }
    for (const auto& [depth, object] : objects_) {
        append(depth);
        append(object.characterId);
        append(object.clipDepth);
        append(object.ratio);
        const swf::Matrix& m = object.matrix;
        // Number by number rather than as a whole struct, which could bring in padding bytes that
        // differ between equal values.
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
            append(v);
        }
        const swf::Cxform& c = object.cxform;
        for (std::int32_t v : {c.rMul, c.gMul, c.bMul, c.aMul, c.rAdd, c.gAdd, c.bAdd, c.aAdd}) {
            append(v);
        }
        append(object.effects.filters);
        append(object.effects.blendMode);
        append(object.effects.cacheAsBitmap);
        append(object.visible);
        append(object.scriptTransformed);
        append(object.effects.hasBackground);
        append(object.effects.background);
        // The brackets mark where a child's objects begin and end, so that a nested object does
        // not read like a sibling.
        out.push_back(object.sprite ? '(' : '.');
        if (object.sprite && object.sprite->ShowsScriptText()) {
            out += FieldDigest(*object.sprite->text_, object.sprite->textFontId_);
        }
        if (object.sprite) {
            object.sprite->Append(out, withPlayheads);
            out.push_back(')');
        }
    }
}

}  // namespace stage
