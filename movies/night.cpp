// Sleep: under the moon and twinkling stars the pet dozes in a night cap,
// breathing slowly, while "zZz" floats up.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"
#include "movies/Props.h"

namespace movies {

namespace {

using art::Color;

// Draws in stage coordinates with the origin at the top left, so the scene can place it with an
// identity matrix.
Shape NightSky() {
    Shape shape;
    const double s = art::kStageTwips;
    shape.Fill(Path().Rectangle(0, 0, s, s),
               FillStyle::Linear(
                   {0, 0}, {0, s},
                   {{0, Color(22, 30, 78)}, {170, Color(48, 56, 122)}, {255, Color(70, 76, 140)}}));
    // The gradient shares the ellipse's centre and radii, so its alpha drops from 150 to 0 right
    // at the rim and the glow shows no edge.
    shape.Fill(Path().Ellipse(s / 2, s * 0.9, s * 0.56, s * 0.13),
               FillStyle::Radial({s / 2, s * 0.9}, s * 0.56, s * 0.13,
                                 {{0, Color(120, 130, 200, 150)}, {255, Color(120, 130, 200, 0)}}));
    return shape;
}

// The origin is the halo's centre, and the rocking in the scene turns about it. The crescent lies
// to its left: at y = 0 it runs from x = -240 to x = -110, so it is 130 twips thick there.
Shape Moon() {
    Shape shape;  // a crescent with a soft halo
    shape.Fill(Path().Circle(0, 0, 330),
               FillStyle::Radial({0, 0}, 330, 330,
                                 {{0, Color(255, 250, 210, 110)}, {255, Color(255, 250, 210, 0)}}));
    Path crescent;
    crescent.MoveTo(0, -180)
        .CurveTo(-240, -170, -240, 0)
        .CurveTo(-240, 170, 0, 180)
        .CurveTo(-110, 90, -110, 0)
        .CurveTo(-110, -90, 0, -180);
    shape.Fill(crescent,
               FillStyle::Radial({-150, -40}, 240, 240,
                                 {{0, Color(255, 254, 230)}, {255, Color(250, 226, 140)}}));
    return shape;
}

// Painted from back to front: the brim covers the cap's straight lower edge at y = 0, and the
// bobble at (530, -150) covers the pointed tip at (520, -170).
Shape NightCap() {
    // Sits on the head with its brim's middle at the origin; the tip flops right.
    Shape shape;
    Path cap;
    cap.MoveTo(-330, 0)
        .CurveTo(-300, -330, 40, -380)
        .CurveTo(360, -400, 520, -170)
        .CurveTo(300, -250, 330, 0)
        .LineTo(-330, 0);
    shape.FillAndStroke(cap,
                        FillStyle::Linear({-300, -300}, {300, 0},
                                          {{0, Color(120, 150, 255)}, {255, Color(70, 90, 200)}}),
                        {24, Color(40, 50, 130)});
    shape.FillAndStroke(Path().RoundedRectangle(-360, -70, 720, 120, 60),
                        FillStyle::Solid(Color(245, 245, 255)), {18, Color(170, 170, 210)});
    shape.FillAndStroke(Path().Circle(530, -150, 85), FillStyle::Solid(Color(250, 250, 255)),
                        {16, Color(170, 170, 210)});
    return shape;
}

// Each corner (x, y) has a partner at (-x, -y), so the letter turns and grows about its own middle
// when placed.
Shape LetterZ() {
    Shape shape;  // a bold, rounded "Z", 200 twips high, centred
    shape.FillAndStroke(Path().Polygon({{-90, -100},
                                        {90, -100},
                                        {90, -62},
                                        {-28, 62},
                                        {90, 62},
                                        {90, 100},
                                        {-90, 100},
                                        {-90, 62},
                                        {28, -62},
                                        {-90, -62}}),
                        FillStyle::Solid(Color(240, 244, 255)), {18, Color(150, 160, 230)});
    return shape;
}

// Ten corners, 36 degrees apart, alternate between radius 100 and 42, which gives five points. The
// first is at -90 degrees, (0, -100), the top since y grows downward; the second is an inner
// corner near (24.7, -34).
Shape Star() {
    Shape shape;
    Path star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 100 : 42;
        const double a = -motion::kTau / 4 + i * motion::kTau / 10;
        if (i == 0) {
            star.MoveTo(r * std::cos(a), r * std::sin(a));
        } else {
            star.LineTo(r * std::cos(a), r * std::sin(a));
        }
    }
    // Closes the outline on the exact starting corner.
    star.LineTo(0, -100);
    shape.Fill(star, FillStyle::Solid(Color(255, 246, 190)));
    return shape;
}

}  // namespace

