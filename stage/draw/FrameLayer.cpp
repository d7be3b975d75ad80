/*
 * Reserves budget for a layer and its companions before allocating the layer's own pixels, and
 * leaves the image null if either step fails.
 */
#include "stage/draw/FrameLayer.h"

namespace stage {

std::size_t ImageBytes(const QSize& size) {
    return std::size_t(size.width()) * std::size_t(size.height()) * 4;
}

FrameLayer::FrameLayer(FrameBudget& budget, const QSize& size, std::size_t companions)
    : reservation_(budget, (1 + companions) * ImageBytes(size)) {
    if (!reservation_.Ok()) {
        return;
    }
    image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull()) {
        // Makes the budget's outcome sticky here too, so Ended turns true.
        budget.RefuseMemory();
        return;
    }
    image_.fill(Qt::transparent);
}

}  // namespace stage
