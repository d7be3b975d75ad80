#include "stage/draw/GradientRamp.h"

#include <algorithm>
#include <cmath>

namespace stage {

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

swf::Rgba Mix(const swf::Rgba& from, const swf::Rgba& to, double t, bool linearLight) {
    auto channel = [&](int a, int b) {
        return ToByte(linearLight ? FromLinear(ToLinear(a) * (1 - t) + ToLinear(b) * t)
                                  : a * (1 - t) + b * t);
    };
    return swf::Rgba{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b),
                     ToByte(from.a * (1 - t) + to.a * t)};
}

QRgb Premultiplied(const swf::Rgba& c) {
    return qPremultiply(qRgba(c.r, c.g, c.b, c.a));
}

// Premultiplied(Mix(from, to, t, false)), without the clamps its values never need: a mix of
// two bytes lies within 0..255.
QRgb MixPremultiplied(const swf::Rgba& from, const swf::Rgba& to, double t) {
    const double s = 1 - t;
    auto channel = [&](int a, int b) { return QRgb(int((a * s + b * t) * 257.0 + 0.5) >> 8); };
    return qPremultiply(channel(from.a, to.a) << 24 | channel(from.r, to.r) << 16 |
                        channel(from.g, to.g) << 8 | channel(from.b, to.b));
}

}  // namespace

// The gradient's 256-entry colour ramp, laid down segment after segment in the file's order:
// a segment fills the entries from where the ramp stands up to its end ratio, its colours
// still measured from its start ratio; a segment going backwards fills nothing; a stop that
// repeats the ratio before it takes one entry of its own. The last colour fills the rest.
GradientRamp MakeGradientRamp(const swf::Gradient& gradient, const swf::ColorTransform& transform,
                              bool leading) {
    GradientRamp ramp{};
    const auto& stops = gradient.stops;
    if (stops.empty()) {
        return ramp;
    }
    const int lead = leading ? 1 : 0;
    const bool linearLight = gradient.interpolation == swf::Interpolation::LinearRgb;
    swf::Rgba previous = transform.Apply(stops.front().color);
    std::size_t next = 0;
    while (next < stops.front().ratio) {
        ramp[next++] = Premultiplied(previous);
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const swf::Rgba color = transform.Apply(stops[i].color);
        const int from = stops[i - 1].ratio;
        const int to = stops[i].ratio;
        if (from == to) {
            if (next < ramp.size()) {
                ramp[next++] = Premultiplied(previous);
            }
        }
        while (from != to && int(next) < to) {
            const double t = std::clamp(double(int(next) + lead - from) / (to - from), 0.0, 1.0);
            ramp[next++] = linearLight ? Premultiplied(Mix(previous, color, t, true))
                                       : MixPremultiplied(previous, color, t);
        }
        previous = color;
    }
    while (next < ramp.size()) {
        ramp[next++] = Premultiplied(previous);
    }
    return ramp;
}

const GradientRamp& GradientRampCache::Get(const swf::Gradient& gradient,
                                           const swf::ColorTransform& transform, bool leading) {
    return ramps_.Get({leading, transform},
                      [&] { return MakeGradientRamp(gradient, transform, leading); });
}

}  // namespace stage
