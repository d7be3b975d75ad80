#pragma once

#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <map>
#include <memory>
#include <vector>

#include "stage/draw/BitmapPyramid.h"
#include "stage/draw/GradientRamp.h"
#include "stage/draw/RecentCache.h"
#include "stage/draw/ShapeConverter.h"
#include "swf/ColorTransform.h"

namespace stage {

// A converted shape as Qt paths in twips, built once per movie and drawn every frame.

// A path with its curves replaced by lines within a tenth of a pixel at the scales it was last
// asked for (a shape may be placed at several); built again only for a scale more than half an
// octave away from those.
class FlatPathCache {
public:
    const QPainterPath& Get(const QPainterPath& path, double pixelsPerTwip);

private:
    RecentCache<int, QPainterPath, 3> flat_;  // by scale bucket
};

struct RenderFill {
    swf::FillStyle style;
    QPainterPath path;
    mutable GradientRampCache ramps;
    mutable FlatPathCache flat;
    std::shared_ptr<BitmapPyramid> bitmap;  // bitmap fills: null when the bitmap is missing
};

// What a stroke's outline drawn in the space its shape is placed in depends on: the
// placement's turning, scaling and skewing, the pen's width there, and the scale bucket of
// pixels per twip its curves are made for.
struct PlacedPen {
    double m11, m12, m21, m22;
    double width;
    int scaleBucket;
    bool operator==(const PlacedPen&) const = default;
};

// A stroke's outline in the space its shape is placed in, less the placement's offset.
struct PlacedOutline {
    QPainterPath outline;
    mutable FlatPathCache flat;
};

struct RenderStroke {
    swf::LineStyle style;
    swf::FillStyle paint;  // what the stroke is painted with: its fill, or its colour
    QPainterPath path;     // the centre line, drawn one pixel wide where it is thinner
    QPainterPath outline;  // the area its width, caps and joins cover
    QPen pen;              // its width (twips), caps and join, with a black brush
    mutable GradientRampCache ramps;
    mutable FlatPathCache flat;      // of the outline
    mutable FlatPathCache flatLine;  // of the centre line
    // The outline drawn with a round pen in the space the shape is placed in, for the last
    // placements it was drawn at.
    mutable RecentCache<PlacedPen, PlacedOutline, 2> placedOutline;
    std::shared_ptr<BitmapPyramid> bitmap;  // strokes painted with a bitmap fill
};

struct RenderLayer {
    std::vector<RenderFill> fills;
    std::vector<RenderStroke> strokes;
};

struct RenderShape {
    std::vector<RenderLayer> layers;
};

// The movie's decoded bitmaps by character id, for bitmap fills.
using BitmapImages = std::map<std::uint16_t, std::shared_ptr<BitmapPyramid>>;

RenderShape BuildRenderShape(const ConvertedShape& shape, const BitmapImages& bitmaps = {});

}  // namespace stage
