#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sim/PetView.h"

// A view for tests: records every call in order as a short text such as
// "PlayMovie Eat" or "SetLifeClock off", keeps the clocks' on/off state, and
// throws from PlayMovie for the movies listed in failingMovies.
class RecordingView : public PetView {
public:
    std::vector<std::string> calls;
    std::set<std::string> failingMovies;
    PetState shown;  // the record as last passed to ShowStats
    bool actionClockOn = true;
    bool lifeClockOn = true;
    int actionClockStarts = 0;  // times a stopped action clock was turned on
    int lifeClockStarts = 0;

    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    void ShowStats(const PetState& state) override {
        calls.push_back("ShowStats");
        shown = state;
    }
    void ShowAge(int age) override { calls.push_back("ShowAge " + std::to_string(age)); }
    void OtklBut() override { calls.push_back("OtklBut"); }
    void VklBut() override { calls.push_back("VklBut"); }
    void EnableNewButton() override { calls.push_back("EnableNewButton"); }
    void PlayMovie(const MovieName& name) override {
        calls.push_back("PlayMovie " + name);
        if (failingMovies.contains(name)) {
            throw std::runtime_error("cannot play " + name);
        }
    }
    void SetActionClock(bool on) override {
        calls.push_back(std::string("SetActionClock ") + (on ? "on" : "off"));
        actionClockStarts += on && !actionClockOn;
        actionClockOn = on;
    }
    void SetLifeClock(bool on) override {
        calls.push_back(std::string("SetLifeClock ") + (on ? "on" : "off"));
        lifeClockStarts += on && !lifeClockOn;
        lifeClockOn = on;
    }
};
