#pragma once

#include <QImage>
#include <QSize>
#include <memory>
#include <string>

#include "stage/draw/FrameBudget.h"
#include "stage/draw/RenderQuality.h"
#include "stage/play/Compositor.h"
#include "stage/play/ScriptStage.h"
#include "stage/play/Timeline.h"
#include "swf/Movie.h"

namespace stage {

// One movie being played: its display list at the current frame and the means to draw it.
class MoviePlayback {
public:
    // Shows frame 1, its scripts run as the settings say.
    explicit MoviePlayback(std::shared_ptr<const swf::Movie> movie, ScriptSettings scripts = {});

    void NextFrame();
    // The root timeline's frame shown, from 0.
    std::size_t RootFrame() const;
    // The sound starts of the sprites' frames entered since the last call, in order.
    std::vector<const swf::SoundStart*> TakeSpriteSounds();
    // Bytes that are equal whenever two frames look the same (see TimelineInstance).
    std::string State() const;
    // Bytes that are equal only where the whole movie stands at the same point: from two
    // frames with equal phases on, the frames that follow are the same.
    std::string Phase() const;
    // Draws the current frame; the budget's result tells whether the picture is whole.
    FrameBudget::Outcome Render(QImage& target, RenderQuality quality, FrameBudget& budget);
    // Draws the current frame with no limit on memory or time.
    void Render(QImage& target, RenderQuality quality);

    // The stage in whole pixels (at least 1 x 1).
    QSize StageSize() const;

private:
    std::shared_ptr<const swf::Movie> movie_;
    Compositor compositor_;
    DisplayBudget budget_;
    std::unique_ptr<ScriptStage> scripts_;  // outlives the tree, whose clips it knows
    std::unique_ptr<TimelineInstance> root_;
};

}  // namespace stage
