#pragma once

#include <QImage>
#include <cstddef>
#include <string>
#include <unordered_map>

// Frames already drawn, by the display-list state they show: a looping movie is drawn once
// and then only shown again. Holds at most budgetBytes of pictures; beyond that new frames
// are not kept.
class FrameCache {
public:
    explicit FrameCache(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}

    // The picture of that state at that size, or a null image.
    QImage Find(const std::string& state, const QSize& size) const;
    void Store(std::string state, const QImage& picture);
    void Clear();

private:
    std::size_t budgetBytes_;
    std::size_t usedBytes_ = 0;
    std::unordered_map<std::string, QImage> frames_;
};
