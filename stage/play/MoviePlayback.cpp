/*
 * Ties together a movie's root timeline, its scripts and the compositor that draws it. NextFrame
 * moves the timelines and lets the scripts run; State, Phase and Render then read the tree that
 * results, so they describe the frame after its scripts.
 */
#include "stage/play/MoviePlayback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "swf/Units.h"
namespace stage {

MoviePlayback::MoviePlayback(std::shared_ptr<const swf::Movie> movie, ScriptSettings scripts)
    : movie_(std::move(movie)),
      compositor_(movie_),
      scripts_(std::make_unique<ScriptStage>(*movie_, std::move(scripts))),
      root_(std::make_unique<TimelineInstance>(*movie_, movie_->timeline, budget_, 0,
                                               scripts_.get())) {
    scripts_->SetRoot(root_.get());
    // Building the root has queued its first scripts; they run only now, when the stage knows the
    // root.
    scripts_->RunQueue();
}

void MoviePlayback::NextFrame() {
    // The frame is counted before the timelines move, and EndFrame comes last because it runs the
    // scripts that the moves have queued.
    scripts_->BeginFrame();
    root_->Advance();
    scripts_->AdvanceLevels();
    scripts_->EndFrame();
}

std::size_t MoviePlayback::RootFrame() const {
    return root_->FrameIndex();
}

std::vector<const swf::SoundStart*> MoviePlayback::TakeSpriteSounds() {
    return std::exchange(budget_.spriteSounds, {});
}

std::string MoviePlayback::State() const {
    std::string state;
    root_->AppendState(state);
    return state;
}

std::string MoviePlayback::Phase() const {
    std::string phase;
    root_->AppendPhase(phase);
    return phase;
}

FrameBudget::Outcome MoviePlayback::Render(QImage& target, RenderQuality quality,
                                           FrameBudget& budget) {
    compositor_.Render(target, *root_, quality, budget);
    return budget.Result();
}

void MoviePlayback::Render(QImage& target, RenderQuality quality) {
    FrameBudget unlimited(SIZE_MAX);
    compositor_.Render(target, *root_, quality, unlimited);
}

QSize MoviePlayback::StageSize() const {
    const swf::Rect& stage = movie_->stage;
    // Widened to double before subtracting, so that far corners cannot overflow; 11000 twips make
    // 550 pixels.
    const double width = (double(stage.xMax) - stage.xMin) / swf::kTwipsPerPixel;
    const double height = (double(stage.yMax) - stage.yMin) / swf::kTwipsPerPixel;
    // Clamped while still a double, so the conversion to int stays in range and an empty stage
    // gives 1 x 1.
    return QSize(int(std::clamp(std::round(width), 1.0, 16384.0)),
                 int(std::clamp(std::round(height), 1.0, 16384.0)));
}

}  // namespace stage
