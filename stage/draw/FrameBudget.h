#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace stage {

// What drawing one frame may take: the bytes of all its images held at once (the picture
// itself, layers, masks) and the processor time of the thread that draws it. Drawing asks
// before each allocation and checks between objects; the first refusal sticks, and the frame
// is then not to be shown.
class FrameBudget {
public:
    enum class Outcome { Drawn, OverMemory, OverTime, Stopped };

    // cpuSeconds <= 0: no time limit. stop, when given, ends the frame as soon as it is set.
    explicit FrameBudget(std::size_t bytes, double cpuSeconds = 0,
                         const std::atomic<bool>* stop = nullptr);

    // Counts bytes about to be allocated; false (and OverMemory) when they do not fit.
    bool Reserve(std::size_t bytes);
    void Release(std::size_t bytes);
    // For an allocation the system refused although the budget had room.
    void RefuseMemory();
    // True once the frame must end: memory refused, time used up, or stopped from outside.
    bool Ended();

    Outcome Result() const { return outcome_; }
    std::size_t PeakBytes() const { return peak_; }
    std::size_t LimitBytes() const { return limit_; }

private:
    std::size_t limit_;
    std::size_t used_ = 0;
    std::size_t peak_ = 0;
    std::int64_t deadlineNs_;  // thread CPU time; 0: none
    const std::atomic<bool>* stop_;
    unsigned checks_ = 0;
    Outcome outcome_ = Outcome::Drawn;
};

// Frees what it reserved when it goes out of scope.
class FrameReservation {
public:
    FrameReservation(FrameBudget& budget, std::size_t bytes)
        : budget_(budget), bytes_(budget.Reserve(bytes) ? bytes : 0), ok_(bytes_ == bytes) {}
    ~FrameReservation() { budget_.Release(bytes_); }
    FrameReservation(const FrameReservation&) = delete;
    FrameReservation& operator=(const FrameReservation&) = delete;
    bool Ok() const { return ok_; }

private:
    FrameBudget& budget_;
    std::size_t bytes_;
    bool ok_;
};

}  // namespace stage
