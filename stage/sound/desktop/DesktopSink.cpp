/*
 * Plays a sound source on the default audio output through Qt. DesktopSink owns a thread and posts
 * each Play to the Stream there; Stream opens or closes a QAudioSink, which pulls from
 * SourceDevice, which in turn asks the source to mix. A new source replaces the old inside
 * SourceDevice while an open sink keeps running.
 */
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <mutex>

#include "stage/sound/SoundSink.h"

namespace {

// The sound that waits in the server for the speakers: a tenth of a second.
constexpr int kBufferMs = 100;
constexpr int kBytesPerFrame = 4;

// The source as the endless stream the audio sink pulls from.
class SourceDevice : public QIODevice {
public:
    // Shares mutex_ with readData, so once this returns the former source is no longer being mixed
    // here.
    void SetSource(std::shared_ptr<sound::SoundSource> source) {
        std::lock_guard lock(mutex_);
        source_ = std::move(source);
    }
    bool isSequential() const override { return true; }
    // A constant large figure, so that the sink does not take the stream for drained; with no
    // source there is still silence to read.
    qint64 bytesAvailable() const override { return qint64{1} << 30; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Whole frames only: a request for 10 bytes fills 2 frames and returns 8.
        const qint64 frames = maxSize / kBytesPerFrame;
        auto* samples = reinterpret_cast<std::int16_t*>(data);
        std::lock_guard lock(mutex_);
        if (source_ == nullptr) {
            std::fill(samples, samples + 2 * frames, std::int16_t{0});
        } else {
            source_->Mix(samples, static_cast<std::size_t>(frames));
        }
        return frames * kBytesPerFrame;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::mutex mutex_;
    std::shared_ptr<sound::SoundSource> source_;
};

// Lives on the audio thread: everything that talks to the server happens there, so that a
// server slow to answer holds up no window.
class Stream : public QObject {
public:
    void Play(std::shared_ptr<sound::SoundSource> source) {
        device_.SetSource(source);
        if (source == nullptr) {
            Close();
            return;
        }
        // sink_ is null again after a failure, so the next Play tries to open anew.
        if (sink_ == nullptr) {
            Open();
        }
    }
    void Close() {
        if (sink_ != nullptr) {
            sink_->stop();
            delete sink_;
            sink_ = nullptr;
        }
        device_.close();
    }

private:
    void Open() {
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        if (output.isNull()) {
            return;
        }
        QAudioFormat format;
        format.setSampleRate(sound::kOutputRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        sink_ = new QAudioSink(output, format, this);
        // At 44100 frames a second this is 44100 * 4 * 100 / 1000 = 17640 bytes.
        sink_->setBufferSize(sound::kOutputRate * kBytesPerFrame * kBufferMs / 1000);
        connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            // The server went away or refused the stream: silent until the next movie.
            if (state == QAudio::StoppedState && sink_ != nullptr &&
                sink_->error() != QAudio::NoError) {
                // deleteLater, because the sink is still emitting this signal and must outlive the
                // call.
                sink_->deleteLater();
                sink_ = nullptr;
                device_.close();
            }
        });
        device_.open(QIODevice::ReadOnly);
        sink_->start(&device_);
    }

    SourceDevice device_;
    QAudioSink* sink_ = nullptr;
};

class DesktopSink : public sound::SoundSink {
public:
    DesktopSink() {
        stream_ = new Stream;
        stream_->moveToThread(&thread_);
        // Runs on the audio thread as it finishes, so the sink is closed on the thread that used
        // it. The destructor's wait() holds until this is done.
        QObject::connect(&thread_, &QThread::finished, stream_, [this] {
            stream_->Close();
            delete stream_;
        });
        thread_.setObjectName(QStringLiteral("sound"));
        thread_.start();
    }
    ~DesktopSink() override {
        thread_.quit();
        thread_.wait();
    }

    void Play(std::shared_ptr<sound::SoundSource> source) override {
        // Queued, so the caller returns at once; the lambda holds its own reference to the source
        // until it runs.
        QMetaObject::invokeMethod(
            stream_, [stream = stream_, source = std::move(source)] { stream->Play(source); },
            Qt::QueuedConnection);
    }

private:
    QThread thread_;
    Stream* stream_;
};

}  // namespace

extern "C" Q_DECL_EXPORT sound::SoundSink* pukh_new_sound_sink() {
    return new DesktopSink;
}
