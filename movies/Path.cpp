/*
 * Collects an outline as subpaths, each a start point followed by line or quadratic segments.
 * Lines and curves extend the last subpath, while the closed figures are composed from the same
 * three basic calls, so each opens a subpath of its own and ends at its start. Calls return the
 * path itself and can be chained.
 */
#include "movies/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace movies {

Path& Path::MoveTo(double x, double y) {
    subpaths_.push_back({{x, y}, {}});
    return *this;
}

Path& Path::LineTo(double x, double y) {
    // A segment needs a subpath to belong to, so a path that begins with a line starts at the
    // origin.
    if (subpaths_.empty()) {
        MoveTo(0, 0);
    }
    subpaths_.back().segments.push_back({false, {}, {x, y}});
    return *this;
}

Path& Path::CurveTo(double controlX, double controlY, double x, double y) {
    if (subpaths_.empty()) {
        MoveTo(0, 0);
    }
    subpaths_.back().segments.push_back({true, {controlX, controlY}, {x, y}});
    return *this;
}

Path& Path::Ellipse(double cx, double cy, double rx, double ry) {
    // Eight quadratic arcs of 45 degrees; each control point lies on the
    // bisecting ray, 1 / cos(22.5 degrees) times the radius out.
    constexpr double step = std::numbers::pi / 4;
    // About 1.082, so a radius of 100 puts the control point at 108.2, where the tangents at the
    // arc's two ends meet; neighbouring arcs therefore join without a corner.
    const double reach = 1 / std::cos(step / 2);
    MoveTo(cx + rx, cy);
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * step;
        const double end = i * step;
        CurveTo(cx + rx * reach * std::cos(mid), cy + ry * reach * std::sin(mid),
                cx + rx * std::cos(end), cy + ry * std::sin(end));
    }
    return *this;
}

Path& Path::Rectangle(double x, double y, double width, double height) {
    return Polygon({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
}

Path& Path::RoundedRectangle(double x, double y, double width, double height, double radius) {
    // Half the shorter side is the limit, or opposite corners would overlap: 100 by 40 with radius
    // 30 gets 20, and its upright sides shrink to nothing.
    const double r = std::min({radius, width / 2, height / 2});
    const double right = x + width, bottom = y + height;
    MoveTo(x + r, y);
    LineTo(right - r, y);
    CurveTo(right, y, right, y + r);
    LineTo(right, bottom - r);
    CurveTo(right, bottom, right - r, bottom);
    LineTo(x + r, bottom);
    CurveTo(x, bottom, x, bottom - r);
    LineTo(x, y + r);
    CurveTo(x, y, x + r, y);
    return *this;
}

Path& Path::Polygon(const std::vector<Point>& corners) {
    // front() needs at least one corner; an empty list leaves the path unchanged.
    if (corners.empty()) {
        return *this;
    }
    MoveTo(corners.front().x, corners.front().y);
    for (size_t i = 1; i < corners.size(); ++i) {
        LineTo(corners[i].x, corners[i].y);
    }
    LineTo(corners.front().x, corners.front().y);
    return *this;
}

}  // namespace movies
