// The injection: a syringe comes to the pet's arm, the pet winces, then the
// syringe leaves, a plaster stays a while and relief comes with a sparkle.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"
#include "movies/Props.h"

namespace movies {

namespace {

using art::Color;

// The syringe lies along +x with the needle's tip at the origin.
constexpr double kBarrelStart = 170, kBarrelEnd = 560;

// The needle, its collar, the glass, the flange and the scale marks. The glass is partly
// transparent so that liquid and plunger, placed at lower depths, show through it.
Shape Barrel() {
    Shape shape;
    shape.Stroke(Path().MoveTo(4, 0).LineTo(kBarrelStart, 0), {16, Color(150, 160, 176)});
    shape.FillAndStroke(Path().RoundedRectangle(kBarrelStart - 30, -30, 40, 60, 10),
                        FillStyle::Solid(Color(200, 210, 224)), {10, Color(120, 130, 150)});
    shape.FillAndStroke(
        Path().RoundedRectangle(kBarrelStart, -62, kBarrelEnd - kBarrelStart, 124, 26),
        FillStyle::Linear({0, -62}, {0, 62},
                          {{0, Color(255, 255, 255, 150)},
                           {120, Color(230, 240, 255, 90)},
                           {255, Color(190, 210, 240, 150)}}),
        {14, Color(120, 140, 180)});
    shape.FillAndStroke(Path().RoundedRectangle(kBarrelEnd - 10, -100, 30, 200, 12),
                        FillStyle::Solid(Color(220, 228, 240)), {10, Color(120, 130, 150)});
    for (int mark = 1; mark < 5; ++mark) {
        // Marks at 245, 320, 395 and 470, all between the barrel's ends at 170 and 560. Changing
        // those ends means checking this spacing.
        const double x = kBarrelStart + mark * 75;
        shape.Stroke(Path().MoveTo(x, -62).LineTo(x, -30), {8, Color(120, 140, 180)});
    }
    return shape;
}

Shape Liquid() {
    Shape shape;  // 100 twips long from the barrel's front; scaled along x
    // The gradient runs across the barrel, so stretching the shape along x does not change its
    // look. Its height of 100 stays inside the glass, which is 124 high.
    shape.Fill(
        Path().Rectangle(0, -50, 100, 100),
        FillStyle::Linear({0, -50}, {0, 50},
                          {{0, Color(170, 240, 220, 220)}, {255, Color(60, 200, 170, 220)}}));
    return shape;
}

Shape Plunger() {
    Shape shape;  // its stopper's face at the origin
    // As high as the liquid, so that the two meet along the whole face.
    shape.FillAndStroke(Path().Rectangle(0, -50, 40, 100), FillStyle::Solid(Color(80, 84, 100)),
                        {8, Color(50, 54, 70)});
    shape.FillAndStroke(Path().Rectangle(40, -14, 380, 28), FillStyle::Solid(Color(236, 240, 248)),
                        {10, Color(120, 130, 150)});
    shape.FillAndStroke(Path().RoundedRectangle(420, -80, 36, 160, 14),
                        FillStyle::Solid(Color(236, 240, 248)), {10, Color(120, 130, 150)});
    return shape;
}

Shape Plaster() {
    Shape shape;
    // Centred on the origin, so that turning and scaling it leaves its middle on the chosen spot.
    shape.FillAndStroke(Path().RoundedRectangle(-120, -45, 240, 90, 40),
                        FillStyle::Solid(Color(250, 214, 170)), {10, Color(210, 160, 120)});
    shape.Fill(Path().RoundedRectangle(-45, -32, 90, 64, 12),
               FillStyle::Solid(Color(255, 240, 226)));
    return shape;
}

}  // namespace

// Each frame is worked out from the phase alone: first the pose, then the syringe, plaster and
// sparkles. The arm and plaster positions come from the finished pose, so later changes to it
// would pull them away from the pet.
SwfWriter MakeInjectionMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, Color(236, 246, 255));
    const uint16_t backdrop = movie.Define(
        art::Backdrop(Color(236, 246, 255), Color(214, 232, 250), Color(170, 196, 226, 150)));
    const PetFigure pet(movie);
    const uint16_t barrel = movie.Define(Barrel());
    const uint16_t liquid = movie.Define(Liquid());
    const uint16_t plunger = movie.Define(Plunger());
    const uint16_t plaster = movie.Define(Plaster());
    const uint16_t sparkle = movie.Define(props::Sparkle(Color(255, 214, 90)));

    art::Loop(movie.Root(), 96, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(backdrop, Matrix());

        PetPose pose;
        pose.x = 880;
        pose.breathe = Wave(phase, 2);
        const double pain = Pulse(phase, 0.22, 0.46, 0.03);
        const double relief = Pulse(phase, 0.5, 0.94, 0.06);
        // The order of the branches matters: pain wins over relief, and the worried look before
        // the prick applies only when neither does. When no branch is taken the pose keeps its
        // defaults apart from position and breathing.
        if (pain > 0.5) {
            pose.eyes = Eyes::Wince;
            pose.mouth = Mouth::Wavy;
            // A fast, small wave on top of a steady squash makes the pet tremble while it hurts.
            pose.squash = 0.04 + 0.015 * Wave(phase, 24);
            pose.tilt = -0.06;
            pose.blush = 1;
        } else if (relief > 0.3) {
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Smile;
            pose.lift = 90 * Hop(phase, 0.6, 0.72);
            pose.blush = 1;
        } else if (phase < 0.24) {
            pose.mouth = Mouth::Small;
            pose.mouthOpen = 0.8;
            pose.lookX = 50 * Rise(phase, 0.02, 0.12);
            pose.eyeOpen = 1.08;
        }

        // The syringe flies in to the arm, pushes, then leaves the way it came.
        const double in = Track(phase, {{0, 0}, {0.2, 1}, {0.44, 1}, {0.58, 0}});
        const double push = Rise(phase, 0.26, 0.42);
        const Point arm = PetFigure::BodyPoint(pose, 520, -760);
        const double angle = -0.45;
        // At in = 0 the tip is 1100 right of the arm and 520 above it, at 0.5 it is 550 and 260
        // away, and at 1 it touches. As the arm point follows the pose, the needle stays with it
        // during the wince.
        const Point tip{Lerp(arm.x + 1100, arm.x, in), Lerp(arm.y - 520, arm.y, in)};
        const Matrix syringe = art::At(tip.x, tip.y, angle, 1.1);
        // The liquid's length in twips: 350 + 20 = 370 before the push, 195 half way and 20 at the
        // end. The remaining 20 keeps the scale below from reaching zero.
        const double full = (kBarrelEnd - kBarrelStart - 40) * (1 - push) + 20;
        if (in > 0) {
            // The shape is 100 long, hence the division. It starts 10 inside the barrel and at its
            // longest ends at 550, short of the barrel's end at 560.
            scene[60] = art::Put(liquid, syringe * Matrix::Translate(kBarrelStart + 10, 0) *
                                             Matrix::Scale(full / 100, 1));
            // Placed where the liquid ends, using the same length, so the stopper stays in contact
            // as it moves.
            scene[61] = art::Put(plunger, syringe * Matrix::Translate(kBarrelStart + 10 + full, 0));
            scene[62] = art::Put(barrel, syringe);
        }
        // The plaster, then a sparkle of relief beside it.
        const double stuck = Pulse(phase, 0.45, 0.98, 0.05);
        // The plaster begins to show at 0.45, just after the syringe starts to withdraw at 0.44.
        if (stuck > 0) {
            const Point spot = PetFigure::BodyPoint(pose, 430, -790);
            scene[art::kPetDepth + PetFigure::kFrontDepth] = art::Put(
                plaster, art::At(spot.x, spot.y, -0.5, 0.85), ColorTransform::Alpha(stuck));
        }
        const double twinkle = Pulse(phase, 0.55, 0.85, 0.08);
        if (twinkle > 0) {
            scene[70] = art::Put(sparkle, art::At(1540, 760, phase * 3, 0.6 + 0.6 * twinkle),
                                 ColorTransform::Alpha(twinkle));
            // The second sparkle is smaller and fainter and turns the other way, so the pair does
            // not look like a copy.
            scene[71] = art::Put(sparkle, art::At(1300, 520, -phase * 3, 0.4 + 0.4 * twinkle),
                                 ColorTransform::Alpha(twinkle * 0.8));
        }
        // Placing the pet last does not put it in front: the depth key decides that, not the order
        // of insertion.
        pet.Place(scene, art::kPetDepth, pose);
        return scene;
    });
    return movie;
}

}  // namespace movies
