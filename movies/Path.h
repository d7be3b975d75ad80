#pragma once

#include <vector>

namespace movies {

// A drawing path in twips: subpaths of straight and quadratic segments.
// Every subpath is closed when it is filled.
struct Point {
    double x = 0, y = 0;
};

struct Segment {
    bool curved = false;
    Point control;  // used when curved
    Point to;
};

struct Subpath {
    Point start;
    std::vector<Segment> segments;
};

class Path {
public:
    Path& MoveTo(double x, double y);
    Path& LineTo(double x, double y);
    Path& CurveTo(double controlX, double controlY, double x, double y);

    // Closed figures, each its own subpath, drawn clockwise on screen.
    Path& Ellipse(double cx, double cy, double rx, double ry);
    Path& Circle(double cx, double cy, double r) { return Ellipse(cx, cy, r, r); }
    Path& Rectangle(double x, double y, double width, double height);
    Path& RoundedRectangle(double x, double y, double width, double height, double radius);
    Path& Polygon(const std::vector<Point>& corners);

    const std::vector<Subpath>& Subpaths() const { return subpaths_; }

private:
    std::vector<Subpath> subpaths_;
};

}  // namespace movies
