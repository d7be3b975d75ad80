// Talking: the pet chats away in a speech bubble of dots and a heart,
// smiling and blushing, with little hearts floating up around it.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"
#include "movies/Props.h"

namespace movies {

namespace {

using art::Color;

Shape Bubble() {
    // Origin at the tail's tip (lower left); the bubble above and to the right.
    Path bubble;
    bubble.MoveTo(0, 0)
        .CurveTo(60, -80, 40, -150)
        .CurveTo(-40, -150, -40, -280)
        .CurveTo(-40, -560, 360, -560)
        .CurveTo(760, -560, 760, -320)
        .CurveTo(760, -120, 360, -120)
        .CurveTo(220, -120, 160, -140)
        .CurveTo(110, -60, 0, 0);
    Shape shape;
    shape.FillAndStroke(bubble,
                        FillStyle::Linear({0, -560}, {0, -120},
                                          {{0, Color(255, 255, 255)}, {255, Color(236, 242, 255)}}),
                        {24, Color(150, 150, 200)});
    return shape;
}

Shape Dot() {
    Shape shape;
    shape.Fill(Path().Circle(0, 0, 40), FillStyle::Solid(Color(120, 110, 170)));
    return shape;
}

}  // namespace

SwfWriter MakeFriendMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, Color(255, 240, 246));
    const uint16_t backdrop = movie.Define(
        art::Backdrop(Color(255, 240, 246), Color(250, 222, 236), Color(232, 176, 204, 150)));
    const PetFigure pet(movie);
    const uint16_t bubble = movie.Define(Bubble());
    const uint16_t dot = movie.Define(Dot());
    const uint16_t heart = movie.Define(props::Heart(Color(240, 70, 110)));

    art::Loop(movie.Root(), 72, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(backdrop, Matrix());

        PetPose pose;
        pose.x = 720;
        pose.scale = 0.9;
        pose.breathe = Wave(phase, 3);
        pose.tilt = 0.06 * Wave(phase);
        pose.faceX = 30;
        pose.tuftSwing = -0.15 * Wave(phase - 0.06) + 0.05 * Wave(phase, 6);
        pose.blush = 0.9 + 0.1 * Wave(phase, 3);
        // Talking: the mouth opens and closes, with a happy squint now and then.
        const double talk = Cycle(phase, 9);
        const bool talking = phase < 0.5;
        pose.mouth = talking && talk < 0.5 ? Mouth::Open : Mouth::Smile;
        pose.mouthOpen = 0.5 + 0.4 * Hop(talk, 0, 0.5);
        pose.eyes = Pulse(phase, 0.55, 0.95, 0.02) > 0.5 ? Eyes::Happy : Eyes::Open;
        pose.eyeOpen = 1 - Pulse(phase, 0.3, 0.36, 0.03);
        pose.lookX = 30;
        pose.lookY = -30;
        pose.leftPaw = {0, -50 * Hop(Cycle(phase, 3), 0.1, 0.6), 0.2};
        pose.rightPaw = {0, -30 * Hop(Cycle(phase, 3), 0.4, 0.9), -0.2};
        pet.Place(scene, art::kPetDepth, pose);

        // The bubble pops up, fills with dots, then with a heart, and goes.
        const double open = Pulse(phase, 0.02, 0.96, 0.06);
        const Point tail{1210, 1050};
        const Matrix bubbleAt = art::At(tail.x, tail.y, 0, 0.25 + 0.65 * open);
        scene[50] = art::Put(bubble, bubbleAt, ColorTransform::Alpha(open));
        for (int i = 0; i < 3; ++i) {
            const double shown = Pulse(phase, 0.1 + 0.1 * i, 0.55, 0.04);
            if (shown > 0) {
                const double bob = 20 * Wave(Cycle(phase, 3, -0.15 * i));
                scene[51 + i] =
                    art::Put(dot, bubbleAt * art::At(200 + 160 * i, -340 + bob, 0, shown));
            }
        }
        const double love = Pulse(phase, 0.55, 0.93, 0.08);
        if (love > 0) {
            const double beat = 1 + 0.12 * std::max(0.0, Wave(phase, 6));
            scene[55] = art::Put(heart, bubbleAt * art::At(360, -340, 0, 1.3 * love * beat));
        }

        // Hearts drift up behind the pet and fade, three at a time.
        for (int i = 0; i < 3; ++i) {
            const double t = Cycle(phase, 1, i / 3.0);
            const double x = 200 + 560 * i + 80 * Wave(t, 1.5);
            const double y = Lerp(1500, 300, t);
            const double alpha = std::min(Rise(t, 0, 0.15), 1 - Rise(t, 0.6, 1));
            scene[10 + i] = art::Put(heart, art::At(x, y, 0.2 * Wave(t, 2), 0.55 + 0.3 * t),
                                     ColorTransform::Alpha(alpha * 0.85));
        }
        return scene;
    });
    return movie;
}

}  // namespace movies
