#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "stage/draw/FrameBudget.h"
#include "stage/play/FramePatch.h"
#include "stage/play/MoviePlayback.h"

namespace stage {

// One movie played into pictures of one size. Each distinct look is drawn once; when the whole
// movie comes back to a point it has already been at, its loop is closed, and the loop's
// pictures are all that is needed to play it on. They are kept as patches over the first
// picture drawn, within a byte budget together with the points they belong to; a movie whose
// loop does not fit is drawn frame by frame.
class MovieFrames {
public:
    // Pictures are drawn in device pixels and carry the ratio of device to logical pixels.
    MovieFrames(std::shared_ptr<const swf::Movie> movie, QSize pixels, qreal ratio,
                std::size_t cacheBytes, ScriptSettings scripts = {});

    // Makes the current frame's picture (frame 1 at first), drawing it only when no frame
    // before looked the same. Unless the result is Drawn, Picture() stays as it was.
    FrameBudget::Outcome Draw(FrameBudget& budget);
    // Moves to the next frame; true when the movie has been at that point before.
    bool Advance();
    // Pictures are drawn at the new size from now on; what was kept is dropped.
    void Resize(QSize pixels, qreal ratio);

    const QImage& Picture() const { return picture_; }
    // The root timeline's frame, from 0, that Picture() shows once drawn.
    std::size_t RootFrame() const { return playback_.RootFrame(); }
    // After Advance returned true: the loop's pictures over Key(), the current frame's first,
    // and the root timeline's frame of each.
    std::vector<FramePatch> Loop() const;
    std::vector<std::size_t> LoopRootFrames() const;
    // The sound starts the sprites made in the current frame, given once; and those of each
    // frame of the loop.
    std::vector<const swf::SoundStart*> TakeSpriteSounds() { return std::exchange(sounds_, {}); }
    std::vector<std::vector<const swf::SoundStart*>> LoopSpriteSounds() const;
    const QImage& Key() const { return key_; }

private:
    void StopKeeping();
    // Drops every frame kept so far and what they cost.
    void ForgetKept();

    MoviePlayback playback_;
    QSize pixels_;
    qreal ratio_;
    std::size_t cacheBytes_;
    std::size_t usedBytes_ = 0;
    bool keeping_ = true;
    std::string phase_;   // where the movie stands now
    std::string look_;    // what Picture() shows
    bool drawn_ = false;  // Picture() is at the current size
    QImage picture_;
    QImage key_;  // the first picture kept; the others are patches over it
    std::unordered_map<std::string, FramePatch> looks_;
    std::unordered_map<std::string, std::size_t> phases_;  // index into sequence_
    std::vector<FramePatch> sequence_;                     // the pictures of frames so far
    std::vector<std::size_t> sequenceFrames_;              // their root timeline's frames
    std::vector<std::vector<const swf::SoundStart*>> sequenceSounds_;  // their sprites' sounds
    std::vector<const swf::SoundStart*> sounds_;  // the sprites' sounds of the current frame
    std::size_t loopStart_ = 0;
};

}  // namespace stage
