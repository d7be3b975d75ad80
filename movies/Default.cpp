// Idle: the pet breathes, sways a little, looks about and blinks.
#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"

namespace movies {

// The idle movie plays whenever the pet is not busy, for hours on end; its
// slow motions read well at half the usual rate, which halves what it costs.
constexpr double kIdleFrameRate = art::kFrameRate / 2;
constexpr int kIdleFrames = 48;  // a four-second loop

SwfWriter MakeDefaultMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, kIdleFrameRate, art::Color(232, 248, 242));
    const uint16_t backdrop = movie.Define(art::Backdrop(
        art::Color(232, 248, 242), art::Color(206, 236, 228), art::Color(170, 214, 200, 150)));
    const PetFigure pet(movie);

    art::Loop(movie.Root(), kIdleFrames, [&](double phase) {
        Scene scene;
        scene[1] = art::Put(backdrop, Matrix());
        PetPose pose;
        pose.breathe = Wave(phase, 2);
        pose.tilt = 0.035 * Wave(phase);
        pose.lookX = 22 * Wave(phase, 1) * (1 - Pulse(phase, 0.55, 0.75, 0.05));
        pose.faceX = 10 * Wave(phase);
        pose.eyeOpen = 1 - Pulse(phase, 0.41, 0.47, 0.03) - Pulse(phase, 0.91, 0.97, 0.03);
        pose.tuftSwing = -0.14 * Wave(phase - 0.08) + 0.04 * Wave(phase, 4);
        pose.leftPaw.dy = -10 * Wave(phase, 2);
        pose.rightPaw.dy = -10 * Wave(phase, 2);
        pet.Place(scene, art::kPetDepth, pose);
        return scene;
    });
    return movie;
}

}  // namespace movies
