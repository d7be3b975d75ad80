#include "stage/GradientRamp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double ToLinear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double FromLinear(double c) {
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::clamp(s * 255.0, 0.0, 255.0);
}

// A channel value 0..255 to 8 bits, rounded through 16 bits as QColor keeps it.
std::uint8_t ToByte(double value) {
    return static_cast<std::uint8_t>(int(std::clamp(value, 0.0, 255.0) * 257.0 + 0.5) >> 8);
}

SwfRgba Mix(const SwfRgba& from, const SwfRgba& to, double t, bool linearLight) {
    auto channel = [&](int a, int b) {
        return ToByte(linearLight ? FromLinear(ToLinear(a) * (1 - t) + ToLinear(b) * t)
                                  : a * (1 - t) + b * t);
    };
    return SwfRgba{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b),
                   ToByte(from.a * (1 - t) + to.a * t)};
}

// The gradient's 256-entry colour ramp, laid down segment after segment in the file's order:
// a segment fills the entries from where the ramp stands up to its end ratio, its colours
// still measured from its start ratio; a segment going backwards fills nothing; a stop that
// repeats the ratio before it takes one entry of its own. The last colour fills the rest.
std::vector<SwfRgba> MakeRamp(const SwfGradient& gradient, const ColorTransform& transform,
                              int lead) {
    std::vector<SwfRgba> ramp;
    ramp.reserve(256);
    const auto& stops = gradient.stops;
    const bool linearLight = gradient.interpolation == SwfInterpolation::LinearRgb;
    std::vector<SwfRgba> colors;
    for (const SwfGradientStop& stop : stops) {
        colors.push_back(transform.Apply(stop.color));
    }
    ramp.assign(stops.front().ratio, colors.front());
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const int from = stops[i - 1].ratio;
        const int to = stops[i].ratio;
        if (from == to) {
            if (ramp.size() < 256) {
                ramp.push_back(colors[i - 1]);
            }
            continue;
        }
        while (int(ramp.size()) < to) {
            const double t =
                std::clamp(double(int(ramp.size()) + lead - from) / (to - from), 0.0, 1.0);
            ramp.push_back(Mix(colors[i - 1], colors[i], t, linearLight));
        }
    }
    ramp.resize(256, colors.back());
    return ramp;
}

}  // namespace

GradientRamp MakeGradientRamp(const SwfGradient& gradient, const ColorTransform& transform,
                              bool leading) {
    GradientRamp out{};
    if (gradient.stops.empty()) {
        return out;
    }
    const std::vector<SwfRgba> ramp = MakeRamp(gradient, transform, leading ? 1 : 0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = qPremultiply(qRgba(ramp[i].r, ramp[i].g, ramp[i].b, ramp[i].a));
    }
    return out;
}

const GradientRamp& GradientRampCache::Get(const SwfGradient& gradient,
                                           const ColorTransform& transform, bool leading) {
    if (!valid_ || leading_ != leading || !(transform_ == transform)) {
        ramp_ = MakeGradientRamp(gradient, transform, leading);
        valid_ = true;
        leading_ = leading;
        transform_ = transform;
    }
    return ramp_;
}
