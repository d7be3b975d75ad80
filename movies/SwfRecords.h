#pragma once

#include <cstdint>

#include "movies/BitWriter.h"

// The plain records the format shares between tags. Lengths are in twips
// (20 to a pixel) unless a name says otherwise.

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct Rect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// x' = a x + c y + tx, y' = b x + d y + ty, as MATRIX defines it
// (a = ScaleX, b = RotateSkew0, c = RotateSkew1, d = ScaleY).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix Translate(double x, double y);
    static Matrix Scale(double sx, double sy);
    static Matrix Rotate(double radians);  // clockwise on screen, where y points down
    // this after other: (A * B) p = A (B p).
    Matrix operator*(const Matrix& other) const;
    bool operator==(const Matrix&) const = default;
};

// Each channel becomes channel * mult + add, clamped to 0..255; alpha too.
struct ColorTransform {
    double rMult = 1, gMult = 1, bMult = 1, aMult = 1;
    double rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;

    static ColorTransform Alpha(double alpha);
    // this after other, for transforms nested down a display tree.
    ColorTransform operator*(const ColorTransform& other) const;
    bool operator==(const ColorTransform&) const = default;
};

void WriteRgb(BitWriter& out, const Rgba& color);
void WriteRgba(BitWriter& out, const Rgba& color);
void WriteRect(BitWriter& out, const Rect& rect);
// The stored MATRIX rounds the translation to whole twips and leaves out the
// scale and rotate parts when they are identity.
void WriteMatrix(BitWriter& out, const Matrix& matrix);
// CXFORMWITHALPHA: terms in 8.8 fixed point; absent groups are left out.
void WriteColorTransformWithAlpha(BitWriter& out, const ColorTransform& transform);
