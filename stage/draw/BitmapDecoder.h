#pragma once

#include <QImage>
#include <cstddef>

#include "swf/Bitmap.h"

namespace stage {

// What the decoded bitmaps of one movie take, held to swf::kMaxBitmapBytes.
struct BitmapBudget {
    std::size_t bytes = 0;
};

// The pixels of a bitmap character as premultiplied ARGB, JPEG, PNG and GIF files decoded by
// Qt's image readers. Every size is checked against the limits before anything is allocated;
// a null image when the bitmap cannot be decoded or would not fit.
QImage DecodeBitmap(const swf::Bitmap& bitmap, BitmapBudget& budget);

}  // namespace stage
