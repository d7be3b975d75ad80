// The tablet: the pet pops a pill into its mouth, washes it down with a glass
// of water and smiles.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"
#include "movies/Props.h"

namespace movies {

namespace {

using art::Color;

// The gradient's centre is shifted up and left of the disc's, which puts the highlight there. The
// score line is stroked last, or the disc would cover it.
Shape Pill() {
    Shape shape;  // a round white tablet with a score line
    shape.FillAndStroke(Path().Circle(0, 0, 70),
                        FillStyle::Radial({-20, -25}, 90, 90,
                                          {{0, Color(255, 255, 255)}, {255, Color(214, 222, 240)}}),
                        {12, Color(150, 160, 190)});
    shape.Stroke(Path().MoveTo(-45, 0).LineTo(45, 0), {10, Color(170, 180, 205)});
    return shape;
}

// Layers go from back to front: translucent body, water, water surface, outline, highlight. The
// outline comes after the water so that it covers the seam along the walls.
Shape Glass() {
    // The rim's centre at the origin, the glass hanging below it.
    Path glass;
    glass.MoveTo(-150, 0)
        .LineTo(150, 0)
        .LineTo(120, 380)
        .CurveTo(0, 400, -120, 380)
        .LineTo(-150, 0);
    Path water;
    // The corners follow the slanted walls: at y = 130 the wall is at about x = 139.7 and the
    // water stops at 138.
    water.MoveTo(-138, 130)
        .CurveTo(0, 150, 138, 130)
        .LineTo(121, 370)
        .CurveTo(0, 390, -121, 370)
        .LineTo(-138, 130);
    Shape shape;
    shape.Fill(glass, FillStyle::Solid(Color(235, 248, 255, 120)));
    shape.Fill(water, FillStyle::Linear(
                          {0, 130}, {0, 390},
                          {{0, Color(150, 212, 255, 200)}, {255, Color(70, 150, 235, 220)}}));
    shape.Fill(Path().Ellipse(0, 134, 136, 22), FillStyle::Solid(Color(200, 236, 255, 220)));
    shape.Stroke(glass, {16, Color(110, 160, 210)});
    // This path stops at its fourth corner, since a filled subpath is closed back to its start
    // when written.
    shape.Fill(Path().MoveTo(-110, 30).LineTo(-80, 30).LineTo(-70, 330).LineTo(-92, 330),
               FillStyle::Solid(Color(255, 255, 255, 200)));
    return shape;
}

}  // namespace

// Each frame works out the pose in steps: the mouth's position first, then the paws and props that
// aim at it, then the face. The pet is placed last, once the pose is complete.
SwfWriter MakeTabletMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, Color(240, 250, 240));
    const uint16_t backdrop = movie.Define(
        art::Backdrop(Color(240, 250, 240), Color(218, 240, 222), Color(172, 210, 180, 150)));
    const PetFigure pet(movie);
    const uint16_t pill = movie.Define(Pill());
    const uint16_t glass = movie.Define(Glass());
    const uint16_t sparkle = movie.Define(props::Sparkle(Color(140, 230, 160)));

    art::Loop(movie.Root(), 84, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(backdrop, Matrix());

        PetPose pose;
        pose.breathe = Wave(phase, 2);
        // Uses the pose as it stands here. The squash and faceY set further down do not enter into
        // this point.
        const Point mouth = PetFigure::FacePoint(pose, 0, PetFigure::kMouthY);

        // The pill: held up in the left paw, popped in at 0.25.
        const double pillUp = Track(phase, {{0, 0}, {0.08, 0}, {0.24, 1}, {0.3, 1}, {0.4, 0}});
        // The pill starts towards the mouth at 0.2, while the paw is still finishing its lift,
        // which ends at 0.24.
        const double pillIn = Rise(phase, 0.2, 0.26);
        // Paw offsets count from a base point at (pose.x - 455, pose.y - 410), so a stage target
        // has that base subtracted. At pillUp 1 the paw lands on (mouth.x - 120, mouth.y + 40).
        pose.leftPaw.dx = Lerp(60, mouth.x - 120 - (pose.x - 455), pillUp);
        pose.leftPaw.dy = Lerp(-60, mouth.y + 40 - (pose.y - 410), pillUp);
        pose.leftPaw.angle = 0.5 * pillUp;
        if (phase > 0.88 || phase < 0.26) {
            const double shown = phase > 0.88 ? Rise(phase, 0.88, 0.96) : 1;
            // The spot where the paw holds the pill. With the paw fully raised it comes to
            // (mouth.x - 80, mouth.y - 80).
            const Point paw{pose.x - 455 + pose.leftPaw.dx + 40,
                            pose.y - 410 + pose.leftPaw.dy - 120};
            const Point at{Lerp(paw.x, mouth.x, pillIn), Lerp(paw.y, mouth.y, pillIn)};
            // On the way in, the pill shrinks from scale 1.3 to 0.6 and fades, so it is gone on
            // reaching the mouth.
            scene[40] = art::Put(pill, art::At(at.x, at.y, 0.3, 1.3 - 0.7 * pillIn),
                                 ColorTransform::Alpha(shown * (1 - pillIn)));
        }

        // The glass: lifted in the right paw, tipped to drink, set down.
        const double drink = Track(phase, {{0, 0}, {0.32, 0}, {0.45, 1}, {0.68, 1}, {0.8, 0}});
        // Confined to the stretch in which drink holds at 1, so the gulping wobble does not
        // disturb the lift or the setting down.
        const double sip = Pulse(phase, 0.45, 0.68, 0.04);
        const Point rest{pose.x + 470, pose.y - 470};
        const Point rim{Lerp(rest.x, mouth.x + 100, drink), Lerp(rest.y, mouth.y - 75, drink)};
        const double tip = -0.75 * drink - 0.12 * sip * (0.5 + 0.5 * Wave(phase, 8));
        const Matrix held = art::At(rim.x, rim.y, tip, 0.95);
        scene[art::kPetDepth + PetFigure::kHeldDepth + 1] = art::Put(glass, held);
        // The paw follows the glass, not the other way round: (140, 230) is a point by the right
        // wall in the glass's own coordinates. At rest, with scale 0.95 and no tilt, the paw
        // offset comes to (148, 158.5).
        const Matrix grip = held * Matrix::Translate(140, 230);
        pose.rightPaw.dx = grip.tx - (pose.x + 455);
        pose.rightPaw.dy = grip.ty - (pose.y - 410);
        pose.rightPaw.angle = tip;

        // The order of the branches matters. The pill branch ends at 0.3, before drink leaves 0 at
        // 0.32, and the smile waits until drink is back at 0 at 0.8.
        if (pillUp > 0.4 && phase < 0.3) {
            pose.mouth = Mouth::Open;
            pose.mouthOpen = pillUp;
        } else if (drink > 0.3) {
            pose.mouth = Mouth::Small;
            pose.eyes = Eyes::Closed;
            pose.mouthOpen = 0.6;
            pose.squash = -0.02 * sip;
            pose.faceY = -20 * drink;
        } else if (phase > 0.8 && phase < 0.96) {
            pose.eyes = Eyes::Happy;
            pose.blush = 1;
        }
        pose.lookX = -30 * pillUp;
        pose.lookY = -20 * pillUp;

        const double glow = Pulse(phase, 0.78, 0.96, 0.06);
        // Outside the pulse the sparkles are not in the scene at all. Their spin of phase * 4 is
        // no whole turn, but the jump at the loop's end falls while they are absent.
        if (glow > 0) {
            scene[70] = art::Put(sparkle, art::At(560, 700, phase * 4, 0.4 + 0.5 * glow),
                                 ColorTransform::Alpha(glow));
            scene[71] = art::Put(sparkle, art::At(1480, 560, -phase * 4, 0.3 + 0.4 * glow),
                                 ColorTransform::Alpha(glow));
        }
        pet.Place(scene, art::kPetDepth, pose);
        return scene;
    });
    return movie;
}

}  // namespace movies
