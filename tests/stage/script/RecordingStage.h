#pragma once

#include <string>
#include <vector>

#include "stage/script/Vm.h"

// A stage with no display objects: it keeps the trace lines and a clock that stands still.
class RecordingStage : public script::Stage {
public:
    void Trace(const std::string& line) override { lines.push_back(line); }
    double Milliseconds() override { return 0; }
    script::Clip* Level(int) override { return nullptr; }
    double StageWidth() override { return 550; }
    double StageHeight() override { return 400; }
    std::vector<std::string> lines;
};