// Characters are defined first, and the scenes then refer to them by the returned ids. The frame
// callback captures these locals by reference, so it must not be kept beyond this function.
SwfWriter MakeNightMovie() {
    using namespace motion;
    // The background matches the top colour of the sky gradient.
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, Color(22, 30, 78));
    const uint16_t sky = movie.Define(NightSky());
    const uint16_t moon = movie.Define(Moon());
    const uint16_t star = movie.Define(Star());
    const PetFigure pet(movie);
    const uint16_t cap = movie.Define(NightCap());
    const uint16_t z = movie.Define(LetterZ());

    const Point stars[] = {{820, 200},  {1180, 420}, {1840, 820},
                           {140, 1000}, {1600, 160}, {1000, 90}};
    art::Loop(movie.Root(), 96, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(sky, Matrix());
        scene[2] = art::Put(moon, art::At(380, 400, 0.1 * Wave(phase), 1));
        // Stars take depths 3 to 8. Even ones twinkle once per loop and odd ones twice; whole
        // counts let the last frame run into the first. At twinkle 0 a star has scale 0.25 and
        // alpha 0.4, at 1 it has 0.45 and 1. The bound, the divisor 6.0 and the array's size must
        // change together.
        for (int i = 0; i < 6; ++i) {
            const double twinkle = 0.5 + 0.5 * Wave(Cycle(phase, 1 + i % 2, i / 6.0));
            scene[3 + i] =
                art::Put(star, art::At(stars[i].x, stars[i].y, 0.3 * i, 0.25 + 0.2 * twinkle),
                         ColorTransform::Alpha(0.4 + 0.6 * twinkle));
        }

        PetPose pose;
        pose.x = 880;
        pose.scale = 0.95;
        // Breathing, tilt and mouth all use the same wave, so they stay in step.
        pose.breathe = 2.2 * Wave(phase);
        pose.tilt = -0.05 + 0.03 * Wave(phase);
        pose.eyes = Eyes::Closed;
        pose.mouth = Mouth::Small;
        pose.mouthOpen = 0.55 + 0.25 * Wave(phase);
        pose.blush = 0.55;
        pose.faceY = 30;
        pose.leftPaw = {40, 40, 0.2};
        pose.rightPaw = {-40, 40, -0.2};
        // Red and green are cut to 0.78 but blue only to 0.9, which gives the pet the cool tone of
        // the night.
        pose.color = art::Tint(0.78, 0.78, 0.9, 1, 6, 8, 26);
        pet.Place(scene, art::kPetDepth, pose);
        // The right-hand matrix applies first: the cap is set on the head in body coordinates,
        // then carried along by the body. It must come from the same finished pose that was passed
        // to Place, or the cap would drift off the head.
        const Matrix head = PetFigure::BodyMatrix(pose) * art::At(20, -1090, 0.12);
        scene[art::kPetDepth + PetFigure::kFrontDepth] =
            art::Put(cap, head, art::Tint(0.85, 0.85, 0.95));

        // "zZz": three letters rising and growing from the head, one after another.
        for (int i = 0; i < 3; ++i) {
            // The letters run a third of a loop apart. Halfway up, at t = 0.5, a letter is at y =
            // 630 with scale 1.05 and angle -0.1.
            const double t = Cycle(phase, 1, i / 3.0);
            const double x = 1250 + 420 * t + 60 * Wave(t, 1.5);
            const double y = 980 - 700 * t;
            // The smaller of fade-in and fade-out wins. Alpha is 0 at both ends of t, so the jump
            // from the top back to the head is not seen.
            const double alpha = std::min(Rise(t, 0, 0.15), 1 - Rise(t, 0.65, 1));
            scene[50 + i] = art::Put(z, art::At(x, y, -0.25 + 0.3 * t, 0.6 + 0.9 * t),
                                     ColorTransform::Alpha(alpha));
        }
        return scene;
    });
    return movie;
}

}  // namespace movies
