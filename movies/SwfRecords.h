#pragma once

#include <cstdint>

#include "movies/BitWriter.h"
#include "swf/ColorTransform.h"
#include "swf/Records.h"

namespace movies {

// The writer takes the format's own records; these write them.
using swf::ColorTransform;
using swf::Matrix;
using swf::Rect;
using swf::Rgba;

void WriteRgb(BitWriter& out, const Rgba& color);
void WriteRgba(BitWriter& out, const Rgba& color);
void WriteRect(BitWriter& out, const Rect& rect);
// The stored MATRIX rounds the translation to whole twips and leaves out the
// scale and rotate parts when they are identity.
void WriteMatrix(BitWriter& out, const Matrix& matrix);
// CXFORMWITHALPHA: terms in 8.8 fixed point; absent groups are left out.
void WriteColorTransformWithAlpha(BitWriter& out, const ColorTransform& transform);

}  // namespace movies
