#pragma once

#include "movies/Shape.h"
#include "movies/Timeline.h"

// What all eleven movies share: the stage, the frame rate and small helpers
// for colours, placements and loops.
namespace movies::art {

constexpr int kStageTwips = 2000;  // 100 x 100 pixels
constexpr double kFrameRate = 24;
// The pet's base depth: backdrops and far props lie below it, near props from
// 40 up, above every depth the pet uses.
constexpr uint16_t kPetDepth = 20;

constexpr Rgba Color(int r, int g, int b, int a = 255) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
            static_cast<uint8_t>(a)};
}

// Translate to (x, y), rotate by `angle` (radians, clockwise on screen) and
// scale by sx, and by sy vertically when it is given (0 means sy = sx).
Matrix At(double x, double y, double angle = 0, double sx = 1, double sy = 0);

Placement Put(uint16_t character, const Matrix& matrix,
              const ColorTransform& color = ColorTransform{});

// A tint that multiplies the channels and adds on top (add in 0..255 units).
ColorTransform Tint(double r, double g, double b, double a = 1, double addR = 0, double addG = 0,
                    double addB = 0);

// A soft full-stage backdrop: `top` fading to `bottom`, and a pale floor
// ellipse under the pet.
Shape Backdrop(Rgba top, Rgba bottom, Rgba floor);

// Runs scene(phase) for phase = i / frames, i = 0 .. frames - 1, into a
// timeline, so that the last frame leads smoothly back into the first.
template <typename SceneFunction>
void Loop(Timeline& timeline, int frames, SceneFunction scene) {
    for (int i = 0; i < frames; ++i) {
        timeline.AddFrame(scene(static_cast<double>(i) / frames));
    }
}

}  // namespace movies::art
