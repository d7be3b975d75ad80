// Windows' own wave output (winmm), which every Windows and Wine has: a few short blocks
// queued in turn and refilled from the source on a thread of its own as the device hands
// them back.
#include <windows.h>

// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "stage/sound/SoundSink.h"

namespace {

// Four blocks of 25 ms: a tenth of a second waits for the speakers, as on Linux.
constexpr int kBlocks = 4;
constexpr int kBlockFrames = sound::kOutputRate / 40;

class WaveOutSink : public sound::SoundSink {
public:
    WaveOutSink()
        : blockDone_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          samples_(kBlocks * kBlockFrames * 2),
          thread_([this] { Run(); }) {}

    ~WaveOutSink() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        Wake();
        thread_.join();
        CloseHandle(blockDone_);
    }

    void Play(std::shared_ptr<sound::SoundSource> source) override {
        {
            std::lock_guard lock(mutex_);
            source_ = std::move(source);
        }
        Wake();
    }

private:
    void Wake() {
        wake_.notify_one();
        SetEvent(blockDone_);
    }

    // Sleeps while there is nothing to play; while there is, keeps every block queued.
    void Run() {
        for (;;) {
            std::shared_ptr<sound::SoundSource> source;
            {
                std::unique_lock lock(mutex_);
                if (device_ == nullptr) {
                    wake_.wait(lock, [this] { return quit_ || source_ != nullptr; });
                }
                if (quit_) {
                    break;
                }
                source = source_;
            }
            if (source == nullptr) {
                Close();
                continue;
            }
            if (device_ == nullptr && !Open()) {
                // No device, or it refused the format: silent until the next movie.
                std::lock_guard lock(mutex_);
                if (source_ == source) {
                    source_ = nullptr;
                }
                continue;
            }
            for (WAVEHDR& block : blocks_) {
                if ((block.dwFlags & WHDR_DONE) != 0) {
                    source->Mix(reinterpret_cast<std::int16_t*>(block.lpData), kBlockFrames);
                    block.dwFlags &= ~WHDR_DONE;
                    waveOutWrite(device_, &block, sizeof block);
                }
            }
            WaitForSingleObject(blockDone_, 100);
        }
        Close();
    }

    bool Open() {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = sound::kOutputRate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 4;
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        if (waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(blockDone_), 0,
                        CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            device_ = nullptr;
            return false;
        }
        for (int i = 0; i < kBlocks; ++i) {
            WAVEHDR& block = blocks_[i];
            block = WAVEHDR{};
            block.lpData = reinterpret_cast<LPSTR>(samples_.data() + i * kBlockFrames * 2);
            block.dwBufferLength = kBlockFrames * 4;
            waveOutPrepareHeader(device_, &block, sizeof block);
            block.dwFlags |= WHDR_DONE;  // free to fill
        }
        return true;
    }

    void Close() {
        if (device_ == nullptr) {
            return;
        }
        waveOutReset(device_);  // hands every queued block back at once
        for (WAVEHDR& block : blocks_) {
            waveOutUnprepareHeader(device_, &block, sizeof block);
        }
        waveOutClose(device_);
        device_ = nullptr;
    }

    HANDLE blockDone_;
    std::vector<std::int16_t> samples_;
    std::array<WAVEHDR, kBlocks> blocks_{};
    HWAVEOUT device_ = nullptr;  // the sink's thread alone touches the device

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<sound::SoundSource> source_;
    bool quit_ = false;

    std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace

extern "C" __declspec(dllexport) sound::SoundSink* pukh_new_sound_sink() {
    return new WaveOutSink;
}
