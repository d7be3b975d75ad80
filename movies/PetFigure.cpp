/*
 * Draws the pet as a stack of small vector shapes and poses it frame by frame. The constructor
 * defines each part in the movie once and keeps the ids; Place then writes only placements,
 * matrices and tints that refer to those ids, at depths counted from a base. The parts share a
 * frame whose origin is the ground point, with up negative. Every part except the shadow hangs on
 * the body matrix, and the face parts add the face offset to it. The static matrix and point
 * functions use the same transforms, so a prop computed from the same pose stays attached to the
 * pet.
 */
#include "movies/PetFigure.h"

#include "movies/Art.h"

namespace movies {

namespace {

using art::Color;

// Fur colours, from the sunlit top to the shaded rim, and the soft outline.
constexpr Rgba kFurLight = Color(255, 238, 206);
constexpr Rgba kFurMid = Color(255, 196, 132);
constexpr Rgba kFurRim = Color(238, 152, 92);
constexpr Rgba kOutline = Color(176, 98, 58);
constexpr Rgba kInk = Color(92, 46, 40);
// Twips are twentieths of a pixel, so this is 1.5 pixels before the placement scales it.
constexpr double kOutlineWidth = 30;

// Resting places in the pet's frame (twips; origin at the ground point).
constexpr double kBodyCentreY = -600;
// The x values are for the viewer's right; Place multiplies them by -1 for the left.
constexpr double kCheekX = 365, kCheekY = -545;
constexpr double kPawX = 455, kPawY = -410;
constexpr double kFootX = 250;

// Depth offsets of the parts, back to front; the free offsets for a movie's
// props (PetFigure::kFrontDepth, kHeldDepth) lie between the tear and the paws.
enum PartDepth : uint16_t {
    kShadowDepth = 0,
    // Paired parts take two neighbouring depths, the viewer's left one first, so 2, 6, 8 and 17
    // are taken as well.
    kFeetDepth = 1,  // and 2
    kTuftDepth = 3,
    kBodyDepth = 4,
    kEyesDepth = 5,    // and 6
    kCheeksDepth = 7,  // and 8
    kMouthDepth = 9,
    kTearDepth = 10,
    kPawsDepth = 16,  // and 17
};
// With the present numbers this checks 11 > 10 and 15 < 16. Renumbering a part into the props'
// range stops the build instead of letting one placement replace another.
static_assert(PetFigure::kFrontDepth > kTearDepth && PetFigure::kHeldDepth + 1 < kPawsDepth);

// Round caps and the default line scaling keep these shapes in DefineShape3; another cap would
// move the whole shape to DefineShape4.
LineStyle Outline() {
    return {kOutlineWidth, kOutline, LineStyle::Cap::Round};
}

LineStyle InkLine(double width) {
    return {width, kInk, LineStyle::Cap::Round};
}

// The highlight sits off centre and the gradient radii are 1.35 times the part's own. Along the
// highlight's height, the left edge is 0.7 / 1.35 = 0.52 of the way out, near the middle colour,
// and the right edge 1.3 / 1.35 = 0.96, almost the rim colour. Points farther out, at the lower
// right, keep the rim colour because gradients pad.
FillStyle Fur(Point centre, double rx, double ry) {
    // The light falls from the upper left.
    return FillStyle::Radial({centre.x - rx * 0.3, centre.y - ry * 0.35}, rx * 1.35, ry * 1.35,
                             {{0, kFurLight}, {120, kFurMid}, {255, kFurRim}});
}

// The gradient has the ellipse's own radii and ends at alpha 0, so the shadow fades out exactly at
// its edge.
Shape MakeShadow() {
    Shape shape;
    shape.Fill(Path().Ellipse(0, 0, 520, 90),
               FillStyle::Radial({0, 0}, 520, 90,
                                 {{0, Color(90, 60, 70, 90)}, {255, Color(90, 60, 70, 0)}}));
    return shape;
}

// Layer order matters: the ears go in first so that the body ellipse, whose top is at -600 - 540 =
// -1140, covers their inner parts. Being in the same shape, they follow the body without
// placements of their own.
Shape MakeBody() {
    Shape shape;
    // Ears, behind the head, with pink insides.
    for (double side : {-1.0, 1.0}) {
        const Point ear{side * 345, -1035};
        shape.FillAndStroke(Path().Circle(ear.x, ear.y, 165), Fur(ear, 165, 165), Outline());
        // Multiplying by side shifts both insides outwards, to x = -355 and 355 against ears at
        // -345 and 345.
        shape.Fill(Path().Circle(ear.x + side * 10, ear.y + 10, 92),
                   FillStyle::Radial({ear.x, ear.y + 20}, 100, 100,
                                     {{0, Color(255, 170, 180)}, {255, Color(246, 140, 150)}}));
    }
    // The round body itself.
    const Point centre{0, kBodyCentreY};
    shape.FillAndStroke(Path().Ellipse(centre.x, centre.y, 590, 540), Fur(centre, 590, 540),
                        Outline());
    // A paler, softer belly.
    shape.Fill(Path().Ellipse(0, -330, 360, 250),
               FillStyle::Radial({0, -360}, 380, 270,
                                 {{0, Color(255, 248, 232, 255)},
                                  {150, Color(255, 240, 214, 220)},
                                  {255, Color(255, 228, 190, 0)}}));
    return shape;
}

// The origin is the pivot of the sway. Place puts it at y = -1120, so the flat root at 20 lands at
// -1100, below the body's top at -1140 and out of sight.
Shape MakeTuft() {
    // A curl of fur, its root at the origin; the body hides the root.
    Path tuft;
    tuft.MoveTo(-120, 20)
        .CurveTo(-150, -170, -20, -180)
        .CurveTo(-110, -100, 10, -40)
        .CurveTo(40, -180, 170, -130)
        .CurveTo(70, -100, 110, 20)
        .LineTo(-120, 20);
    Shape shape;
    shape.FillAndStroke(tuft, Fur({0, -80}, 180, 120), Outline());
    return shape;
}

// The foot reaches from y = -180 to 10, slightly past the ground line; its upper part disappears
// behind the body, which has a higher depth.
Shape MakeFoot() {
    Shape shape;
    shape.FillAndStroke(Path().Ellipse(0, -85, 175, 95), Fur({0, -85}, 175, 95), Outline());
    return shape;
}

Shape MakePaw() {
    // Drawn for the viewer's left side; the right one is its mirror image.
    Shape shape;
    shape.FillAndStroke(Path().Ellipse(0, 0, 115, 140), Fur({0, 0}, 115, 140), Outline());
    // The pad is 10 to the right of the centre, towards the body on the left paw; mirroring moves
    // it to -10, again towards the body.
    shape.Fill(Path().Ellipse(10, 55, 55, 40), FillStyle::Solid(Color(255, 176, 176, 200)));
    return shape;
}

// Place does not mirror this shape, so the large shine is at the upper right of both eyes, as from
// one light.
Shape MakeEye() {
    Shape shape;
    shape.Fill(Path().Ellipse(0, 0, 120, 158),
               FillStyle::Radial(
                   {0, 70}, 190, 210,
                   {{0, Color(128, 72, 52)}, {110, Color(64, 34, 34)}, {255, Color(26, 16, 24)}}));
    shape.Fill(Path().Circle(38, -60, 50), FillStyle::Solid(Color(255, 255, 255)));
    shape.Fill(Path().Circle(-42, 58, 22), FillStyle::Solid(Color(255, 255, 255, 220)));
    return shape;
}

Shape MakeEyeClosed() {
    Shape shape;  // a relaxed, sleepy curve
    // A quadratic curve with level ends goes only halfway to its control point: here the lowest
    // point is (-10 + 80) / 2 = 35.
    shape.Stroke(Path().MoveTo(-110, -10).CurveTo(0, 80, 110, -10), InkLine(42));
    return shape;
}

Shape MakeEyeHappy() {
    Shape shape;  // a smiling arch
    // The top of the arch is at (40 - 90) / 2 = -25.
    shape.Stroke(Path().MoveTo(-110, 40).CurveTo(0, -90, 110, 40), InkLine(42));
    return shape;
}

Shape MakeEyeWince() {
    Shape shape;  // squeezed shut: ">" for the left eye, mirrored for the right
    shape.Stroke(Path().MoveTo(-95, -80).LineTo(85, 0).LineTo(-95, 80), InkLine(44));
    return shape;
}

Shape MakeEyeSad() {
    // Drawn for the viewer's left eye: a lid drooping to the outer corner and
    // a brow raised towards the middle.
    Shape shape;
    Path eye;
    eye.MoveTo(-112, 8).CurveTo(-118, 150, 0, 150).CurveTo(112, 150, 114, -36).LineTo(-112, 8);
    shape.Fill(eye,
               FillStyle::Radial(
                   {0, 90}, 170, 150,
                   {{0, Color(118, 70, 56)}, {120, Color(60, 34, 36)}, {255, Color(26, 16, 24)}}));
    shape.Fill(Path().Circle(36, 50, 30), FillStyle::Solid(Color(255, 255, 255)));
    shape.Fill(Path().Circle(-40, 100, 14), FillStyle::Solid(Color(255, 255, 255, 200)));
    // The lid is stroked after the fill and the shines so that it covers the eye's straight upper
    // edge.
    shape.Stroke(Path().MoveTo(-130, 14).CurveTo(0, -14, 130, -44), InkLine(30));
    shape.Stroke(Path().MoveTo(-100, -150).CurveTo(0, -170, 90, -225), InkLine(26));
    return shape;
}

Shape MakeCheek() {
    Shape shape;
    shape.Fill(Path().Ellipse(0, 0, 125, 82), FillStyle::Radial({0, 0}, 125, 82,
                                                                {{0, Color(255, 118, 140, 190)},
                                                                 {140, Color(255, 132, 152, 120)},
                                                                 {255, Color(255, 150, 165, 0)}}));
    return shape;
}

Shape MakeTear() {
    Shape shape;
    Path drop;
    // The outline ends where it began, so the stroke has no gap at the tip.
    drop.MoveTo(0, -70)
        .CurveTo(55, 0, 48, 30)
        .CurveTo(30, 75, 0, 75)
        .CurveTo(-30, 75, -48, 30)
        .CurveTo(-55, 0, 0, -70);
    shape.FillAndStroke(drop,
                        FillStyle::Radial({-12, 20}, 70, 80,
                                          {{0, Color(235, 250, 255)}, {255, Color(120, 190, 245)}}),
                        {14, Color(80, 150, 220), LineStyle::Cap::Round});
    return shape;
}

Shape MakeSmile() {
    Shape shape;  // a little cat-like smile
    // The two arcs meet at the origin, which makes the cusp in the middle.
    shape.Stroke(Path().MoveTo(-105, -25).CurveTo(-55, 55, 0, 0).CurveTo(55, 55, 105, -25),
                 InkLine(32));
    return shape;
}

Shape MakeOpenMouth() {
    Shape shape;
    shape.FillAndStroke(Path().Ellipse(0, 10, 88, 78), FillStyle::Solid(Color(150, 48, 62)),
                        InkLine(26));
    shape.Fill(Path().Ellipse(0, 52, 54, 30), FillStyle::Solid(Color(244, 124, 138)));
    return shape;
}

Shape MakeFrown() {
    Shape shape;
    shape.Stroke(Path().MoveTo(-85, 35).CurveTo(0, -45, 85, 35), InkLine(32));
    return shape;
}

Shape MakeSmallMouth() {
    Shape shape;
    shape.FillAndStroke(Path().Ellipse(0, 0, 42, 48), FillStyle::Solid(Color(150, 48, 62)),
                        InkLine(24));
    return shape;
}

Shape MakeWavyMouth() {
    Shape shape;
    // The controls alternate between -40 and 40, so the line swings 20 twips to either side.
    shape.Stroke(Path()
                     .MoveTo(-100, 0)
                     .CurveTo(-67, -40, -33, 0)
                     .CurveTo(0, 40, 33, 0)
                     .CurveTo(67, -40, 100, 0),
                 InkLine(30));
    return shape;
}

}  // namespace

// Each Define call adds shapes to the movie, so build one figure per movie and reuse it for all
// frames and poses.
PetFigure::PetFigure(SwfWriter& movie)
    : shadow_(movie.Define(MakeShadow())),
      body_(movie.Define(MakeBody())),
      tuft_(movie.Define(MakeTuft())),
      foot_(movie.Define(MakeFoot())),
      paw_(movie.Define(MakePaw())),
      eye_(movie.Define(MakeEye())),
      eyeClosed_(movie.Define(MakeEyeClosed())),
      eyeHappy_(movie.Define(MakeEyeHappy())),
      eyeWince_(movie.Define(MakeEyeWince())),
      eyeSad_(movie.Define(MakeEyeSad())),
      cheek_(movie.Define(MakeCheek())),
      tear_(movie.Define(MakeTear())),
      smile_(movie.Define(MakeSmile())),
      open_(movie.Define(MakeOpenMouth())),
      frown_(movie.Define(MakeFrown())),
      small_(movie.Define(MakeSmallMouth())),
      wavy_(movie.Define(MakeWavyMouth())) {}

// The rightmost factor acts first: scale, then tilt, then move, which keeps the ground point fixed
// while the pet squashes or leans. At scale 1 and squash 0, breathe = 1 gives sx = 0.975 and sy =
// 1.04; squash = 0.1 alone gives 1.1 and 0.9.
Matrix PetFigure::BodyMatrix(const PetPose& pose) {
    const double sx = pose.scale * (1 + pose.squash - 0.025 * pose.breathe);
    const double sy = pose.scale * (1 - pose.squash + 0.04 * pose.breathe);
    return Matrix::Translate(pose.x, pose.y - pose.lift) * Matrix::Rotate(pose.tilt) *
           Matrix::Scale(sx, sy);
}

// Translating by the point first makes the product's translation part the point's position on the
// stage.
Point PetFigure::BodyPoint(const PetPose& pose, double x, double y) {
    const Matrix m = BodyMatrix(pose) * Matrix::Translate(x, y);
    return {m.tx, m.ty};
}

// The offset is applied inside the body's frame, so it turns and scales with the pet.
Matrix PetFigure::FaceMatrix(const PetPose& pose) {
    return BodyMatrix(pose) * Matrix::Translate(pose.faceX, pose.faceY);
}

Point PetFigure::FacePoint(const PetPose& pose, double x, double y) {
    return BodyPoint(pose, x + pose.faceX, y + pose.faceY);
}

// Needs base + 17 to fit in uint16_t. The tear's depth is written only when there is a tear;
// otherwise whatever the scene holds there stays.
void PetFigure::Place(Scene& scene, uint16_t base, const PetPose& pose) const {
    using art::Put;
    const Matrix body = BodyMatrix(pose);
    const ColorTransform& tint = pose.color;

    // A lift of 900 gives 1 / (1 + 1) = 0.5: the shadow is half as large and half as opaque. Its
    // position leaves the lift out, so it stays on the ground.
    const double shadowScale = 1 / (1 + pose.lift / 900);
    scene[base + kShadowDepth] =
        Put(shadow_,
            Matrix::Translate(pose.x, pose.y) *
                Matrix::Scale(pose.scale * shadowScale, pose.scale * shadowScale),
            tint * ColorTransform::Alpha(shadowScale));
    // A step is subtracted because up is negative.
    scene[base + kFeetDepth] = Put(foot_, body * Matrix::Translate(-kFootX, -pose.leftStep), tint);
    scene[base + kFeetDepth + 1] =
        Put(foot_, body * Matrix::Translate(kFootX, -pose.rightStep), tint);
    scene[base + kTuftDepth] =
        Put(tuft_, body * Matrix::Translate(0, -1120) * Matrix::Rotate(pose.tuftSwing), tint);
    scene[base + kBodyDepth] = Put(body_, body, tint);

    const Matrix face = FaceMatrix(pose);
    for (int side = 0; side < 2; ++side) {
        const double sign = side == 0 ? -1 : 1;
        const Matrix at = face * Matrix::Translate(sign * kEyeX + pose.lookX, kEyeY + pose.lookY);
        Placement eye;
        switch (pose.eyes) {
            case Eyes::Open:
                // The floor of 0.08 keeps a fully shut open eye visible as a sliver about 25 twips
                // high (316 * 0.08).
                eye = Put(eye_, at * Matrix::Scale(1, std::max(pose.eyeOpen, 0.08)), tint);
                break;
            case Eyes::Closed:
                eye = Put(eyeClosed_, at, tint);
                break;
            case Eyes::Happy:
                eye = Put(eyeHappy_, at, tint);
                break;
            case Eyes::Wince:
                // The shape is drawn for the left eye: sign -1 gives scale 1, and sign 1 mirrors
                // it for the right.
                eye = Put(eyeWince_, at * Matrix::Scale(-sign, 1), tint);
                break;
            case Eyes::Sad:
                eye = Put(eyeSad_, at * Matrix::Scale(-sign, 1), tint);
                break;
        }
        scene[base + kEyesDepth + side] = eye;
        // Cheeks use the face matrix directly, so a glance moves the eyes but not them.
        scene[base + kCheeksDepth + side] =
            Put(cheek_, face * Matrix::Translate(sign * kCheekX, kCheekY),
                tint * ColorTransform::Alpha(pose.blush));
    }

    uint16_t mouth = smile_;
    switch (pose.mouth) {
        case Mouth::Smile:
            mouth = smile_;
            break;
        case Mouth::Open:
            mouth = open_;
            break;
        case Mouth::Frown:
            mouth = frown_;
            break;
        case Mouth::Small:
            mouth = small_;
            break;
        case Mouth::Wavy:
            mouth = wavy_;
            break;
    }
    scene[base + kMouthDepth] =
        Put(mouth, face * Matrix::Translate(0, kMouthY) * Matrix::Scale(1, pose.mouthOpen), tint);

    if (pose.tear > 0) {
        // At tearDrop = 1 the tear is 260 twips below its start, moving from y = -550 to -290 in
        // the face's frame.
        const double fall = pose.tearDrop * 260;
        scene[base + kTearDepth] =
            Put(tear_, face * Matrix::Translate(kEyeX + 40, kEyeY + 150 + fall),
                tint * ColorTransform::Alpha(pose.tear));
    }

    const PawPose* paws[2] = {&pose.leftPaw, &pose.rightPaw};
    for (int side = 0; side < 2; ++side) {
        const double sign = side == 0 ? -1 : 1;
        const PawPose& paw = *paws[side];
        // The resting angle is mirrored, 0.35 on the left and -0.35 on the right, but the pose's
        // dx and angle are not: a positive dx moves either paw right, and a positive angle turns
        // either one clockwise. The mirror scale acts first, so it does not reverse them.
        scene[base + kPawsDepth + side] =
            Put(paw_,
                body * Matrix::Translate(sign * kPawX + paw.dx, kPawY + paw.dy) *
                    Matrix::Rotate(sign * -0.35 + paw.angle) * Matrix::Scale(-sign, 1),
                tint);
    }
}

}  // namespace movies
