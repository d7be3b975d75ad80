// Ball games: the pet bounces a beach ball, patting it down with its paw and
// hopping along, eyes on the ball.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"

namespace movies {

namespace {

using art::Color;

constexpr double kBallRadius = 190;

// Each panel is a 60-degree wedge whose rim is made of two quadratic curves of 30 degrees.
Shape Ball() {
    // Six coloured panels meeting at the top pole, then shading over them.
    Shape shape;
    const Rgba panels[] = {Color(240, 70, 80),   Color(255, 255, 255), Color(70, 140, 240),
                           Color(255, 255, 255), Color(255, 206, 60),  Color(255, 255, 255)};
    const double r = kBallRadius;
    const double step = motion::kTau / 6;
    for (int i = 0; i < 6; ++i) {
        const double a0 = i * step, a1 = (i + 1) * step, am = (a0 + a1) / 2;
        // The control point of each curve lies where the tangents at its ends meet, at r / cos(15
        // degrees), about 196.7 for a radius of 190. With the control point on the circle itself,
        // the rim would fall inside the outline.
        const double reach = r / std::cos(step / 4);
        Path wedge;
        wedge.MoveTo(0, 0)
            .LineTo(r * std::cos(a0), r * std::sin(a0))
            .CurveTo(reach * std::cos(a0 + step / 4), reach * std::sin(a0 + step / 4),
                     r * std::cos(am), r * std::sin(am))
            .CurveTo(reach * std::cos(am + step / 4), reach * std::sin(am + step / 4),
                     r * std::cos(a1), r * std::sin(a1))
            .LineTo(0, 0);
        shape.Fill(wedge, FillStyle::Solid(panels[i]));
    }
    shape.Fill(Path().Circle(0, 0, 40), FillStyle::Solid(Color(255, 255, 255)));
    // The shading goes on last and is partly transparent, so the panels show through: a highlight
    // up and to the left, clear at stop 110, then darker towards the rim.
    shape.FillAndStroke(Path().Circle(0, 0, r),
                        FillStyle::Radial({-60, -70}, 1.4 * r, 1.4 * r,
                                          {{0, Color(255, 255, 255, 110)},
                                           {110, Color(255, 255, 255, 0)},
                                           {200, Color(40, 20, 60, 30)},
                                           {255, Color(40, 20, 60, 90)}}),
                        {20, Color(110, 60, 80)});
    return shape;
}

// The gradient reaches zero alpha at the ellipse's edge, so the shadow has no hard border.
Shape BallShadow() {
    Shape shape;
    shape.Fill(Path().Ellipse(0, 0, 200, 50),
               FillStyle::Radial({0, 0}, 200, 50,
                                 {{0, Color(60, 60, 100, 110)}, {255, Color(60, 60, 100, 0)}}));
    return shape;
}

}  // namespace

SwfWriter MakeBallGameMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, Color(226, 244, 255));
    const uint16_t backdrop = movie.Define(
        art::Backdrop(Color(226, 244, 255), Color(226, 246, 214), Color(150, 210, 140, 170)));
    const PetFigure pet(movie);
    const uint16_t ball = movie.Define(Ball());
    const uint16_t ballShadow = movie.Define(BallShadow());

    constexpr double ground = 1810;
    // The callback builds each scene from phase and the ids defined above, and keeps nothing from
    // one frame to the next.
    art::Loop(movie.Root(), 48, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(backdrop, Matrix());

        // Two bounces a loop, squashing as the ball lands; the pet hops in
        // between and follows it with its eyes.
        const double t = Cycle(phase, 2);
        const double height = Hop(t, 0, 1);
        const double ballX = 1500;
        // y grows downwards: the centre goes from 1620, where the ball touches the ground at 1810,
        // up to 420.
        const double ballY = Lerp(ground - kBallRadius, 420, height);
        // One pulse at each end of t, so the squash carries on across the wrap from one bounce to
        // the next.
        const double land = Pulse(t, 0, 0.06, 0.03) + Pulse(t, 0.94, 1, 0.03);
        // One whole turn per loop, so the last frame leads back into the first.
        const double spin = motion::kTau * phase;

        PetPose pose;
        pose.x = 720;
        pose.scale = 0.92;
        pose.breathe = Wave(phase, 2);
        const double hop = Hop(Cycle(t, 1, 0.5), 0.2, 0.8);
        pose.lift = 110 * hop;
        // The squash is 0.06 while this hop is zero and gone once it reaches a third. Its window
        // is wider than the one for the lift, so the pet starts to stretch before it leaves the
        // ground.
        pose.squash = 0.06 * (1 - std::min(1.0, Hop(Cycle(t, 1, 0.5), 0.1, 0.9) * 3));
        pose.faceX = 45;
        pose.tuftSwing = 0.25 * Wave(Cycle(t, 1, 0.35));
        pose.faceY = -60 * height;
        pose.lookX = 60;
        // The ball's 1620 to 420 becomes a gaze of 60 down to about -111.
        pose.lookY = (ballY - 1200) / 7;
        pose.mouth = Mouth::Open;
        pose.mouthOpen = 0.55 + 0.3 * hop;
        pose.blush = 1;
        pose.eyeOpen = 1.05;
        pose.leftPaw = {-20, -180 * hop, 0.5 * hop};
        pose.rightPaw = {20, -180 * hop, -0.5 * hop};

        pet.Place(scene, art::kPetDepth, pose);
        // Serves as both size and opacity, from 1 with the ball on the ground to 0.4 at the top.
        const double shadowScale = 1 - 0.6 * height;
        scene[45] = art::Put(ballShadow, art::At(ballX, ground, 0, shadowScale),
                             ColorTransform::Alpha(shadowScale));
        // The spin applies first and the squash after it, so the ball flattens vertically whatever
        // its angle. At full squash the half-height falls from 190 to 152, and the shift of 40
        // keeps the bottom near the ground.
        scene[46] = art::Put(ball, Matrix::Translate(ballX, ballY + 40 * land) *
                                       Matrix::Scale(1 + 0.16 * land, 1 - 0.2 * land) *
                                       Matrix::Rotate(spin));
        return scene;
    });
    return movie;
}

}  // namespace movies
