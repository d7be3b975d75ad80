#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QTransform>

#include "stage/draw/CoverageRaster.h"
#include "stage/draw/GradientRamp.h"
#include "stage/draw/RenderShape.h"
#include "swf/ColorTransform.h"
#include "swf/Records.h"

namespace stage {

// Scratch space kept from one shape to the next and from frame to frame.
struct ShapeScratch {
    QImage coverage;  // 8-bit alpha, the size of the image drawn on
    CoverageRaster raster;
};

// Draws shapes onto one ARGB32_Premultiplied image: the stage's picture or a layer of it.
class ShapePainter {
public:
    ShapePainter(QImage& target, bool antialiased, ShapeScratch& scratch);
    ShapePainter(const ShapePainter&) = delete;
    ShapePainter& operator=(const ShapePainter&) = delete;

    // toDevice maps twips to the image's pixels; placement is the shape's own part of it (its
    // PlaceObject matrix), which is what its strokes' widths follow. A mask draws every fill and
    // stroke opaque, whatever its colour.
    void Draw(const RenderShape& shape, const QTransform& toDevice, const QTransform& placement,
              const swf::ColorTransform& colors, bool asMask);

    QImage& Target() { return target_; }
    bool Antialiased() const { return antialiased_; }

private:
    // How one fill or stroke reaches the image.
    enum class Strategy {
        // Aliased solid colours and masks: Qt fills the path, or strokes the hairline, itself.
        QtBrush,
        // Aliased gradients: Qt draws the aliased coverage, the colours are composited here.
        QtCoverage,
        // Anti-aliased areas: the coverage raster works out the share of each pixel covered.
        RasterArea,
        // Anti-aliased strokes thinner than a pixel: the raster's line one pixel wide.
        RasterHairline,
    };

    // What one fill or stroke covers: an area, or a hairline when hairline is set. The path is in
    // twips (anti-aliased, drawn through toDevice) or already in device pixels (aliased).
    struct Cover {
        const QPainterPath& path;
        const QPen* hairline = nullptr;
        double margin = 1;  // pixels around the path's control points that it may touch
        // Maps the path to device pixels when anti-aliased, if not the shape's own transform.
        const QTransform* toDevice = nullptr;
    };

    // One placed shape being drawn.
    struct Placed {
        const QTransform& toDevice;
        const swf::ColorTransform& colors;
        bool asMask = false;
    };

    // bitmap: what a bitmap fill samples, null for other fills.
    void Paint(const Placed& placed, const swf::FillStyle& style, GradientRampCache& ramps,
               BitmapPyramid* bitmap, const Cover& cover);
    Strategy Choose(const Placed& placed, const swf::FillStyle& style, const Cover& cover) const;
    static void DrawWithQt(QPainter& painter, const Cover& cover, const QBrush& brush);
    // Clears the coverage scratch within the part of area inside the image and draws the
    // cover's coverage there; the part, empty when there is nothing to do.
    QRect DrawCoverage(Strategy strategy, const Placed& placed, const Cover& cover,
                       const QRect& area);
    // The path as the strategies take it: flattened for the scale in twips when anti-aliased,
    // mapped to device pixels on Flash's grid when aliased.
    const QPainterPath& Place(const QTransform& toDevice, const QPainterPath& path,
                              FlatPathCache* flat);
    // The same for a stroke's outline in the space its shape is placed in, mapped by toDevice.
    const QPainterPath& PlaceOutline(const QTransform& toDevice, const PlacedOutline& outline);
    // What maps the cover's path to device pixels.
    const QTransform& CoverToDevice(const Placed& placed, const Cover& cover) const;
    QImage& target_;
    bool antialiased_;
    ShapeScratch& scratch_;
    QPainter painter_;
    QPainterPath mapped_;  // the last path mapped to device pixels
    QTransform identity_;
};

}  // namespace stage
