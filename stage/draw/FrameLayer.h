#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>

#include "stage/draw/FrameBudget.h"

namespace stage {

// The bytes of an ARGB32_Premultiplied image of the given size.
std::size_t ImageBytes(const QSize& size);

// An offscreen image of one frame: a layer that a masked range, a mask or an object with
// effects is drawn into, transparent to begin with. Every such image is made here and counted
// against the frame's budget for as long as it lives, together with `companions` more images
// of its size that are made from it meanwhile (the copies and planes of filters). When the
// budget or the system refuses, the image is null and the frame has ended.
class FrameLayer {
public:
    FrameLayer(FrameBudget& budget, const QSize& size, std::size_t companions = 0);
    FrameLayer(const FrameLayer&) = delete;
    FrameLayer& operator=(const FrameLayer&) = delete;

    bool Ok() const { return !image_.isNull(); }
    QImage& Image() { return image_; }

private:
    FrameReservation reservation_;
    QImage image_;
};

}  // namespace stage
