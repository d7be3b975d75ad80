#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// The plain records the format's tags share, as a reader gives them and a writer takes them.
// Lengths are in twips (see Units.h) unless a name says otherwise.
namespace swf {

struct Rect {
    std::int32_t xMin = 0;
    std::int32_t xMax = 0;
    std::int32_t yMin = 0;
    std::int32_t yMax = 0;

    bool operator==(const Rect&) const = default;
};

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool operator==(const Rgba&) const = default;
};

// MATRIX: x' = a*x + c*y + tx, y' = b*x + d*y + ty
// (a = ScaleX, b = RotateSkew0, c = RotateSkew1, d = ScaleY).
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static Matrix Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise on screen, where y points down.
    static Matrix Rotate(double radians) {
        const double cos = std::cos(radians);
        const double sin = std::sin(radians);
        return {cos, sin, -sin, cos, 0, 0};
    }
    // This after other: (A * B) p = A (B p).
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool operator==(const Matrix&) const = default;
};

// A MATRIX as a tag stores it: scale and skew in 16.16 fixed point, the translation in twips.
// Every matrix a tag holds fits exactly, in half the room of a Matrix.
struct FixedMatrix {
    std::int32_t a = 65536;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::int32_t d = 65536;
    std::int32_t tx = 0;
    std::int32_t ty = 0;

    Matrix ToMatrix() const {
        return {a / 65536.0, b / 65536.0, c / 65536.0, d / 65536.0, double(tx), double(ty)};
    }
    bool operator==(const FixedMatrix&) const = default;
};

// CXFORM and CXFORMWITHALPHA as stored: channel' = channel * mul / 256 + add, clamped to
// 0..255.
struct Cxform {
    std::int32_t rMul = 256;
    std::int32_t gMul = 256;
    std::int32_t bMul = 256;
    std::int32_t aMul = 256;
    std::int32_t rAdd = 0;
    std::int32_t gAdd = 0;
    std::int32_t bAdd = 0;
    std::int32_t aAdd = 0;

    bool operator==(const Cxform&) const = default;
};

struct GradientStop {
    std::uint8_t ratio = 0;  // 0 at the gradient's start, 255 at its end
    Rgba color;

    bool operator==(const GradientStop&) const = default;
};

// The 2-bit codes of GRADIENT's SpreadMode and InterpolationMode.
enum class Spread : std::uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };
enum class Interpolation : std::uint8_t { Rgb = 0, LinearRgb = 1 };

struct Gradient {
    Spread spread = Spread::Pad;
    Interpolation interpolation = Interpolation::Rgb;
    std::vector<GradientStop> stops;
    double focalPoint = 0;  // -1..1 along the gradient's x axis, focal gradients only

    bool operator==(const Gradient&) const = default;
};

// FILLSTYLE's type byte.
enum class FillStyleCode : std::uint8_t {
    Solid = 0x00,
    LinearGradient = 0x10,
    RadialGradient = 0x12,
    FocalGradient = 0x13,
    RepeatingBitmap = 0x40,
    ClippedBitmap = 0x41,
    NonSmoothedRepeatingBitmap = 0x42,
    NonSmoothedClippedBitmap = 0x43,
};

enum class FillType { Solid, LinearGradient, RadialGradient, FocalGradient, Bitmap };

struct FillStyle {
    FillType type = FillType::Solid;
    Rgba color;
    Matrix matrix;  // gradient or bitmap space (one unit a bitmap pixel) to shape space
    Gradient gradient;
    std::uint16_t bitmapId = 0;  // bitmap fills
    bool bitmapRepeat = false;   // tiled, or the edge pixels stretched outside the bitmap
    bool bitmapSmoothed = false;

    bool operator==(const FillStyle&) const = default;
};

// The 2-bit codes of LINESTYLE2's caps and join.
enum class Cap : std::uint8_t { Round = 0, None = 1, Square = 2 };
enum class Join : std::uint8_t { Round = 0, Bevel = 1, Miter = 2 };

struct LineStyle {
    std::uint16_t width = 0;
    Rgba color;
    Cap startCap = Cap::Round;
    Cap endCap = Cap::Round;
    Join join = Join::Round;
    double miterLimit = 3;
    bool hasFill = false;
    FillStyle fill;  // when hasFill: the stroke is painted with this fill
    // LINESTYLE2's scaling: whether the width follows the horizontal and the vertical scale of
    // the shape's placement.
    bool scaleX = true;
    bool scaleY = true;

    bool operator==(const LineStyle&) const = default;
};

// One SHAPERECORD. A style change moves the pen and/or picks styles; an edge draws from the pen.
struct ShapeRecord {
    enum class Kind : std::uint8_t { StyleChange, StraightEdge, CurvedEdge };
    Kind kind = Kind::StyleChange;
    // StyleChange
    bool hasMove = false;
    bool hasFill0 = false;
    bool hasFill1 = false;
    bool hasLine = false;
    bool hasNewStyles = false;
    std::int32_t moveX = 0;
    std::int32_t moveY = 0;
    std::uint32_t fill0 = 0;
    std::uint32_t fill1 = 0;
    std::uint32_t line = 0;
    std::uint32_t newStylesIndex = 0;  // index into Shape::extraStyles
    // Edges: a straight edge's anchor is relative to the previous point; a curve's control
    // point is relative to the previous point and its anchor relative to the control point.
    std::int32_t controlDx = 0;
    std::int32_t controlDy = 0;
    std::int32_t anchorDx = 0;
    std::int32_t anchorDy = 0;

    bool operator==(const ShapeRecord&) const = default;
};

struct Styles {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;

    bool operator==(const Styles&) const = default;
};

}  // namespace swf
