// Eating: the pet scoops porridge from a bowl with a spoon, gulps it down
// and chews with puffed, happy cheeks.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"
#include "movies/Props.h"

namespace movies {

namespace {

using art::Color;

// Measured in stage units, after the spoon's 1.35 scale: about 326 along the handle as drawn,
// which ends near 365.
constexpr double kSpoonReach = 440;  // from the spoon's bowl to where the paw holds it

// Placed at the same point as BowlFront; the half-width of 300 here must match the front's rim,
// which runs from -300 to 300.
Shape BowlBack() {
    Shape shape;  // the far rim and the porridge inside
    shape.FillAndStroke(Path().Ellipse(0, 0, 300, 70), FillStyle::Solid(Color(120, 172, 232)),
                        {22, Color(70, 118, 190)});
    shape.Fill(Path().Ellipse(0, 12, 262, 52),
               FillStyle::Radial({-40, 0}, 280, 70,
                                 {{0, Color(255, 248, 222)}, {255, Color(240, 214, 160)}}));
    shape.Fill(Path().Circle(-70, 5, 28), FillStyle::Solid(Color(226, 60, 96)));
    shape.Fill(Path().Circle(90, 18, 24), FillStyle::Solid(Color(236, 84, 110)));
    return shape;
}

Shape BowlFront() {
    Shape shape;  // the bowl's near side, over the spoon when it dips in
    Path bowl;
    // The outline ends where it began, at the left rim. The control point at y 130 makes the near
    // rim sag to y 65 in the middle, close to the back ellipse's 70.
    bowl.MoveTo(-300, 0)
        .CurveTo(0, 130, 300, 0)
        .CurveTo(285, 230, 0, 250)
        .CurveTo(-285, 230, -300, 0);
    shape.FillAndStroke(
        bowl,
        FillStyle::Linear(
            {-300, 0}, {300, 0},
            {{0, Color(150, 200, 250)}, {100, Color(196, 228, 255)}, {255, Color(104, 156, 224)}}),
        {22, Color(70, 118, 190)});
    shape.Fill(Path().Ellipse(0, 150, 48, 40), FillStyle::Solid(Color(255, 255, 255, 210)));
    shape.Fill(Path().Ellipse(-70, 130, 24, 20), FillStyle::Solid(Color(255, 255, 255, 160)));
    shape.Fill(Path().Ellipse(70, 130, 24, 20), FillStyle::Solid(Color(255, 255, 255, 160)));
    return shape;
}

Shape Spoon() {
    Shape shape;  // bowl of the spoon at the origin, the handle along +x
    // The handle's outline stops at (60, 18) without returning to its start; that open end lies
    // inside the spoon's 92 by 58 bowl.
    shape.FillAndStroke(Path().MoveTo(60, -18).LineTo(360, -26).LineTo(365, 26).LineTo(60, 18),
                        FillStyle::Linear({0, -26}, {0, 26},
                                          {{0, Color(250, 250, 255)}, {255, Color(170, 180, 196)}}),
                        {14, Color(120, 128, 148)});
    shape.FillAndStroke(Path().Ellipse(0, 0, 92, 58),
                        FillStyle::Radial({-20, -15}, 100, 70,
                                          {{0, Color(255, 255, 255)}, {255, Color(176, 186, 204)}}),
                        {14, Color(120, 128, 148)});
    return shape;
}

Shape Spoonful() {
    Shape shape;
    Path heap;
    // The heap spans -78 to 78, within the spoon bowl's half-width of 92, and shares the spoon's
    // origin so that both can be placed at the same tip.
    heap.MoveTo(-78, 8).CurveTo(-60, -70, 0, -66).CurveTo(60, -70, 78, 8).CurveTo(0, 30, -78, 8);
    shape.Fill(heap, FillStyle::Radial({-20, -40}, 100, 80,
                                       {{0, Color(255, 250, 230)}, {255, Color(238, 208, 150)}}));
    shape.Fill(Path().Circle(18, -40, 20), FillStyle::Solid(Color(226, 60, 96)));
    return shape;
}

}  // namespace

// Defines the shapes once, then computes 72 scenes, a three-second loop at 24 frames a second. In
// each scene the spoon's tip is settled first and the paw is worked out from it, so the pet is
// placed only after the spoon.
SwfWriter MakeEatMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, art::Color(255, 246, 230));
    const uint16_t backdrop = movie.Define(
        art::Backdrop(Color(255, 246, 230), Color(252, 226, 204), Color(226, 184, 160, 150)));
    const PetFigure pet(movie);
    const uint16_t bowlBack = movie.Define(BowlBack());
    const uint16_t bowlFront = movie.Define(BowlFront());
    const uint16_t spoon = movie.Define(Spoon());
    const uint16_t spoonful = movie.Define(Spoonful());
    const uint16_t heart = movie.Define(props::Heart(Color(240, 80, 110)));

    constexpr double bowlX = 1230, bowlY = 1640;
    art::Loop(movie.Root(), 72, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(backdrop, Matrix());

        PetPose pose;
        pose.x = 900;
        pose.breathe = Wave(phase, 2);
        pose.tuftSwing = 0.08 * Wave(phase, 2);
        // Spoon: dip and scoop (0 - 0.2), up to the mouth (0.2 - 0.42), back down.
        const double toMouth = Track(phase, {{0, 0}, {0.2, 0}, {0.42, 1}, {0.52, 1}, {0.8, 0}});
        // Full from 0.1 to 0.12 and gone by 0.2, just when toMouth starts to leave 0, so the scoop
        // is over before the lift begins.
        const double scoop = Pulse(phase, 0.02, 0.2, 0.08);
        // Fully open from 0.38 to 0.42, the moment the spoon arrives, and shut again at 0.5.
        const double mouthOpen = Pulse(phase, 0.3, 0.5, 0.08);
        // Six cycles per loop put three chews in the second half. The cosine term gives 1 at phase
        // 0.5 and at 1, so it meets the constant 1 of the first half at both ends.
        const double chew = phase > 0.5 ? 0.5 + 0.5 * std::cos(kTau * (phase - 0.5) * 6) : 1;
        pose.faceY = -30 * toMouth;
        pose.lookX = 40 * (1 - toMouth);
        pose.lookY = 50 * (1 - toMouth);
        // mouthOpen is back to 0 at 0.5, so opening and chewing do not compete. From 0.95 neither
        // branch applies and the pose keeps its default face, as it does at phase 0.
        if (mouthOpen > 0.05) {
            pose.mouth = Mouth::Open;
            pose.mouthOpen = mouthOpen;
            pose.eyeOpen = 1 + 0.1 * mouthOpen;
        } else if (phase > 0.5 && phase < 0.95) {
            pose.mouth = Mouth::Small;
            pose.mouthOpen = 0.35 + 0.4 * chew;
            pose.eyes = Eyes::Happy;
            pose.blush = 1;
            pose.squash = 0.015 * chew;
        }

        // Taken once the position, face offset and squash are set, because the point is computed
        // from the pose; only the right paw changes after this.
        const Point mouth = PetFigure::FacePoint(pose, 0, PetFigure::kMouthY);
        // In the bowl the tip moves between (1190, 1650) and (1250, 1630) as scoop goes from 0 to
        // 1; at the mouth it stops 30 right of and 10 below the mouth point.
        const Point tip{Lerp(bowlX - 40 + 60 * scoop, mouth.x + 30, toMouth),
                        Lerp(bowlY + 10 - 20 * scoop, mouth.y + 10, toMouth)};
        // A negative angle points the handle up and to the right out of the bowl: at -0.75 the
        // grip is about 322 right of and 300 above the tip. At 0.45 the handle slopes down from
        // the mouth.
        const double angle = Lerp(-0.75, 0.45, toMouth);
        const Point grip{tip.x + kSpoonReach * std::cos(angle),
                         tip.y + kSpoonReach * std::sin(angle)};
        // The pose takes paw offsets, not positions, so the point 455 right of and 410 above the
        // pose's origin is subtracted. At phase 0 the grip's x is about 1512, which gives 1512 -
        // 1355 = 157.
        pose.rightPaw.dx = grip.x - (pose.x + 455);
        pose.rightPaw.dy = grip.y - (pose.y - 410);
        pose.rightPaw.angle = -0.4;

        scene[art::kPetDepth + PetFigure::kFrontDepth] = art::Put(bowlBack, art::At(bowlX, bowlY));
        scene[art::kPetDepth + PetFigure::kHeldDepth] =
            art::Put(spoon, art::At(tip.x, tip.y, angle, 1.35));
        // The heap fades in as the scoop ends and disappears at 0.44, just after the spoon reaches
        // the mouth at 0.42. Turning it by only 0.3 of the spoon's angle keeps it nearly level:
        // 0.45 becomes 0.135.
        if (phase > 0.12 && phase < 0.44) {
            scene[art::kPetDepth + PetFigure::kHeldDepth + 1] =
                art::Put(spoonful, art::At(tip.x, tip.y, angle * 0.3, 1.35),
                         ColorTransform::Alpha(Rise(phase, 0.12, 0.2)));
        }
        pet.Place(scene, art::kPetDepth, pose);
        scene[50] = art::Put(bowlFront, art::At(bowlX, bowlY));
        // Yum: a little heart floats up while it chews.
        const double yum = Pulse(phase, 0.56, 0.92, 0.08);
        if (yum > 0) {
            // Uses the same span as yum, so the heart climbs 260 units and grows from 0.45 to 0.65
            // while visible, and returns to its start unseen.
            const double up = Rise(phase, 0.56, 0.92);
            scene[51] = art::Put(
                heart, art::At(1480 + 40 * Wave(up, 1.5), 720 - 260 * up, 0.2, 0.45 + 0.2 * up),
                ColorTransform::Alpha(yum));
        }
        return scene;
    });
    return movie;
}

}  // namespace movies
