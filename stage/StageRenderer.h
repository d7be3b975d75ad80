#pragma once

#include <QImage>
#include <QTransform>
#include <map>
#include <memory>
#include <vector>

#include "stage/FrameBudget.h"
#include "stage/RenderShape.h"
#include "stage/Timeline.h"
#include "swf/ColorTransform.h"
#include "swf/Movie.h"

class QPainter;

namespace stage {

// "High" draws anti-aliased edges, "Low" aliased ones.
enum class RenderQuality { Low, High };

// Draws a movie's display list into an image, scaled "ShowAll": the whole stage fits,
// aspect kept, centred, the rest of the image in the background colour.
class StageRenderer {
public:
    explicit StageRenderer(std::shared_ptr<const swf::Movie> movie);

    // Objects at the bottom of the stage that stayed as they were since the last frame are
    // kept drawn in an image of their own and not drawn again. Every image the frame needs
    // besides the target is counted against the budget; once it refuses, drawing stops and the
    // target holds an unfinished picture.
    void Render(QImage& target, const TimelineInstance& root, RenderQuality quality,
                FrameBudget& budget) const;

    // Twips to pixels of an image of the given size.
    QTransform StageTransform(const QSize& size) const;

private:
    using ObjectIterator = std::map<std::uint16_t, DisplayObject>::const_iterator;
    struct Pass;

    void DrawRange(QPainter& painter, const Pass& pass, ObjectIterator begin, ObjectIterator end,
                   const QTransform& parent, const swf::ColorTransform& colors,
                   int maskNesting) const;
    void DrawObject(QPainter& painter, const Pass& pass, const DisplayObject& object,
                    const QTransform& parent, const swf::ColorTransform& colors,
                    int maskNesting) const;
    bool DrawLayered(QPainter& painter, const Pass& pass, const DisplayObject& object,
                     const QTransform& parent, const swf::ColorTransform& colors,
                     int maskNesting) const;
    void DrawContent(QPainter& painter, const Pass& pass, const DisplayObject& object,
                     const QTransform& transform, const swf::ColorTransform& objectColors,
                     int maskNesting) const;
    void DrawMasked(QPainter& painter, const Pass& pass, const DisplayObject& mask,
                    ObjectIterator begin, ObjectIterator end, const QTransform& parent,
                    const swf::ColorTransform& colors, int maskNesting) const;

    // A root object as far as its picture goes: equal keys draw the same.
    struct ObjectKey {
        std::uint16_t depth = 0;
        std::uint16_t characterId = 0;
        swf::Matrix matrix;
        swf::Cxform cxform;
        bool operator==(const ObjectKey&) const = default;
    };
    static std::vector<ObjectKey> StillKeys(const TimelineInstance& root);

    std::shared_ptr<const swf::Movie> movie_;
    std::map<std::uint16_t, RenderShape> shapes_;
    mutable std::vector<ObjectKey> lastKeys_;  // the still-drawable objects of the last frame
    mutable std::vector<ObjectKey> baseKeys_;  // the objects drawn into base_
    mutable QImage base_;                      // background and the objects of baseKeys_
    mutable RenderQuality baseQuality_ = RenderQuality::High;
    mutable ShapeScratch scratch_;
};

}  // namespace stage
