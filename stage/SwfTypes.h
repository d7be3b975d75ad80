#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Plain data read from a SWF file. Lengths are in twips (1/20 pixel) unless named otherwise.

struct SwfRect {
    std::int32_t xMin = 0;
    std::int32_t xMax = 0;
    std::int32_t yMin = 0;
    std::int32_t yMax = 0;
};

struct SwfRgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct SwfMatrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    bool operator==(const SwfMatrix&) const = default;
};

// Colour transform: channel' = channel * mul / 256 + add, clamped to 0..255.
struct SwfCxform {
    std::int32_t rMul = 256;
    std::int32_t gMul = 256;
    std::int32_t bMul = 256;
    std::int32_t aMul = 256;
    std::int32_t rAdd = 0;
    std::int32_t gAdd = 0;
    std::int32_t bAdd = 0;
    std::int32_t aAdd = 0;

    bool operator==(const SwfCxform&) const = default;
};

struct SwfGradientStop {
    std::uint8_t ratio = 0;
    SwfRgba color;
};

enum class SwfSpread { Pad, Reflect, Repeat };
enum class SwfInterpolation { Rgb, LinearRgb };

struct SwfGradient {
    SwfSpread spread = SwfSpread::Pad;
    SwfInterpolation interpolation = SwfInterpolation::Rgb;
    std::vector<SwfGradientStop> stops;
    double focalPoint = 0;  // -1..1 along the gradient's x axis, focal gradients only
};

enum class SwfFillType { Solid, LinearGradient, RadialGradient, FocalGradient, Bitmap };

struct SwfFillStyle {
    SwfFillType type = SwfFillType::Solid;
    SwfRgba color;
    SwfMatrix matrix;  // gradient or bitmap space to shape space
    SwfGradient gradient;
};

enum class SwfCap { Round, None, Square };
enum class SwfJoin { Round, Bevel, Miter };

struct SwfLineStyle {
    std::uint16_t width = 0;
    SwfRgba color;
    SwfCap startCap = SwfCap::Round;
    SwfCap endCap = SwfCap::Round;
    SwfJoin join = SwfJoin::Round;
    double miterLimit = 3;
    bool hasFill = false;
    SwfFillStyle fill;  // when hasFill: the stroke is painted with this fill
};

// One SHAPERECORD. A style change moves the pen and/or picks styles; an edge draws from the pen.
struct SwfShapeRecord {
    enum class Kind : std::uint8_t { StyleChange, StraightEdge, CurvedEdge };
    Kind kind = Kind::StyleChange;
    // StyleChange
    bool hasMove = false;
    bool hasFill0 = false;
    bool hasFill1 = false;
    bool hasLine = false;
    bool hasNewStyles = false;
    std::int32_t moveX = 0;
    std::int32_t moveY = 0;
    std::uint32_t fill0 = 0;
    std::uint32_t fill1 = 0;
    std::uint32_t line = 0;
    std::uint32_t newStylesIndex = 0;  // index into SwfShape::extraStyles
    // Edges: a straight edge's anchor is relative to the previous point; a curve's control
    // point is relative to the previous point and its anchor relative to the control point.
    std::int32_t controlDx = 0;
    std::int32_t controlDy = 0;
    std::int32_t anchorDx = 0;
    std::int32_t anchorDy = 0;
};

struct SwfStyles {
    std::vector<SwfFillStyle> fills;
    std::vector<SwfLineStyle> lines;
};

struct SwfShape {
    std::uint16_t id = 0;
    SwfRect bounds;
    bool nonZeroWinding = false;
    SwfStyles styles;
    std::vector<SwfStyles> extraStyles;  // style arrays that start new layers
    std::vector<SwfShapeRecord> records;
};

// One control tag of a timeline frame.
struct SwfPlace {
    std::uint16_t depth = 0;
    bool move = false;  // modifies the object already at depth
    bool hasCharacter = false;
    bool hasMatrix = false;
    bool hasCxform = false;
    bool hasRatio = false;
    bool hasName = false;
    bool hasClipDepth = false;
    std::uint16_t characterId = 0;
    SwfMatrix matrix;
    SwfCxform cxform;
    std::uint16_t ratio = 0;
    std::string name;
    std::uint16_t clipDepth = 0;
};

struct SwfRemove {
    std::uint16_t depth = 0;
};

struct SwfControl {
    enum class Kind : std::uint8_t { Place, Remove };
    Kind kind = Kind::Place;
    SwfPlace place;    // Place
    SwfRemove remove;  // Remove
};

struct SwfFrame {
    std::vector<SwfControl> controls;
};

struct SwfTimeline {
    std::vector<SwfFrame> frames;  // at least one
};

struct SwfSprite {
    std::uint16_t id = 0;
    SwfTimeline timeline;
};

struct SwfMovie {
    std::uint8_t version = 0;
    bool compressed = false;
    SwfRect stage;
    double frameRate = 0;          // frames per second
    std::uint16_t frameCount = 0;  // as the header says
    SwfRgba background{255, 255, 255, 255};
    std::map<std::uint16_t, std::shared_ptr<const SwfShape>> shapes;
    std::map<std::uint16_t, std::shared_ptr<const SwfSprite>> sprites;
    SwfTimeline timeline;
};
