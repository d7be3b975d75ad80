/*
 * Runs one thread that reads a movie, draws its frames and hands them to the owner's callback.
 * Load, Next and Resize merge what they want into one pending request and wake the thread; Run
 * takes the request as a whole and Serve carries it out without the lock. The pending request and
 * the quit flag are shared under the mutex, while the atomic stop flag is also watched by the
 * budget of the frame being drawn.
 */
#include "stage/play/FrameWorker.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "stage/read/SwfReader.h"
#include "stage/sound/SinkLoader.h"

namespace stage {

namespace {

// Frames per second used when the file asks for none or an absurd rate.
constexpr double kDefaultFrameRate = 12;
constexpr double kMaxFrameRate = 120;

// Rounded to whole milliseconds: a rate of 0 becomes 12 and gives 83, and 1000 is held to 120 and
// gives 8.
int IntervalMs(const swf::Movie& movie) {
    const double rate = movie.frameRate > 0 ? movie.frameRate : kDefaultFrameRate;
    return int(1000.0 / std::min(rate, kMaxFrameRate) + 0.5);
}

// Frames of stream sound queued before it plays: the sink's pulls and the frames' ticks come
// at their own times, and two frames' worth rides out the gap between them.
constexpr int kStreamLeadFrames = 2;

// The movie's sound, decoded here so that the windows never wait on it; null when nothing in
// the movie plays. The desktop's sink is loaded here too, the first time a movie has sound.
std::shared_ptr<sound::MovieSound> MovieSoundOf(std::shared_ptr<const swf::Movie> movie,
                                                int intervalMs) {
    auto output = std::make_shared<sound::Mixer>();
    auto movieSound = std::make_shared<sound::MovieSound>(std::move(movie), output);
    if (!movieSound->Audible() || sound::DesktopSoundSink() == nullptr) {
        return nullptr;
    }
    // Multiplied before dividing, as these are whole numbers: with 83 ms frames the lead is 166
    // thousandths of kOutputRate.
    output->SetStreamLead(std::size_t(kStreamLeadFrames * sound::kOutputRate * intervalMs / 1000));
    return movieSound;
}

}  // namespace

FrameWorker::FrameWorker(Limits limits, std::function<void(FrameAnswer)> answer)
    : limits_(limits), answer_(std::move(answer)), thread_([this] { Run(); }) {}

FrameWorker::~FrameWorker() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        // Ends a frame still being drawn, which the join below would otherwise wait for.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FrameWorker::Load(std::string path, QSize pixels, qreal ratio, unsigned generation) {
    {
        const std::lock_guard lock(mutex_);
        // Starts from an empty request, so ticks and sizes meant for the movie before are dropped
        // with it.
        pending_ = Request{};
        pending_.load = true;
        pending_.path = std::move(path);
        pending_.generation = generation;
        pending_.pixels = pixels;
        pending_.ratio = ratio;
        stop_ = true;
    }
    wake_.notify_one();
}

void FrameWorker::Next() {
    {
        const std::lock_guard lock(mutex_);
        pending_.next = true;
    }
    wake_.notify_one();
}

void FrameWorker::Resize(QSize pixels, qreal ratio) {
    {
        const std::lock_guard lock(mutex_);
        // Leaves the other fields alone: a Load still waiting keeps its path and is served at this
        // newer size.
        pending_.resize = true;
        pending_.pixels = pixels;
        pending_.ratio = ratio;
        stop_ = true;
    }
    wake_.notify_one();
}

void FrameWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || pending_.Any(); });
        if (quit_) {
            return;
        }
        // The request is taken and the stop flag cleared under one lock. A stop set before this
        // belongs to the request now in hand; one set later comes with a new pending request and
        // must end the drawing that follows.
        const Request request = std::exchange(pending_, Request{});
        stop_ = false;
        lock.unlock();
        try {
            Serve(request);
        } catch (const std::exception&) {
            // Without frames_, Serve ignores ticks and sizes until the next Load.
            frames_.reset();
            answer_(FrameAnswer{FrameAnswer::Kind::Empty, generation_, {}, {}, 0});
        }
        lock.lock();
    }
}

void FrameWorker::Serve(const Request& request) {
    if (request.load) {
        // The frames go before the sound, because their scripts were given a plain pointer to it.
        frames_.reset();
        sound_.reset();
        generation_ = request.generation;
        pixels_ = request.pixels;
        ratio_ = request.ratio;
        looping_ = false;
        announced_ = false;
        const SwfReadResult read = ReadSwfFile(request.path);
        if (!read.Ok()) {
            answer_(FrameAnswer{FrameAnswer::Kind::Empty, generation_, {}, {}, 0});
            return;
        }
        intervalMs_ = IntervalMs(*read.movie);
        sound_ = MovieSoundOf(read.movie, intervalMs_);
        // The movie's scripts may load files from its own folder, as swfrender lets them.
        ScriptSettings scripts;
        const std::string folder = std::filesystem::path(request.path).parent_path().string();
        scripts.folder = folder.empty() ? "." : folder;
        scripts.sound = sound_.get();
        frames_ = std::make_unique<MovieFrames>(read.movie, pixels_, ratio_, limits_.loopBytes,
                                                std::move(scripts));
        DrawAndAnswer();
        return;
    }
    if (!frames_) {
        return;
    }
    // A resize to the same size still draws when First has not gone out, since its own stop may
    // have cut that first drawing short.
    if (request.resize && (request.pixels != pixels_ || !announced_)) {
        pixels_ = request.pixels;
        ratio_ = request.ratio;
        looping_ = false;
        frames_->Resize(pixels_, ratio_);
        DrawAndAnswer();
        return;
    }
    // Once Loop is sent the owner has all the pictures, so further ticks do nothing until a new
    // size or movie clears looping_.
    if (request.next && !looping_) {
        if (frames_->Advance()) {
            looping_ = true;
            FrameAnswer loop{FrameAnswer::Kind::Loop, generation_, frames_->Key(), frames_->Loop(),
                             0};
            loop.loopFrames = frames_->LoopRootFrames();
            loop.loopSpriteSounds = frames_->LoopSpriteSounds();
            answer_(std::move(loop));
            return;
        }
        DrawAndAnswer();
    }
}

// The first answer about a movie is First, whenever its frame comes.
void FrameWorker::DrawAndAnswer() {
    FrameBudget budget(limits_.frameBytes, limits_.frameCpuSeconds, &stop_);
    const FrameAnswer::Kind kind = announced_ ? FrameAnswer::Kind::Frame : FrameAnswer::Kind::First;
    FrameAnswer answer{kind, generation_, {}, {}, intervalMs_};
    answer.rootFrame = frames_->RootFrame();
    if (kind == FrameAnswer::Kind::First) {
        answer.sound = sound_;
    }
    switch (frames_->Draw(budget)) {
        case FrameBudget::Outcome::Drawn:
            announced_ = true;
            answer.picture = frames_->Picture();
            answer.spriteSounds = frames_->TakeSpriteSounds();
            answer_(std::move(answer));
            break;
        // A first frame too big for the budget is still announced, without a picture, so the owner
        // gets the interval and the sound. Later ones send nothing.
        case FrameBudget::Outcome::OverMemory:
            if (!announced_) {
                announced_ = true;
                answer_(std::move(answer));
            }
            break;
        case FrameBudget::Outcome::OverTime:
            frames_.reset();
            answer_(FrameAnswer{FrameAnswer::Kind::Empty, generation_, {}, {}, 0});
            break;
        // announced_ stays as it was, so an unfinished first frame is still owed as First.
        case FrameBudget::Outcome::Stopped:
            break;
    }
}

}  // namespace stage
