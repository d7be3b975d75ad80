#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "movies/BitWriter.h"
#include "movies/SwfRecords.h"

namespace movies {

// One object on the display list. clipDepth > 0 makes it a mask for the
// depths above it up to clipDepth.
struct Placement {
    uint16_t character = 0;
    Matrix matrix;
    ColorTransform color;
    uint16_t clipDepth = 0;
};

// What a frame shows: placements by depth, lower depths behind.
using Scene = std::map<uint16_t, Placement>;

// A timeline (the movie's own or a sprite's) written as control tags. Each
// frame is given whole; the tags carry only the changes from the frame
// before: PlaceObject2 for new objects and moves, RemoveObject2 for the rest.
class Timeline {
public:
    void AddFrame(const Scene& scene);

    uint16_t FrameCount() const { return frames_; }
    // The frames as they were given.
    const std::vector<Scene>& Scenes() const { return scenes_; }
    // The control tags, one ShowFrame per frame, without the closing End.
    const std::vector<uint8_t>& Tags() { return tags_.Bytes(); }

private:
    void Place(uint16_t depth, const Placement& placement, const Placement* before);

    Scene shown_;
    std::vector<Scene> scenes_;
    BitWriter tags_;
    uint16_t frames_ = 0;
};

}  // namespace movies
