#pragma once

#include <vector>

#include "swf/Effects.h"

namespace stage {

// What a shown object asks of the layer it is drawn into: filters, a blend mode, bitmap caching
// and an opaque background. None of them set: the object is drawn straight onto the stage.
struct LayerEffects {
    const std::vector<swf::Filter>* filters = nullptr;  // owned by the movie; null: none
    swf::BlendMode blendMode = swf::BlendMode::Normal;
    bool cacheAsBitmap = false;
    bool hasBackground = false;  // an opaque colour under the bounds of what it draws
    swf::Rgba background;
};

}  // namespace stage
