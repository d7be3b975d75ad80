#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/effects/LayerEffects.h"
#include "swf/Movie.h"

namespace stage {

// The live display list of a movie: objects by depth, each sprite with its own timeline.

// Counts the objects alive in one movie's tree so that no file can make it grow without bound.
struct DisplayBudget {
    std::size_t liveObjects = 0;
};

class TimelineInstance;

struct DisplayObject {
    std::uint16_t characterId = 0;
    swf::Matrix matrix;
    swf::Cxform cxform;
    std::uint16_t ratio = 0;
    std::string name;
    std::uint16_t clipDepth = 0;  // > 0: masks the depths above this one up to clipDepth
    std::unique_ptr<TimelineInstance> sprite;  // sprites, and buttons in their up state
    // From PlaceObject3 or a button record; a move that does not set one keeps it.
    LayerEffects effects;
    bool visible = true;
};

class TimelineInstance {
public:
    // Shows the timeline's first frame. nesting counts the sprites this one lies in.
    TimelineInstance(const swf::Movie& movie, const swf::Timeline& timeline, DisplayBudget& budget,
                     int nesting);
    ~TimelineInstance();
    TimelineInstance(const TimelineInstance&) = delete;
    TimelineInstance& operator=(const TimelineInstance&) = delete;

    // Advances the sprites already shown, then this timeline by one frame (looping) unless
    // its actions stopped it.
    void Advance();

    std::size_t FrameIndex() const { return frameIndex_; }
    bool Playing() const { return playing_; }

    const std::map<std::uint16_t, DisplayObject>& Objects() const { return objects_; }
    // Appends bytes that describe what the tree shows: equal bytes, equal pictures.
    void AppendState(std::string& out) const { Append(out, false); }
    // Appends what the tree shows and where each timeline in it stands and whether it plays:
    // from two points with equal bytes on, the tree goes through the same frames.
    void AppendPhase(std::string& out) const { Append(out, true); }

private:
    void Append(std::string& out, bool withPlayheads) const;
    void ApplyFrame(std::size_t index);
    // Runs the actions of the frame shown, and of the frames they go to.
    void RunFrameActions();
    // Shows frame `index` as if played up to it, adding the control tags it applied to passed;
    // false when it is the frame already shown.
    bool GoTo(std::size_t index, std::size_t& passed);
    void Place(const swf::Place& place);
    static void ApplyEffects(DisplayObject& object, const swf::PlaceEffects& effects);
    void Remove(std::uint16_t depth);
    void Rewind();
    void SetCharacter(DisplayObject& object, std::uint16_t characterId);

    const swf::Movie& movie_;
    const swf::Timeline& timeline_;
    DisplayBudget& budget_;
    int nesting_;
    std::size_t frameIndex_ = 0;
    bool playing_ = true;
    std::map<std::uint16_t, DisplayObject> objects_;
};

}  // namespace stage
