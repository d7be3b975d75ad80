// Placeholder pose until the scene is drawn.
#include "movies/Art.h"
#include "movies/Motion.h"
#include "movies/Movies.h"
#include "movies/PetFigure.h"

SwfWriter MakeTabletMovie() {
    using namespace motion;
    SwfWriter movie(art::kStageTwips, art::kStageTwips, art::kFrameRate, art::Color(240, 244, 255));
    const PetFigure pet(movie);
    art::Loop(movie.Root(), 48, [&](double phase) {
        Scene scene;
        PetPose pose;
        pose.breathe = Wave(phase);
        pet.Place(scene, 20, pose);
        return scene;
    });
    return movie;
}
