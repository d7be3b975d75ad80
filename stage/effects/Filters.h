#pragma once

#include <QImage>
#include <QMargins>

#include "swf/Effects.h"

namespace stage {

// Flash's filters on an object's own layer, a premultiplied ARGB image with room around the
// object for what the filter adds. `scale` is device pixels per stage pixel: blur amounts and
// distances are in stage pixels, whatever the object's own scale.

// How far the filter can draw beyond the object's pixels, in device pixels, on each side.
QMargins FilterReach(const swf::Filter& filter, double scale);

// Replaces the layer with the filtered picture.
void ApplyFilter(QImage& layer, const swf::Filter& filter, double scale);

// The largest convolution matrix side drawn; Flash accepts no larger.
inline constexpr int kMaxConvolutionSide = 15;

}  // namespace stage
