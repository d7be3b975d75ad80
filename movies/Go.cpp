// Leaving through neglect: the pet, sad and in tears under a little rain
// cloud, turns and trudges off the stage; the stage stays empty a moment.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"
#include "movies/Props.h"

namespace movies {

namespace {

using art::Color;

Shape Cloud() {
    Shape shape;  // a small grey rain cloud, centred
    const double puffs[][3] = {
        {-170, 20, 110}, {-50, -50, 150}, {110, -20, 130}, {200, 40, 90}, {0, 50, 120}};
    // The dark discs, each 12 larger, all go in before the light ones, so the rim shows around the
    // joined outline and not where puffs overlap.
    for (const auto& puff : puffs) {
        shape.Fill(Path().Circle(puff[0], puff[1], puff[2] + 12),
                   FillStyle::Solid(Color(110, 116, 140)));
    }
    for (const auto& puff : puffs) {
        shape.Fill(Path().Circle(puff[0], puff[1], puff[2]),
                   FillStyle::Radial({puff[0] - 40, puff[1] - 50}, puff[2] * 1.4, puff[2] * 1.4,
                                     {{0, Color(214, 218, 232)}, {255, Color(150, 156, 180)}}));
    }
    return shape;
}

}  // namespace

// Computes 96 scenes, a four-second loop. The pet's walk, its fade and the cloud's path are timed
// separately but have to agree at phase 0.82, where everything returns to the start.
SwfWriter MakeGoMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, Color(214, 222, 236));
    const uint16_t backdrop = movie.Define(
        art::Backdrop(Color(214, 222, 236), Color(200, 208, 224), Color(150, 160, 186, 150)));
    const PetFigure pet(movie);
    const uint16_t cloud = movie.Define(Cloud());
    const uint16_t drop = movie.Define(props::WaterDrop());

    art::Loop(movie.Root(), 96, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(backdrop, Matrix());

        // Stands and weeps (to 0.3) and trudges off (0.3 - 0.8); the stage
        // stays empty a moment, then the pet fades in where it stood.
        const bool leaving = phase < 0.82;
        // At 0.82 shown drops from 1 to 0 with no fade. By then walk has been 1 since 0.8 and the
        // pet is at x 2600, 600 past the stage's right edge. It is back at x 1000 before it fades
        // in from 0.86.
        const double shown = leaving ? 1 : Rise(phase, 0.86, 1);
        const double walk = leaving ? Rise(phase, 0.3, 0.8) : 0;
        // Weights the sway, steps and hops below, so they grow from nothing and die away together.
        const double walking = Pulse(phase, 0.28, 0.82, 0.04);
        const double step = Cycle(phase, 12);
        PetPose pose;
        pose.x = Lerp(1000, 2600, walk);
        pose.scale = 0.9;
        pose.breathe = Wave(phase, 2);
        pose.eyes = Eyes::Sad;
        pose.mouth = Mouth::Frown;
        pose.blush = 0.3;
        pose.faceY = 50;
        pose.faceX = 70 * walking;
        pose.lookY = 30;
        pose.tilt = 0.1 * walking + 0.05 * walking * Wave(step);
        pose.tuftSwing = -0.2 * walking - 0.12 * walking * Wave(step - 0.1);
        // Cycle(step, 2) gives one hop per foot, highest at step 0.25 and 0.75, just when the left
        // and the right foot are at their highest.
        pose.lift = 40 * walking * Hop(Cycle(step, 2), 0, 1);
        pose.leftStep = 70 * walking * Hop(step, 0, 0.5);
        pose.rightStep = 70 * walking * Hop(step, 0.5, 1);
        pose.squash = -0.04 * Pulse(phase, 0.06, 0.2, 0.06) + 0.03 * Pulse(phase, 0.2, 0.28, 0.03);
        pose.tear = Pulse(phase, 0.02, 0.4, 0.05);
        pose.tearDrop = Rise(phase, 0.02, 0.4);
        pose.leftPaw = {20, 60, 0.2};
        pose.rightPaw = {-20, 60, -0.2};
        pose.color = ColorTransform::Alpha(shown);
        // From 0.82 to 0.86 the pet is left out of the scene altogether.
        if (shown > 0) {
            pet.Place(scene, art::kPetDepth, pose);
        }

        // The cloud follows the pet, dripping on it.
        const double cloudX = leaving ? Lerp(1000, 2600, Rise(phase, 0.33, 0.82)) : 1000;
        const double cloudY = 330 + 30 * Wave(phase, 2);
        scene[50] = art::Put(cloud, art::At(cloudX, cloudY, 0, 0.8), ColorTransform::Alpha(shown));
        for (int i = 0; i < 4; ++i) {
            // Each drop falls 500 units four times a loop, a quarter of a fall apart from the
            // next.
            const double t = Cycle(phase, 4, i / 4.0);
            const double x = cloudX - 150 + 100 * i;
            const double y = cloudY + 120 + 500 * t;
            // Opacity holds until t is 0.75 and then runs down to 0 at the bottom: t = 0.9 gives
            // 0.4.
            scene[51 + i] = art::Put(drop, art::At(x, y, 0, 0.4),
                                     ColorTransform::Alpha(shown * std::min(1.0, 4 * (1 - t))));
        }
        return scene;
    });
    return movie;
}

}  // namespace movies
