#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swf/Actions.h"

#include "swf/Records.h"

// Filters, blend modes and bitmap caching that PlaceObject3 and button records give an object.
// Blur amounts and distances are in stage pixels.
namespace swf {

enum class FilterType : std::uint8_t {
    DropShadow = 0,
    Blur = 1,
    Glow = 2,
    Bevel = 3,
    GradientGlow = 4,
    Convolution = 5,
    ColorMatrix = 6,
    GradientBevel = 7,
};

struct Filter {
    FilterType type = FilterType::Blur;
    // Blur and the filters built on a blurred silhouette.
    double blurX = 0;
    double blurY = 0;
    int passes = 1;    // box blurs in a row: Flash's quality
    double angle = 0;  // radians, clockwise from the x axis (y down)
    double distance = 0;
    double strength = 1;
    bool inner = false;
    bool knockout = false;
    bool compositeSource = true;         // the object itself is drawn with its glow or shadow
    bool onTop = false;                  // bevels: over the object instead of beside it
    Rgba color;                          // drop shadow and glow; the shadow of a bevel
    Rgba highlight;                      // the lit side of a bevel
    std::vector<GradientStop> gradient;  // gradient glows and bevels
    // Convolution.
    int matrixX = 0;
    int matrixY = 0;
    float divisor = 1;
    float bias = 0;
    std::vector<float> matrix;  // convolution weights by rows, or the 4 x 5 colour matrix
    Rgba defaultColor;          // convolution: what lies beyond the image when not clamped
    bool clamp = true;
    bool preserveAlpha = true;
};

enum class BlendMode : std::uint8_t {
    Normal = 1,
    Layer = 2,
    Multiply = 3,
    Screen = 4,
    Lighten = 5,
    Darken = 6,
    Difference = 7,
    Add = 8,
    Subtract = 9,
    Invert = 10,
    Alpha = 11,
    Erase = 12,
    Overlay = 13,
    HardLight = 14,
};

struct PlaceEffects {
    Cxform cxform;                // when the place's hasCxform is set
    std::string name;             // when the place's hasName is set
    std::uint16_t clipDepth = 0;  // when the place's hasClipDepth is set
    bool hasFilters = false;
    std::vector<Filter> filters;
    bool hasBlendMode = false;
    BlendMode blendMode = BlendMode::Normal;
    bool hasCacheAsBitmap = false;
    bool cacheAsBitmap = false;
    bool hasVisible = false;
    bool visible = true;
    bool hasBackground = false;  // an opaque colour under the bounds of what the object draws
    Rgba background;
    std::vector<ClipAction> clipActions;  // PlaceObject2/3's onClipEvent handlers
};

}  // namespace swf
