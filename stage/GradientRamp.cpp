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
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0) * 257.0) >> 8);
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

bool OnLine(QRgb before, QRgb middle, QRgb after, double t) {
    auto near = [t](int a, int m, int b) { return std::abs(a + (b - a) * t - m) <= 0.5; };
    return near(qRed(before), qRed(middle), qRed(after)) &&
           near(qGreen(before), qGreen(middle), qGreen(after)) &&
           near(qBlue(before), qBlue(middle), qBlue(after)) &&
           near(qAlpha(before), qAlpha(middle), qAlpha(after));
}

bool Jump(QRgb a, QRgb b) {
    constexpr int kJump = 16;
    return std::abs(qRed(a) - qRed(b)) > kJump || std::abs(qGreen(a) - qGreen(b)) > kJump ||
           std::abs(qBlue(a) - qBlue(b)) > kJump || std::abs(qAlpha(a) - qAlpha(b)) > kJump;
}

// The ramp as Qt stops: a point at the middle of each entry, and where neighbouring entries
// differ sharply a hard step at their border instead, so that Qt's blending between points
// neither blurs steps nor shifts smooth runs. Points on the straight line between their
// neighbours (checked at the last and the middle point of each run) are left out: Qt draws
// the same colours from far fewer stops.
QGradientStops RampStops(const GradientRamp& ramp) {
    const double n = double(ramp.size());
    std::vector<std::pair<double, QRgb>> points;
    points.push_back({0.0, ramp.front()});
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        const bool jumpBefore = i > 0 && Jump(ramp[i - 1], ramp[i]);
        const bool jumpAfter = i + 1 < ramp.size() && Jump(ramp[i], ramp[i + 1]);
        if (jumpBefore) {
            points.push_back({i / n + 1e-6, ramp[i]});
        }
        if (!jumpBefore || !jumpAfter) {
            points.push_back({(i + 0.5) / n, ramp[i]});
        }
        if (jumpAfter) {
            points.push_back({(i + 1) / n - 1e-6, ramp[i]});
        }
    }
    points.push_back({1.0, ramp.back()});
    auto color = [](QRgb c) { return QColor::fromRgba(qUnpremultiply(c)); };
    QGradientStops stops;
    stops.append({points.front().first, color(points.front().second)});
    std::size_t anchor = 0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        auto onLine = [&](std::size_t k) {
            const double t = (points[k].first - points[anchor].first) /
                             (points[i + 1].first - points[anchor].first);
            return OnLine(points[anchor].second, points[k].second, points[i + 1].second, t);
        };
        if (!onLine(i) || !onLine((anchor + i + 1) / 2)) {
            stops.append({points[i].first, color(points[i].second)});
            anchor = i;
        }
    }
    stops.append({points.back().first, color(points.back().second)});
    return stops;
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
        stops_.clear();
        valid_ = true;
        leading_ = leading;
        transform_ = transform;
    }
    return ramp_;
}

const QGradientStops& GradientRampCache::Stops(const SwfGradient& gradient,
                                               const ColorTransform& transform, bool leading) {
    const GradientRamp& ramp = Get(gradient, transform, leading);
    if (stops_.isEmpty()) {
        stops_ = RampStops(ramp);
    }
    return stops_;
}
