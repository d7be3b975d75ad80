// The end of a long life: the old pet, grey and calm, in little spectacles,
// with a halo and small wings, rises slowly up a beam of light and fades.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"
#include "movies/Props.h"

namespace movies {

namespace {

using art::Color;

Shape Beam() {
    Shape shape;
    const double s = art::kStageTwips;
    // The beam widens from 640 at the top to 1280 at the foot. The gradient spans the foot, so
    // alpha is 0 at the lower corners, 170 on the centre line and about 85 at the upper corners.
    shape.Fill(Path().Polygon({{s * 0.34, 0}, {s * 0.66, 0}, {s * 0.82, s}, {s * 0.18, s}}),
               FillStyle::Linear({s * 0.18, 0}, {s * 0.82, 0},
                                 {{0, Color(255, 250, 220, 0)},
                                  {128, Color(255, 250, 220, 170)},
                                  {255, Color(255, 250, 220, 0)}}));
    return shape;
}

Shape Halo() {
    Shape shape;
    // The strongest stop, 170 of 255, falls at 220 of the 330 half-width, close to the ring at
    // 240; the middle stays clear.
    shape.Fill(Path().Ellipse(0, 0, 330, 90), FillStyle::Radial({0, 0}, 330, 90,
                                                                {{0, Color(255, 240, 160, 0)},
                                                                 {170, Color(255, 236, 140, 120)},
                                                                 {255, Color(255, 236, 140, 0)}}));
    shape.Stroke(Path().Ellipse(0, 0, 240, 60), {46, Color(255, 214, 90)});
    shape.Stroke(Path().Ellipse(0, -6, 240, 58), {14, Color(255, 248, 200)});
    return shape;
}

Shape Wing() {
    // The pet's left wing, its root at the origin, spreading left and up.
    Path wing;
    // A rounded top edge out to the tip, then three soft feathers back.
    wing.MoveTo(0, 0)
        .CurveTo(-150, -310, -430, -230)
        .CurveTo(-490, -160, -400, -110)
        .CurveTo(-430, -20, -330, -10)
        .CurveTo(-300, 80, -200, 50)
        .CurveTo(-90, 90, 0, 0);
    Shape shape;
    shape.FillAndStroke(wing,
                        FillStyle::Radial({-120, -60}, 420, 320,
                                          {{0, Color(255, 255, 252)}, {255, Color(232, 230, 248)}}),
                        {18, Color(190, 184, 214)});
    // This line and the next start where two feather curves meet, at (-330, -10) and (-400, -110),
    // so a change to the outline has to move them too.
    shape.Stroke(Path().MoveTo(-330, -10).CurveTo(-250, -60, -150, -40),
                 {12, Color(200, 194, 222)});
    shape.Stroke(Path().MoveTo(-400, -110).CurveTo(-300, -150, -170, -120),
                 {12, Color(200, 194, 222)});
    return shape;
}

Shape Spectacles() {
    // Two round lenses joined by a bridge, centred between the eyes, under
    // bushy white brows.
    Shape shape;
    // Multiplying each x by side mirrors the brow, so one set of points serves both eyes.
    for (double side : {-1.0, 1.0}) {
        Path brow;
        brow.MoveTo(side * 80, -180)
            .CurveTo(side * 190, -330, side * 350, -210)
            .CurveTo(side * 220, -210, side * 80, -180);
        shape.FillAndStroke(brow, FillStyle::Solid(Color(250, 250, 255)),
                            {18, Color(150, 146, 170)});
    }
    const LineStyle frame{22, Color(120, 96, 70)};
    // The lenses take their centres from the figure's own kEyeX and follow it if it changes; the
    // bridge and the brows use fixed numbers and would need adjusting by hand. Height 0 is the eye
    // line, and the caller moves it to kEyeY.
    shape.FillAndStroke(Path().Circle(-PetFigure::kEyeX, 0, 150),
                        FillStyle::Solid(Color(255, 255, 255, 50)), frame);
    shape.FillAndStroke(Path().Circle(PetFigure::kEyeX, 0, 150),
                        FillStyle::Solid(Color(255, 255, 255, 50)), frame);
    shape.Stroke(Path().MoveTo(-70, -20).CurveTo(0, -60, 70, -20), frame);
    return shape;
}

}  // namespace

// Computes 96 scenes, a four-second loop at 24 frames a second. The pose is filled in first, since
// the wings, glasses and halo take their matrices from it.
SwfWriter MakeEndMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, Color(236, 228, 250));
    const uint16_t backdrop = movie.Define(
        art::Backdrop(Color(236, 228, 250), Color(255, 236, 222), Color(230, 200, 190, 120)));
    const uint16_t beam = movie.Define(Beam());
    const PetFigure pet(movie);
    const uint16_t halo = movie.Define(Halo());
    const uint16_t wing = movie.Define(Wing());
    const uint16_t glasses = movie.Define(Spectacles());
    const uint16_t sparkle = movie.Define(props::Sparkle(Color(255, 226, 140)));

    art::Loop(movie.Root(), 96, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(backdrop, Matrix());
        // Alpha swings between 0.5 and 1, twice a loop.
        scene[2] = art::Put(beam, Matrix(), ColorTransform::Alpha(0.75 + 0.25 * Wave(phase, 2)));

        // Rises from the ground and fades out high up (to 0.8); then, unseen,
        // it is back on the ground and fades in there again.
        const bool away = phase < 0.82;
        // The drop from the top back to the ground falls between frame 78 (phase 0.8125) and frame
        // 79 (0.823). It goes unseen because shown is 0 from 0.8 to 0.84; shown then climbs
        // towards the 1 it has at phase 0.
        const double rise = away ? Rise(phase, 0, 0.8) : 0;
        const double shown = away ? 1 - Rise(phase, 0.58, 0.8) : Rise(phase, 0.84, 1);
        PetPose pose;
        pose.scale = 0.82;
        pose.lift = 950 * rise + 30 * Wave(phase, 2);
        pose.breathe = Wave(phase, 2);
        pose.tilt = 0.04 * Wave(phase);
        pose.eyes = Eyes::Closed;
        pose.mouth = Mouth::Smile;
        pose.blush = 0.5;
        pose.leftPaw = {30, 30, 0.3};
        pose.rightPaw = {-30, 30, -0.3};
        const double grey = 0.5;
        // Halving a channel and adding about 112 squeezes 0 to 255 into roughly 112 to 240, which
        // turns the colours pale and greyish. The alpha factor is shown, so the same transform
        // also does the fading.
        const ColorTransform old = art::Tint(grey, grey, grey * 1.04, shown, 112, 110, 116);
        pose.color = old;

        // The wings and the halo are multiplied onto this matrix, so they move with the body and
        // need only offsets of their own.
        const Matrix body = PetFigure::BodyMatrix(pose);
        const double flap = 0.18 * Wave(phase, 4);
        // Depths 14 and 15 lie below kPetDepth, which puts the wings behind the pet.
        scene[14] = art::Put(wing, body * art::At(-380, -700, flap), ColorTransform::Alpha(shown));
        // An sx of -1 mirrors the wing, and the negated flap makes both tips rise and fall
        // together. The sy of 1 must be given: left out, it would repeat -1 and turn the wing
        // upside down.
        scene[15] =
            art::Put(wing, body * art::At(380, -700, -flap, -1, 1), ColorTransform::Alpha(shown));
        pet.Place(scene, art::kPetDepth, pose);
        // The glasses take the pet's own tint as well as its face matrix, so they grey and fade
        // along with it.
        scene[art::kPetDepth + PetFigure::kFrontDepth] = art::Put(
            glasses, PetFigure::FaceMatrix(pose) * Matrix::Translate(0, PetFigure::kEyeY), old);
        scene[45] = art::Put(halo, body * Matrix::Translate(0, -1400 + 30 * Wave(phase, 2)),
                             ColorTransform::Alpha(shown));

        // Light motes drift up the beam.
        for (int i = 0; i < 5; ++i) {
            // Offsets of a fifth spread the five motes evenly along the beam. Each climbs from
            // 1850 to 150 once a loop, and Hop makes it fully transparent at both ends, which
            // hides the jump back down and the reset of its turn.
            const double t = Cycle(phase, 1, i / 5.0);
            const double x = 650 + 170 * i + 60 * Wave(t, 2);
            const double y = Lerp(1850, 150, t);
            // The sizes alternate between 0.45 and 0.65, and each mote needs a depth of its own,
            // here 50 to 54.
            scene[50 + i] = art::Put(sparkle, art::At(x, y, 3 * t, 0.45 + 0.2 * (i % 2)),
                                     ColorTransform::Alpha(Hop(t, 0, 1)));
        }
        return scene;
    });
    return movie;
}

}  // namespace movies
