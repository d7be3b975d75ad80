#pragma once

#include <QImage>
#include <QSize>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "stage/play/MovieFrames.h"
#include "stage/sound/MovieSound.h"

namespace stage {

// What the worker has to show.
struct FrameAnswer {
    enum class Kind {
        First,  // a new movie's first frame: picture (null when it could not be drawn)
        Frame,  // the next frame's picture
        Loop,   // the movie loops through patches over picture, the current one first
        Empty,  // no movie: missing, unreadable or too slow to draw
    };
    Kind kind;
    unsigned generation;  // of the Load this answers
    QImage picture;
    std::vector<FramePatch> loop;
    int intervalMs = 0;                     // with First: time between frames
    std::size_t rootFrame = 0;              // First, Frame: the root timeline's frame shown
    std::vector<std::size_t> loopFrames{};  // Loop: the root timeline's frame of each patch
    // First, Frame: the sound starts of the sprites' frames; Loop: those of each patch.
    std::vector<const swf::SoundStart*> spriteSounds{};
    std::vector<std::vector<const swf::SoundStart*>> loopSpriteSounds{};
    // First: the movie's sound, null for a movie with none that plays.
    std::shared_ptr<sound::MovieSound> sound{};
};

// Reads and draws the stage's movie on a thread of its own, so that no file, however slow to
// read or to draw, holds up the windows. The owner asks; the worker answers through a callback
// called on its own thread. A new movie or size stops the frame being drawn at once; ticks that
// come while a frame is drawn are merged, so a slow movie plays slower. A frame that takes more
// than a fixed processor time leaves the movie empty; one that needs more memory than the
// frame budget shows nothing new.
class FrameWorker {
public:
    struct Limits {
        std::size_t frameBytes;  // all images of one frame
        std::size_t loopBytes;   // the pictures kept of a looping movie
        double frameCpuSeconds;  // drawing one frame
    };
    FrameWorker(Limits limits, std::function<void(FrameAnswer)> answer);
    ~FrameWorker();
    FrameWorker(const FrameWorker&) = delete;
    FrameWorker& operator=(const FrameWorker&) = delete;

    // Plays the movie file from frame 1 at the given size in device pixels.
    void Load(std::string path, QSize pixels, qreal ratio, unsigned generation);
    void Next();
    void Resize(QSize pixels, qreal ratio);

private:
    struct Request {
        bool load = false;
        std::string path;
        unsigned generation = 0;
        bool resize = false;
        QSize pixels;
        qreal ratio = 1;
        bool next = false;

        bool Any() const { return load || resize || next; }
    };

    void Run();
    void Serve(const Request& request);
    void DrawAndAnswer();

    const Limits limits_;
    const std::function<void(FrameAnswer)> answer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Request pending_;  // guarded by mutex_
    bool quit_ = false;
    std::atomic<bool> stop_{false};  // ends the frame being drawn

    // The worker thread's own.
    std::unique_ptr<MovieFrames> frames_;
    std::shared_ptr<sound::MovieSound> sound_;  // handed over with First, played by the owner
    unsigned generation_ = 0;
    QSize pixels_;
    qreal ratio_ = 1;
    int intervalMs_ = 0;
    bool looping_ = false;
    bool announced_ = false;  // the owner has had First for this movie

    std::thread thread_;  // last: starts when everything above is ready
};

}  // namespace stage
