/*
 * Turns the argument list into render options, or into a message about the first thing found
 * wrong. One pass fills in the options, and the checks on combinations wait until it is done, so
 * the arguments may come in any order. A result with no options set is how the caller recognises
 * an error.
 */
#include "tools/swfrender/RenderOptions.h"

#include <charconv>

namespace {

// The whole text must be a number: "12x" stops before the end and fails, as does a leading space
// or plus sign. A number out of range may still have been stored in value, so callers give up the
// parse on false.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end && value >= low && value <= high;
}

// Splits at the first x: "640x480" gives 640 and 480, while "640x480x2" leaves "480x2" as the
// height and fails. A capital X is not accepted.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), 1, kMaxRenderSide, width) &&
           ParseInt(text.substr(x + 1), 1, kMaxRenderSide, height);
}

ParsedOptions Error(const std::string& message) {
    return ParsedOptions{std::nullopt, message};
}

}  // namespace

ParsedOptions ParseRenderOptions(const std::vector<std::string>& args) {
    RenderOptions options;
    // Set by any option that takes a value, since --info refuses them.
    bool rendering = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--info") {
            options.info = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--frame" || arg == "--quality" || arg == "--size" || arg == "-o" ||
                   arg == "--sound") {
            if (!hasValue) {
                return Error(arg + " needs a value");
            }
            // The next argument is taken as the value even if it starts with a dash, and the loop
            // steps past it.
            const std::string& value = args[++i];
            rendering = true;
            if (arg == "--frame" && !ParseInt(value, 1, kMaxRenderFrame, options.frame)) {
                return Error("bad frame number: " + value);
            }
            if (arg == "--quality") {
                if (value != "low" && value != "high") {
                    return Error("quality must be low or high: " + value);
                }
                options.quality =
                    value == "low" ? stage::RenderQuality::Low : stage::RenderQuality::High;
            }
            if (arg == "--size" && !ParseSize(value, options.width, options.height)) {
                return Error("bad size (want WxH): " + value);
            }
            if (arg == "-o") {
                options.output = value;
            }
            if (arg == "--sound") {
                options.sound = value;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Error("unknown option: " + arg);
        } else if (options.movie.empty()) {
            // An empty argument also lands here and leaves the movie unnamed, which ends in the
            // usage text unless another argument names one.
            options.movie = arg;
        } else {
            return Error("more than one movie given: " + arg);
        }
    }
    const char* usage =
        "usage: swfrender MOVIE.swf [--frame N] [--quality low|high] [--size WxH] -o OUT.png"
        " | swfrender MOVIE.swf [--frame N] --sound OUT.wav | swfrender MOVIE.swf --info"
        " | swfrender MOVIE.swf --trace [--frame N] [-o OUT.png]";
    if (options.movie.empty()) {
        return Error(usage);
    }
    if (options.info && rendering) {
        return Error("--info takes no other options");
    }
    if (options.info && options.trace) {
        return Error("--info takes no other options");
    }
    // A plain run must have something to write, a picture or a sound; --info and --trace print
    // instead.
    if (!options.info && !options.trace && options.output.empty() && options.sound.empty()) {
        return Error(usage);
    }
    return ParsedOptions{options, {}};
}
