#include <memory>

#include "stage/play/ScriptStage.h"
#include "stage/play/Timeline.h"

namespace stage {

TimelineInstance* TimelineInstance::ReplaceWithMovie(const swf::Movie& movie) {
    if (parent_ == nullptr || owner_ == nullptr) {
        return nullptr;
    }
    DisplayObject& object = *owner_;
    // The new timeline is made before this one goes, so the two briefly both count.
    auto loaded = std::make_unique<TimelineInstance>(movie, movie.timeline, budget_, nesting_,
                                                     scripts_, parent_, owner_);
    object.sprite = std::move(loaded);
    return object.sprite.get();
}

std::string TimelineInstance::Url() {
    return scripts_ != nullptr ? scripts_->MovieUrl(movie_) : "";
}

}  // namespace stage
