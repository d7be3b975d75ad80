// Computer games: the pet taps at a laptop, eyes wide on a little game that
// plays on the screen, its face lit by the screen's glow.
#include <cmath>

#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"

namespace movies {

namespace {

using art::Color;

// The screen's inside, in its own frame.
constexpr double kScreenW = 560, kScreenH = 380;
constexpr double kGroundY = 300;

Shape Laptop() {
    // Origin at the hinge's middle; the lid stands above it, the keyboard below.
    Shape shape;
    shape.FillAndStroke(Path().Polygon({{-380, 0}, {380, 0}, {450, 150}, {-450, 150}}),
                        FillStyle::Linear({0, 0}, {0, 150},
                                          {{0, Color(206, 214, 228)}, {255, Color(160, 170, 190)}}),
                        {16, Color(96, 104, 126)});
    Path keys;  // apart from each other, so one fill draws them all
    for (int row = 0; row < 3; ++row) {
        const double y = 25 + row * 38, inset = 360 + row * 22;
        for (int key = 0; key < 9; ++key) {
            const double x = -inset + 20 + key * (2 * inset - 40) / 9.0;
            keys.RoundedRectangle(x, y, (2 * inset - 40) / 9.0 - 12, 26, 6);
        }
    }
    shape.Fill(keys, FillStyle::Solid(Color(120, 128, 150)));
    shape.FillAndStroke(Path().RoundedRectangle(-330, -kScreenH - 60, 660, kScreenH + 60, 30),
                        FillStyle::Linear({0, -kScreenH - 60}, {0, 0},
                                          {{0, Color(90, 96, 120)}, {255, Color(60, 64, 84)}}),
                        {16, Color(40, 44, 60)});
    return shape;
}

Shape ScreenArea() {
    Shape shape;
    shape.Fill(Path().Rectangle(0, 0, kScreenW, kScreenH), FillStyle::Solid(Color(0, 0, 0)));
    return shape;
}

Shape Sky() {
    Shape shape;
    shape.Fill(Path().Rectangle(0, 0, kScreenW, kScreenH),
               FillStyle::Linear({0, 0}, {0, kScreenH},
                                 {{0, Color(40, 60, 150)}, {255, Color(110, 170, 240)}}));
    shape.Fill(Path().Rectangle(0, kGroundY, kScreenW, kScreenH - kGroundY),
               FillStyle::Solid(Color(70, 190, 90)));
    return shape;
}

Shape Stripes() {
    Path stripes;  // ground markings, one every 140 twips, twice the screen wide
    for (int i = 0; i < 9; ++i) {
        stripes.Rectangle(i * 140, kGroundY + 30, 70, 22);
    }
    Shape shape;
    shape.Fill(stripes, FillStyle::Solid(Color(40, 140, 60)));
    return shape;
}

Shape Hero() {
    Shape shape;  // a blocky little game hero, feet at the origin
    shape.FillAndStroke(Path().RoundedRectangle(-50, -100, 100, 100, 18),
                        FillStyle::Solid(Color(255, 208, 60)), {10, Color(150, 90, 20)});
    shape.Fill(Path().Rectangle(-26, -74, 14, 22), FillStyle::Solid(Color(40, 30, 30)));
    shape.Fill(Path().Rectangle(14, -74, 14, 22), FillStyle::Solid(Color(40, 30, 30)));
    return shape;
}

Shape Coin() {
    Shape shape;
    shape.FillAndStroke(Path().Circle(0, 0, 32), FillStyle::Solid(Color(255, 226, 80)),
                        {10, Color(200, 140, 20)});
    return shape;
}

Shape ScreenGlints() {
    // The lit screen mirrored in both eyes, in the face's frame.
    Path glints;
    for (double side : {-1.0, 1.0}) {
        glints.RoundedRectangle(side * PetFigure::kEyeX - 70, PetFigure::kEyeY + 30, 56, 40, 8);
    }
    Shape shape;
    shape.Fill(glints, FillStyle::Solid(Color(120, 224, 255)));
    return shape;
}

Shape Glow() {
    Shape shape;
    shape.Fill(Path().Ellipse(0, 0, 460, 540),
               FillStyle::Radial({0, 0}, 460, 540,
                                 {{0, Color(150, 200, 255, 130)}, {255, Color(150, 200, 255, 0)}}));
    return shape;
}

}  // namespace

SwfWriter MakeComputerMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, Color(238, 236, 252));
    const uint16_t backdrop = movie.Define(
        art::Backdrop(Color(238, 236, 252), Color(218, 214, 244), Color(184, 176, 224, 150)));
    const PetFigure pet(movie);
    const uint16_t laptop = movie.Define(Laptop());
    const uint16_t screenArea = movie.Define(ScreenArea());
    const uint16_t glow = movie.Define(Glow());
    const uint16_t glints = movie.Define(ScreenGlints());

    // The game on the screen: a sprite with a one-second loop of its own.
    const uint16_t sky = movie.Define(Sky());
    const uint16_t stripes = movie.Define(Stripes());
    const uint16_t hero = movie.Define(Hero());
    const uint16_t coin = movie.Define(Coin());
    Timeline game;
    art::Loop(game, 24, [&](double t) {
        Scene scene;
        scene[1] = art::Put(sky, Matrix());
        scene[2] = art::Put(stripes, Matrix::Translate(-140 * t * 2, 0));
        const double coinX = Lerp(kScreenW + 40, -40, t);
        if (t < 0.55) {
            scene[3] = art::Put(coin, Matrix::Translate(coinX, kGroundY - 190));
        }
        const double jump = Hop(t, 0.3, 0.8);
        scene[4] = art::Put(hero, art::At(170, kGroundY - 200 * jump, 0, 1 + 0.08 * (1 - jump),
                                          1 - 0.08 * (1 - jump)));
        return scene;
    });
    const uint16_t gameSprite = movie.DefineSprite(game);

    constexpr double hingeX = 1530, hingeY = 1660;
    art::Loop(movie.Root(), 48, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(backdrop, Matrix());

        PetPose pose;
        pose.x = 660;
        pose.scale = 0.9;
        pose.breathe = Wave(phase, 2);
        pose.tilt = 0.05;
        pose.faceX = 60;
        pose.lookX = 55;
        pose.lookY = 20 - 40 * Hop(Cycle(phase, 2), 0.3, 0.8);
        pose.eyeOpen = 1.1;
        pose.mouth = Mouth::Open;
        pose.mouthOpen = 0.45 + 0.15 * Hop(Cycle(phase, 2), 0.3, 0.8);
        pose.blush = 0.9;
        // The right paw taps the keys, the left one bounces with excitement.
        const double tap = Hop(Cycle(phase, 4), 0, 0.5);
        pose.rightPaw = {240, 290 - 90 * tap, -0.9};
        pose.leftPaw = {0, -40 * Hop(Cycle(phase, 2), 0.3, 0.8), 0};
        pet.Place(scene, art::kPetDepth, pose);

        // The laptop stands over the pet's body but under its tapping paw.
        constexpr uint16_t front = art::kPetDepth + PetFigure::kFrontDepth;
        scene[front] = art::Put(glow, art::At(1290, 1200),
                                ColorTransform::Alpha(0.35 + 0.15 * Wave(phase, 4)));
        scene[front + 1] = art::Put(
            glints, PetFigure::FaceMatrix(pose) * Matrix::Translate(pose.lookX, pose.lookY),
            ColorTransform::Alpha(0.7 + 0.3 * Wave(phase, 4)));
        scene[front + 2] = art::Put(laptop, art::At(hingeX, hingeY, 0, 0.85));
        const Matrix screen =
            art::At(hingeX, hingeY, 0, 0.85) * Matrix::Translate(-kScreenW / 2, -kScreenH - 30);
        Placement mask = art::Put(screenArea, screen);
        mask.clipDepth = front + 4;
        scene[front + 3] = mask;
        scene[front + 4] = art::Put(gameSprite, screen);
        return scene;
    });
    return movie;
}

}  // namespace movies
