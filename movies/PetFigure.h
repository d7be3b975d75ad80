#pragma once

#include <cstdint>

#include "movies/SwfWriter.h"
#include "movies/Timeline.h"

namespace movies {

// The pet: a round, chubby, soft ball of apricot fur with round ears, a tuft
// on top, big shiny eyes, rosy cheeks, small paws and feet. Its parts are
// defined once per movie and posed frame by frame through placements.

enum class Eyes { Open, Closed, Happy, Wince, Sad };
enum class Mouth { Smile, Open, Frown, Small, Wavy };

struct PawPose {
    double dx = 0, dy = 0;  // from the resting place beside the body, twips
    double angle = 0;       // radians, clockwise on screen
};

struct PetPose {
    double x = 1000, y = 1800;  // ground point under the pet, stage twips
    double scale = 1;
    double breathe = 0;    // -1 .. 1: the body slightly taller and narrower at 1
    double squash = 0;     // > 0 wider and lower, < 0 taller and narrower
    double tilt = 0;       // radians about the ground point, clockwise
    double lift = 0;       // height above the ground, twips (the shadow stays)
    double tuftSwing = 0;  // radians: the curl on top sways about its root

    double faceX = 0, faceY = 0;  // the whole face, twips in the pet's frame
    double lookX = 0, lookY = 0;  // the eyes alone
    Eyes eyes = Eyes::Open;
    double eyeOpen = 1;  // vertical scale of open eyes, 0 .. 1 (blinks)
    Mouth mouth = Mouth::Smile;
    double mouthOpen = 1;  // vertical scale of the mouth (chewing)
    double blush = 0.8;    // cheek opacity
    double tear = 0;       // 0 .. 1: a tear running down from the right eye
    double tearDrop = 0;   // 0 .. 1: how far it has run

    PawPose leftPaw, rightPaw;           // viewer's left and right
    double leftStep = 0, rightStep = 0;  // feet lifted, twips

    ColorTransform color;  // tints every part (night, old age, fading)
};

class PetFigure {
public:
    // Place uses the depths base to base + 17. A movie keeps its own props
    // outside them except at free offsets: kFrontDepth and the two after it,
    // over the body and face, and kHeldDepth and the one after it, above those
    // and just under the paws.
    static constexpr uint16_t kFrontDepth = 11;
    static constexpr uint16_t kHeldDepth = 14;

    explicit PetFigure(SwfWriter& movie);

    void Place(Scene& scene, uint16_t baseDepth, const PetPose& pose) const;

    // Where the eyes' centres (at plus and minus kEyeX) and the mouth sit on
    // the face, in the pet's own frame: origin at the ground point, up negative.
    static constexpr double kEyeX = 215, kEyeY = -700, kMouthY = -560;

    // Where a point of the pet's own frame lands on the stage for a pose; for
    // props that follow the pet. The face frame also moves with the face offset.
    static Matrix BodyMatrix(const PetPose& pose);
    static Matrix FaceMatrix(const PetPose& pose);
    static Point BodyPoint(const PetPose& pose, double x, double y);
    static Point FacePoint(const PetPose& pose, double x, double y);

private:
    uint16_t shadow_, body_, tuft_, foot_, paw_, eye_, eyeClosed_, eyeHappy_, eyeWince_, eyeSad_,
        cheek_, tear_;
    uint16_t smile_, open_, frown_, small_, wavy_;
};

}  // namespace movies
