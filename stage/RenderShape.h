#pragma once

#include <QImage>
#include <QPainterPath>
#include <QTransform>
#include <vector>

#include "stage/CoverageRaster.h"
#include "stage/GradientRamp.h"
#include "stage/RecentCache.h"
#include "stage/ShapeConverter.h"
#include "swf/ColorTransform.h"

class QPainter;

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
};

struct RenderStroke {
    swf::LineStyle style;
    swf::FillStyle paint;  // what the stroke is painted with: its fill, or its colour
    QPainterPath path;     // the centre line, drawn one pixel wide where it is thinner
    QPainterPath outline;  // the area its width, caps and joins cover
    mutable GradientRampCache ramps;
    mutable FlatPathCache flat;      // of the outline
    mutable FlatPathCache flatLine;  // of the centre line
};

struct RenderLayer {
    std::vector<RenderFill> fills;
    std::vector<RenderStroke> strokes;
};

struct RenderShape {
    std::vector<RenderLayer> layers;
};

RenderShape BuildRenderShape(const ConvertedShape& shape);

// Draws the shape with toDevice mapping twips to device pixels. A mask draws every fill and
// stroke opaque, whatever its colour.
// Scratch space the caller keeps from one shape to the next.
struct ShapeScratch {
    QImage coverage;
    CoverageRaster raster;
};

void DrawShape(QPainter& painter, const RenderShape& shape, const QTransform& toDevice,
               const swf::ColorTransform& colors, bool asMask, ShapeScratch& scratch);

}  // namespace stage
