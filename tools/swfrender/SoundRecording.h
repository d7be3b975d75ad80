#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "stage/sound/MovieSound.h"
#include "stage/sound/WavFile.h"

// The sound of a movie's frames as they are played, mixed into a WAV file: each frame lasts
// its share of a second at the movie's frame rate.
class SoundRecording {
public:
    SoundRecording(std::shared_ptr<const swf::Movie> movie, const std::string& path);

    // The root timeline shows frame `index` (0-based) for one frame's time, and the sprites
    // start these sounds.
    void Frame(std::size_t index, const std::vector<const swf::SoundStart*>& spriteSounds);
    bool Close() { return file_.Close(); }
    // What the movie's Sound objects play through, into the same mix.
    sound::ScriptSound& Scripts() { return sound_; }

private:
    std::shared_ptr<sound::Mixer> mixer_;
    sound::MovieSound sound_;
    sound::WavFile file_;
    double framesPerSecond_;
    std::size_t shown_ = 0;  // frames recorded
    std::size_t mixed_ = 0;  // output frames written
};

// The frame rate a movie plays at: its own, or 12 when it names none.
double PlayedFrameRate(const swf::Movie& movie);
