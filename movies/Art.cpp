/*
 * Builds the matrices, placements, tints and backdrop shape from which the movies put their scenes
 * together; the functions keep no state.
 */
#include "movies/Art.h"

namespace movies::art {

Matrix At(double x, double y, double angle, double sx, double sy) {
    // A zero sy repeats sx, so a lone 1.35 scales both axes, while -1, 1 mirrors left to right.
    return Matrix::Translate(x, y) * Matrix::Rotate(angle) * Matrix::Scale(sx, sy == 0 ? sx : sy);
}

Placement Put(uint16_t character, const Matrix& matrix, const ColorTransform& color) {
    return {character, matrix, color, 0};
}

ColorTransform Tint(double r, double g, double b, double a, double addR, double addG, double addB) {
    return {{r, g, b, a}, {addR, addG, addB, 0}};
}

Shape Backdrop(Rgba top, Rgba bottom, Rgba floor) {
    Shape shape;
    const double s = kStageTwips;
    shape.Fill(Path().Rectangle(0, 0, s, s),
               FillStyle::Linear({0, 0}, {0, s}, {{0, top}, {255, bottom}}));
    // The outer stop keeps the floor's colour at zero alpha, so the rim fades without changing
    // hue.
    Rgba clearFloor = floor;
    clearFloor.a = 0;
    shape.Fill(Path().Ellipse(s / 2, s * 0.9, s * 0.56, s * 0.13),
               FillStyle::Radial({s / 2, s * 0.9}, s * 0.56, s * 0.13,
                                 {{0, floor}, {170, floor}, {255, clearFloor}}));
    return shape;
}

}  // namespace movies::art
