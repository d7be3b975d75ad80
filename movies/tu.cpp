// Toilet and shower: water drops rain from a shower head, soap bubbles float
// up, and the pet, eyes shut with joy, ends up sparkling clean.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"
#include "movies/Props.h"

namespace movies {

namespace {

using art::Color;

// A square as large as the stage: the wall's gradient over all of it, grout lines every 250 twips,
// then a floor over the lowest 14 percent. The vertical lines stop at 0.86 of the height, where
// the floor begins.
Shape TiledWall() {
    Shape shape;
    const double s = art::kStageTwips;
    shape.Fill(Path().Rectangle(0, 0, s, s),
               FillStyle::Linear({0, 0}, {0, s},
                                 {{0, Color(226, 244, 252)}, {255, Color(200, 230, 244)}}));
    const LineStyle grout{12, Color(255, 255, 255, 200), LineStyle::Cap::None};
    Path lines;
    for (int i = 1; i < 8; ++i) {
        lines.MoveTo(0, i * 250).LineTo(s, i * 250);
        lines.MoveTo(i * 250, 0).LineTo(i * 250, s * 0.86);
    }
    shape.Stroke(lines, grout);
    shape.Fill(Path().Rectangle(0, s * 0.86, s, s * 0.14),
               FillStyle::Linear({0, s * 0.86}, {0, s},
                                 {{0, Color(170, 214, 236)}, {255, Color(150, 200, 228)}}));
    return shape;
}

Shape ShowerHead() {
    Shape shape;  // pipe from the top edge, the rose facing down; origin at the rose's middle
    shape.FillAndStroke(Path().Rectangle(140, -500, 50, 420),
                        FillStyle::Solid(Color(190, 200, 214)), {12, Color(110, 120, 140)});
    Path rose;
    rose.MoveTo(-200, 0).CurveTo(-160, -110, 0, -110).CurveTo(160, -110, 200, 0).LineTo(-200, 0);
    shape.FillAndStroke(
        rose,
        FillStyle::Linear(
            {-200, 0}, {200, 0},
            {{0, Color(170, 180, 196)}, {110, Color(245, 248, 255)}, {255, Color(150, 160, 180)}}),
        {14, Color(110, 120, 140)});
    Path holes;  // apart from each other, so one fill draws them all
    // Seven holes from x = -150 to 150. Centres 50 apart with a radius of 10 leave a gap of 30, so
    // they do not overlap.
    for (int i = -3; i <= 3; ++i) {
        holes.Circle(i * 50, -18, 10);
    }
    shape.Fill(holes, FillStyle::Solid(Color(110, 120, 140)));
    return shape;
}

Shape Foam() {
    // A cap of foam on the head: a cluster of white puffs.
    Shape shape;
    // Each row is centre x, centre y and radius.
    const double puffs[][3] = {{-210, 10, 95}, {-90, -50, 120}, {60, -60, 115},
                               {190, 0, 95},   {-20, 20, 110},  {110, 30, 90}};
    for (const auto& puff : puffs) {
        shape.FillAndStroke(Path().Circle(puff[0], puff[1], puff[2]),
                            FillStyle::Solid(Color(250, 252, 255)), {10, Color(180, 200, 230)});
    }
    return shape;
}

}  // namespace

// Defines the shapes once, then builds each frame's scene from the phase alone, keeping nothing
// from one frame to the next. The scene is keyed by depth, and a higher depth is drawn in front;
// drops use 40 to 51, bubbles 60 to 64 and sparkles 70 to 72, so a higher count must not run into
// the next range.
SwfWriter MakeWashMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, Color(226, 244, 252));
    const uint16_t wall = movie.Define(TiledWall());
    const PetFigure pet(movie);
    const uint16_t shower = movie.Define(ShowerHead());
    const uint16_t foam = movie.Define(Foam());
    const uint16_t drop = movie.Define(props::WaterDrop());
    const uint16_t bubble = movie.Define(props::SoapBubble());
    const uint16_t sparkle = movie.Define(props::Sparkle(Color(120, 210, 255)));

    // Used for the shower head and for the start of the drops, so the water stays at the rose when
    // it is moved.
    constexpr double roseX = 1060, roseY = 330;
    art::Loop(movie.Root(), 72, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(wall, Matrix());
        scene[2] = art::Put(shower, art::At(roseX, roseY, 0.15));

        PetPose pose;
        pose.x = 980;
        pose.y = 1820;
        pose.scale = 0.88;
        pose.breathe = Wave(phase, 3);
        pose.tilt = 0.07 * Wave(phase, 2);
        pose.eyes = Eyes::Happy;
        // The mouth is one drawing or another with nothing between, so the pulse is cut at one
        // half.
        pose.mouth = Pulse(phase, 0.3, 0.7, 0.02) > 0.5 ? Mouth::Open : Mouth::Smile;
        pose.mouthOpen = 0.6;
        pose.blush = 1;
        // The paws scrub in opposition: with the wave at 1 the left is at (20, -160) and the right
        // at (-20, -80); at -1 they are at (-60, -80) and (60, -160).
        pose.leftPaw = {-20 + 40 * Wave(phase, 3), -120 - 40 * Wave(phase, 3), 0.6};
        pose.rightPaw = {20 - 40 * Wave(phase, 3), -120 + 40 * Wave(phase, 3), -0.6};
        pet.Place(scene, art::kPetDepth, pose);
        // The offset to the head is applied within the body's own matrix, so the foam follows the
        // tilt and breathing. The pose must therefore be complete by here.
        const Matrix head = PetFigure::BodyMatrix(pose) * Matrix::Translate(0, -1130);
        scene[art::kPetDepth + PetFigure::kFrontDepth] =
            art::Put(foam, head * Matrix::Scale(0.85, 0.85));

        // Water: twelve drops falling from the rose, spread in a fan.
        for (int i = 0; i < 12; ++i) {
            // As 7 and 12 share no factor, i * 7 % 12 gives each twelfth once: 0, 7, 2, 9, 4 and
            // so on. Neighbours in the fan thus fall at different times, not as a slanted row.
            const double t = Cycle(phase, 3, (i * 7 % 12) / 12.0);
            // Runs evenly from -1 for the first drop to 1 for the last. The outermost drops start
            // 160 beside the rose's middle and end 680 beside it.
            const double spread = (i - 5.5) / 5.5;
            const double x = roseX + spread * 160 + spread * 520 * t;
            const double y = roseY + 40 + 1350 * t;
            // Fully opaque until t = 0.8, then fading to nothing at t = 1, which hides the jump
            // back up to the rose.
            scene[40 + i] = art::Put(drop, art::At(x, y, -0.35 * spread, 0.5),
                                     ColorTransform::Alpha(std::min(1.0, 5 * (1 - t))));
        }
        // Bubbles rise and wobble, then vanish near the top.
        for (int i = 0; i < 5; ++i) {
            const double t = Cycle(phase, 1, i / 5.0);
            // Even bubbles rise on the left and odd ones on the right. The last term sets those of
            // one side apart: 220, 280 and 340 on the left, 1670 and 1730 on the right, before the
            // wobble.
            const double x = (i % 2 == 0 ? 280 : 1700) + 120 * Wave(t, 2) + (i - 2) * 30;
            const double y = Lerp(1750, 250, t);
            // The remainders 0, 3, 1, 4, 2 give mixed sizes from 0.6 to 1.1 instead of a steady
            // growth.
            const double size = 0.6 + 0.5 * ((i * 3) % 5) / 4.0;
            // Width and height change by 6 percent in opposite directions, so the bubble wobbles
            // instead of pulsing. The alpha takes the smaller of fade-in and fade-out.
            scene[60 + i] = art::Put(
                bubble,
                art::At(x, y, 0, size * (1 + 0.06 * Wave(t, 6)), size * (1 - 0.06 * Wave(t, 6))),
                ColorTransform::Alpha(std::min(Rise(t, 0, 0.1), 1 - Rise(t, 0.85, 1))));
        }
        // Clean sparkles flash on the pet.
        for (int i = 0; i < 3; ++i) {
            const double t = Cycle(phase, 3, i / 3.0);
            const double flash = Hop(t, 0, 0.4);
            // An unseen sparkle is left out of the scene, not placed with zero alpha.
            if (flash > 0) {
                // The three points on the body are (-380, -300), (0, -550) and (380, -300).
                const Point at = PetFigure::BodyPoint(pose, -380 + 380 * i, -300 - 250 * (i % 2));
                scene[70 + i] = art::Put(sparkle, art::At(at.x, at.y, 2 * t, 0.35 + 0.5 * flash),
                                         ColorTransform::Alpha(flash));
            }
        }
        return scene;
    });
    return movie;
}

}  // namespace movies
