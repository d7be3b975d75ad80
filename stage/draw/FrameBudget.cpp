/*
 * Keeps a running count of reserved bytes and a CPU deadline for one frame, both feeding a single
 * outcome that leaves Drawn once and then makes Reserve fail and Ended return true.
 */
#include "stage/draw/FrameBudget.h"

#include <time.h>

namespace stage {

namespace {

std::int64_t ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Reading the thread's clock is a system call: once every few objects is often enough.
constexpr unsigned kChecksPerClockRead = 16;

}  // namespace

// The deadline counts the calling thread's CPU time, so construct this on the thread that draws.
FrameBudget::FrameBudget(std::size_t bytes, double cpuSeconds, const std::atomic<bool>* stop)
    : limit_(bytes),
      deadlineNs_(cpuSeconds > 0 ? ThreadCpuNs() + std::int64_t(cpuSeconds * 1e9) : 0),
      stop_(stop) {}

bool FrameBudget::Reserve(std::size_t bytes) {
    if (outcome_ != Outcome::Drawn) {
        return false;
    }
    // Subtracting avoids the overflow of used_ + bytes: with 70 of 100 used, 30 fits and 31 is
    // refused.
    if (bytes > limit_ - used_) {
        outcome_ = Outcome::OverMemory;
        return false;
    }
    used_ += bytes;
    peak_ = used_ > peak_ ? used_ : peak_;
    return true;
}

void FrameBudget::Release(std::size_t bytes) {
    used_ -= bytes;
}

void FrameBudget::RefuseMemory() {
    if (outcome_ == Outcome::Drawn) {
        outcome_ = Outcome::OverMemory;
    }
}

bool FrameBudget::Ended() {
    if (outcome_ != Outcome::Drawn) {
        return true;
    }
    // The stop flag is read on each call until the frame ends, the clock only on every 16th.
    if (stop_ && stop_->load(std::memory_order_relaxed)) {
        outcome_ = Outcome::Stopped;
    } else if (deadlineNs_ != 0 && ++checks_ % kChecksPerClockRead == 0 &&
               ThreadCpuNs() > deadlineNs_) {
        outcome_ = Outcome::OverTime;
    }
    return outcome_ != Outcome::Drawn;
}

}  // namespace stage
