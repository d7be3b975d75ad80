#pragma once

#include <QImage>
#include <vector>

namespace stage {

// A decoded bitmap (premultiplied ARGB) and its halvings, each made when first asked for, so
// that a bitmap drawn much smaller than its size is sampled from a picture near that size,
// as Flash does, instead of skipping most of its pixels.
class BitmapPyramid {
public:
    explicit BitmapPyramid(QImage image);

    const QImage& Full() const { return levels_.front(); }
    // Level 0 is the bitmap; each next one half as wide and high (rounded up), down to 1 x 1.
    const QImage& Level(int level);
    int LevelCount() const { return levelCount_; }

private:
    std::vector<QImage> levels_;
    int levelCount_ = 1;
};

}  // namespace stage
