#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

// Easing and timing helpers for loops. A loop's phase runs from 0 to 1; every
// function of the phase used for a movie must take the same value at 0 and 1.
namespace movies::motion {

constexpr double kTau = 2 * std::numbers::pi;

inline double Lerp(double from, double to, double t) {
    return from + (to - from) * t;
}

// A sine wave of `cycles` whole periods over the loop: 0 at phase 0.
inline double Wave(double phase, double cycles = 1) {
    return std::sin(kTau * phase * cycles);
}

// Eases from 0 to 1 with zero speed at both ends.
inline double EaseInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t);
}

// 0 before `start`, eased up to 1 at `end`.
inline double Rise(double phase, double start, double end) {
    return EaseInOut((phase - start) / (end - start));
}

// 0 outside [start, end]; eases up over `ramp` and back down over `ramp`.
inline double Pulse(double phase, double start, double end, double ramp) {
    return std::min(Rise(phase, start, start + ramp), 1 - Rise(phase, end - ramp, end));
}

// Height of a bounce: 0 at `start` and `end`, 1 halfway, a parabola between.
inline double Hop(double phase, double start, double end) {
    if (phase <= start || phase >= end) {
        return 0;
    }
    const double t = (phase - start) / (end - start);
    return 4 * t * (1 - t);
}

// Position within a repeating sub-cycle: 0 to 1, `cycles` times per loop.
inline double Cycle(double phase, double cycles, double offset = 0) {
    const double t = phase * cycles + offset;
    return t - std::floor(t);
}

// Eases between (phase, value) keys given in ascending phase; holds the first
// value before the first key and the last after the last.
inline double Track(double phase, std::initializer_list<std::pair<double, double>> keys) {
    const std::pair<double, double>* before = keys.begin();
    for (const auto& key : keys) {
        if (phase < key.first) {
            const double span = key.first - before->first;
            const double t = span > 0 ? (phase - before->first) / span : 1;
            return Lerp(before->second, key.second, EaseInOut(t));
        }
        before = &key;
    }
    return before->second;
}

}  // namespace movies::motion
