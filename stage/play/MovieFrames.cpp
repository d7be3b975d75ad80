/*
 * Turns a playing movie into pictures and finds out when it repeats. Draw makes or recalls the
 * current frame's picture and appends it to the sequence, and Advance moves on and looks the new
 * phase up among those already drawn. Looks decide whether a picture can be used again; phases
 * decide whether the loop is closed. The caller alternates the two, and reads the loop once
 * Advance has returned true.
 */
#include "stage/play/MovieFrames.h"

#include <utility>

namespace stage {

MovieFrames::MovieFrames(std::shared_ptr<const swf::Movie> movie, QSize pixels, qreal ratio,
                         std::size_t cacheBytes, ScriptSettings scripts)
    : playback_(std::move(movie), std::move(scripts)),
      pixels_(pixels),
      ratio_(ratio),
      cacheBytes_(cacheBytes),
      phase_(playback_.Phase()),
      sounds_(playback_.TakeSpriteSounds()) {}

FrameBudget::Outcome MovieFrames::Draw(FrameBudget& budget) {
    std::string look = playback_.State();
    const auto known = looks_.find(look);
    FramePatch patch;
    if (known != looks_.end()) {
        patch = known->second;
        picture_ = Compose(key_, patch);
    } else if (look != look_ || !drawn_) {
        QImage picture;
        std::size_t bytes = 0;
        if (!pixels_.isEmpty()) {
            bytes = std::size_t(pixels_.width()) * std::size_t(pixels_.height()) * 4;
            // Reserved before the image is made, so a picture beyond the frame's budget is never
            // allocated; 550 x 400 pixels ask for 880000 bytes.
            const FrameReservation target(budget, bytes);
            if (target.Ok()) {
                picture = QImage(pixels_, QImage::Format_ARGB32_Premultiplied);
                if (picture.isNull()) {
                    budget.RefuseMemory();
                } else {
                    playback_.Render(picture, RenderQuality::High, budget);
                }
            }
        }
        // A frame without its picture would leave a gap in the sequence, so keeping ends here
        // until a Resize starts it afresh.
        if (budget.Result() != FrameBudget::Outcome::Drawn) {
            StopKeeping();
            return budget.Result();
        }
        // Set after drawing, so that the renderer's painter does not scale a second time.
        picture.setDevicePixelRatio(ratio_);
        picture_ = picture;
        drawn_ = true;
        if (keeping_) {
            if (key_.isNull()) {
                // The key's own patch stays null, which Compose reads as the key itself.
                key_ = picture_;
                usedBytes_ += bytes;
            } else {
                patch = PatchAgainst(key_, picture_);
            }
            usedBytes_ += std::size_t(patch.image.sizeInBytes()) + look.size();
            looks_.emplace(look, patch);
        }
    }
    look_ = std::move(look);
    // While frames are kept, the current look is in looks_ by now, so patch stands for its
    // picture.
    if (keeping_) {
        usedBytes_ += phase_.size() + sizeof(FramePatch);
        // The index is that of the entry pushed next. The three sequence vectors grow together, so
        // one index fits them all.
        phases_.emplace(phase_, sequence_.size());
        sequence_.push_back(patch);
        sequenceFrames_.push_back(playback_.RootFrame());
        sequenceSounds_.push_back(sounds_);
        // Checked after adding, so the budget may be passed by one frame before everything is
        // dropped.
        if (usedBytes_ > cacheBytes_) {
            StopKeeping();
        }
    }
    return FrameBudget::Outcome::Drawn;
}

bool MovieFrames::Advance() {
    playback_.NextFrame();
    sounds_ = playback_.TakeSpriteSounds();
    if (!keeping_) {
        return false;
    }
    phase_ = playback_.Phase();
    const auto seen = phases_.find(phase_);
    if (seen == phases_.end()) {
        return false;
    }
    // If frames 0 to 3 are kept and the movie comes back to the phase of frame 1, the loop is
    // frames 1, 2 and 3; frame 0 was a lead-in.
    loopStart_ = seen->second;
    return true;
}

void MovieFrames::Resize(QSize pixels, qreal ratio) {
    pixels_ = pixels;
    ratio_ = ratio;
    // Forces the next Draw to render even when the look is unchanged. The movie itself does not
    // move: its current frame becomes the first of a new sequence.
    drawn_ = false;
    ForgetKept();
    keeping_ = true;
    phase_ = playback_.Phase();
}

std::vector<FramePatch> MovieFrames::Loop() const {
    return std::vector<FramePatch>(sequence_.begin() + std::ptrdiff_t(loopStart_), sequence_.end());
}

std::vector<std::vector<const swf::SoundStart*>> MovieFrames::LoopSpriteSounds() const {
    return {sequenceSounds_.begin() + std::ptrdiff_t(loopStart_), sequenceSounds_.end()};
}

std::vector<std::size_t> MovieFrames::LoopRootFrames() const {
    return std::vector<std::size_t>(sequenceFrames_.begin() + std::ptrdiff_t(loopStart_),
                                    sequenceFrames_.end());
}

void MovieFrames::StopKeeping() {
    keeping_ = false;
    ForgetKept();
}

void MovieFrames::ForgetKept() {
    key_ = QImage();
    looks_.clear();
    phases_.clear();
    sequence_.clear();
    sequenceFrames_.clear();
    sequenceSounds_.clear();
    usedBytes_ = 0;
}

}  // namespace stage
