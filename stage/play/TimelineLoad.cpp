#include <memory>

#include "stage/play/ScriptStage.h"
#include "stage/play/Timeline.h"

namespace stage {

TimelineInstance* TimelineInstance::ReplaceWithMovie(const swf::Movie& movie) {
    if (parent_ == nullptr || owner_ == nullptr) {
        return nullptr;
    }
    DisplayObject& object = *owner_;
    // The clip's events stay with it: the loaded movie's clip runs its load handlers anew.
    const std::shared_ptr<const std::vector<swf::ClipAction>> actions = clipActions_;
    // The new timeline is made before this one goes, so the two briefly both count.
    auto loaded = std::make_unique<TimelineInstance>(movie, movie.timeline, budget_, nesting_,
                                                     scripts_, parent_, owner_);
    if (scripts_ != nullptr) {
        scripts_->Replaced(this, loaded.get());
    }
    object.sprite = std::move(loaded);
    if (actions != nullptr) {
        object.sprite->SetClipActions(actions);
    }
    return object.sprite.get();
}

std::string TimelineInstance::Url() {
    return scripts_ != nullptr ? scripts_->MovieUrl(movie_) : "";
}

}  // namespace stage
