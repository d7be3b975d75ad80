#pragma once

#include "movies/Shape.h"

namespace movies {

// Small props that several movies share, each centred on its own origin and
// about 200 twips across unless said otherwise.
namespace props {

// A four-pointed twinkle with curved sides.
Shape Sparkle(Rgba color);
// A plump heart with a soft highlight.
Shape Heart(Rgba color);
// A soap bubble: clear middle, tinted rim and a shine, radius 100.
Shape SoapBubble();
// A falling water drop, point up, about 90 x 150.
Shape WaterDrop();

}  // namespace props

}  // namespace movies
