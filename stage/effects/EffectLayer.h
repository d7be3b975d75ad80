#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>

#include "stage/draw/FrameBudget.h"
#include "stage/effects/LayerEffects.h"
#include "swf/ColorTransform.h"

namespace stage {

// An object with filters, a blend mode or bitmap caching is drawn into a layer of its own,
// then filtered and composited onto what lies below it.

bool NeedsLayer(const LayerEffects& effects);

// Whether one of the object's filters blurs it (all but the colour matrix and convolution).
bool AnyBlurs(const LayerEffects& effects);

// Room the object's filters need around it, in device pixels (`scale` per stage pixel), at
// most kMaxLayerReach on a side: what lies further beyond the target than that is left out
// of the blurs, which keeps a layer of hostile blurs to a few megabytes.
inline constexpr int kMaxLayerReach = 256;
QMargins LayerReach(const LayerEffects& effects, double scale);

// Turns the drawn layer into the object's picture and composites it onto `target`, the layer's
// top left at `origin`: the opaque background under the drawn pixels' bounds, the filters in
// order, the colour transform (filters see the object's own colours, as in Flash), the blend.
// Between filters it asks the budget whether the frame goes on.
void CompositeLayer(QImage& target, const QImage& layer, QPoint origin, QMargins reach,
                    const LayerEffects& effects, const swf::ColorTransform& colors, double scale,
                    FrameBudget& budget);

// The layer's pixels in straight colours through the transform.
void ApplyColorTransform(QImage& image, const swf::ColorTransform& colors);

}  // namespace stage
