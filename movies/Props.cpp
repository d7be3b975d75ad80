/*
 * Builds small decorative shapes from layered paths, each layer painted over the one before. The
 * functions share no state; each returns a new shape that the caller defines and places.
 */
#include "movies/Props.h"

#include "movies/Art.h"

namespace movies {

namespace props {

using art::Color;

// Each side bends towards a control point near the centre: the upper right one passes through (32,
// -32), where a straight side would pass (50, -50). The glow fades to the same colour at alpha 0,
// so only its opacity changes.
Shape Sparkle(Rgba color) {
    Path star;
    const double r = 100, waist = 14;
    star.MoveTo(0, -r)
        .CurveTo(waist, -waist, r, 0)
        .CurveTo(waist, waist, 0, r)
        .CurveTo(-waist, waist, -r, 0)
        .CurveTo(-waist, -waist, 0, -r);
    Shape shape;
    Rgba clear = color;
    clear.a = 0;
    shape.Fill(Path().Circle(0, 0, 70),
               FillStyle::Radial({0, 0}, 70, 70, {{0, color}, {255, clear}}));
    shape.Fill(star, FillStyle::Solid(color));
    shape.Fill(Path().Circle(0, 0, 22), FillStyle::Solid(Color(255, 255, 255)));
    return shape;
}

// The highlight and outline are derived from the given colour, with the highlight's channels
// capped at 255. For (230, 80, 100) they are (255, 170, 190) and (172, 40, 50). Both keep the
// given alpha, while the white shine has its own.
Shape Heart(Rgba color) {
    Path heart;
    heart.MoveTo(0, -45)
        .CurveTo(30, -105, 75, -90)
        .CurveTo(120, -75, 110, -20)
        .CurveTo(95, 40, 0, 95)
        .CurveTo(-95, 40, -110, -20)
        .CurveTo(-120, -75, -75, -90)
        .CurveTo(-30, -105, 0, -45);
    const Rgba light = Color(std::min(255, color.r + 60), std::min(255, color.g + 90),
                             std::min(255, color.b + 90), color.a);
    Shape shape;
    shape.FillAndStroke(heart, FillStyle::Radial({-35, -45}, 150, 150, {{0, light}, {255, color}}),
                        {16, Color(color.r * 3 / 4, color.g / 2, color.b / 2, color.a)});
    shape.Fill(Path().Ellipse(-55, -50, 26, 17), FillStyle::Solid(Color(255, 255, 255, 190)));
    return shape;
}

// Opacity rises from 20 in the middle to 70 at 180 / 255, about 71 twips out, and to 150 at the
// rim.
Shape SoapBubble() {
    Shape shape;
    shape.FillAndStroke(Path().Circle(0, 0, 100),
                        FillStyle::Radial({0, 0}, 100, 100,
                                          {{0, Color(255, 255, 255, 20)},
                                           {180, Color(210, 236, 255, 70)},
                                           {255, Color(190, 170, 255, 150)}}),
                        {10, Color(255, 255, 255, 200)});
    shape.Fill(Path().Ellipse(-38, -42, 30, 20), FillStyle::Solid(Color(255, 255, 255, 220)));
    return shape;
}

Shape WaterDrop() {
    Path drop;
    drop.MoveTo(0, -75)
        .CurveTo(48, 5, 45, 35)
        .CurveTo(38, 75, 0, 75)
        .CurveTo(-38, 75, -45, 35)
        .CurveTo(-48, 5, 0, -75);
    // Flat colours: drops come in dozens, and flat fills draw fastest.
    Shape shape;
    shape.Fill(drop, FillStyle::Solid(Color(110, 186, 245, 225)));
    shape.Fill(Path().Ellipse(-14, 28, 16, 24), FillStyle::Solid(Color(240, 252, 255, 230)));
    return shape;
}

}  // namespace props

}  // namespace movies
