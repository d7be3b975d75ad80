#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

namespace stage {

// A frame kept as the part of it that differs from a key frame of the same movie: the
// pictures of a looping movie mostly share their background. A null image: the frame is the
// key frame itself. Positions are in the images' pixels.
struct FramePatch {
    QImage image;
    QPoint at;

    // The area the patch covers, in logical pixels of the images' ratio.
    QRect LogicalRect() const;
};

// The smallest rectangle of `picture` that holds every pixel differing from `key`, copied out;
// both pictures have one size and format.
FramePatch PatchAgainst(const QImage& key, const QImage& picture);
// The whole frame again: the key with the patch over it.
QImage Compose(const QImage& key, const FramePatch& patch);

}  // namespace stage
