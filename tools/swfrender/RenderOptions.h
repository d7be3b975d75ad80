#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stage/draw/RenderQuality.h"

// The command line of swfrender:
//   swfrender MOVIE.swf [--frame N] [--quality low|high] [--size WxH] -o OUT.png
//   swfrender MOVIE.swf [--frame N] --sound OUT.wav   (the sound of frames 1 to N; -o too)
//   swfrender MOVIE.swf --info
//   swfrender MOVIE.swf --trace [--frame N] [-o OUT.png]: prints the scripts' trace lines
struct RenderOptions {
    std::string movie;
    bool info = false;
    bool trace = false;
    int frame = 1;
    stage::RenderQuality quality = stage::RenderQuality::High;
    int width = 0;  // 0: the movie's own size
    int height = 0;
    std::string output;
    std::string sound;  // empty: no sound written
};

inline constexpr int kMaxRenderSide = 8192;
inline constexpr int kMaxRenderFrame = 10'000'000;

// The options, or a one-line message saying what is wrong with the arguments.
struct ParsedOptions {
    std::optional<RenderOptions> options;
    std::string error;
};

ParsedOptions ParseRenderOptions(const std::vector<std::string>& args);
