/*
 * Keeps drawn pictures by state until the byte budget is used up.
 */
#include "stage/FrameCache.h"

QImage FrameCache::Find(const std::string& state, const QSize& size) const {
    const auto found = frames_.find(state);
    if (found == frames_.end() || found->second.size() != size) {
        return QImage();
    }
    return found->second;
}

void FrameCache::Store(std::string state, const QImage& picture) {
    const auto bytes = static_cast<std::size_t>(picture.sizeInBytes());
    // A stored state is not replaced, even at another size; Find then keeps missing it until
    // Clear.
    if (usedBytes_ + bytes > budgetBytes_ || frames_.count(state) != 0) {
        return;
    }
    usedBytes_ += bytes;
    frames_.emplace(std::move(state), picture);
}

void FrameCache::Clear() {
    frames_.clear();
    usedBytes_ = 0;
}
