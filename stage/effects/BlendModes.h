#pragma once

#include <QImage>
#include <QPoint>

#include "swf/Effects.h"

namespace stage {

// Composites a layer onto the image below it, both premultiplied ARGB, the layer's top left
// at `at` in the target; what falls outside the target is dropped.
//
// The colour modes mix each channel of the layer (s) and of the target (d) where both are
// present and keep each one alone where the other is not: with straight colours, the share
// sa * da gets the mode's mix, sa * (1 - da) the layer's colour and da * (1 - sa) the
// target's. Alpha scales the target's alpha by the layer's, erase by its inverse: both need a
// target that is a layer of its own.
void BlendImage(QImage& target, const QImage& layer, QPoint at, swf::BlendMode mode);

}  // namespace stage
