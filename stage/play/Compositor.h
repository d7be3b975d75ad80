#pragma once

#include <QImage>
#include <QTransform>
#include <map>
#include <memory>
#include <vector>

#include <optional>

#include "stage/draw/BitmapDecoder.h"
#include "stage/draw/FrameBudget.h"
#include "stage/draw/FrameLayer.h"
#include "stage/draw/RecentCache.h"
#include "stage/draw/RenderQuality.h"
#include "stage/draw/RenderShape.h"
#include "stage/draw/ShapePainter.h"
#include "stage/play/Timeline.h"
#include "swf/ColorTransform.h"
#include "swf/Movie.h"

namespace stage {

// Draws a movie's display list into an image, frame after frame, scaled "ShowAll": the whole
// stage fits, aspect kept, centred, the rest of the image in the background colour.
//
// Every image it draws on is ARGB32_Premultiplied, the format its own compositing works on:
// the target (one of another format is drawn through a copy), the layers masked ranges, masks
// and objects with effects are drawn into, and the still background. Layers are FrameLayers
// alone, each counted against the frame's budget.
class Compositor {
public:
    explicit Compositor(std::shared_ptr<const swf::Movie> movie);

    // Objects at the bottom of the stage that stayed as they were since the last frame are
    // kept drawn in an image of their own and not drawn again. Every image the frame needs
    // besides the target is counted against the budget; once it refuses, drawing stops and the
    // target holds an unfinished picture.
    void Render(QImage& target, const TimelineInstance& root, RenderQuality quality,
                FrameBudget& budget);

    // Twips to pixels of an image of the given size.
    QTransform StageTransform(const QSize& size) const;

private:
    using ObjectIterator = std::map<std::uint16_t, DisplayObject>::const_iterator;

    // One movie's characters ready to draw: the root's, or those of a movie a script loaded.
    struct Characters {
        BitmapImages bitmaps;                         // decoded, by character id
        std::map<std::uint16_t, RenderShape> shapes;  // shapes, and bitmaps placed by themselves
        // A morph shape and its pictures at the ratios it was last drawn at.
        struct MorphEntry {
            std::shared_ptr<const swf::MorphShape> morph;
            RecentCache<std::uint16_t, RenderShape, 2> shapes;
        };
        std::map<std::uint16_t, MorphEntry> morphs;
        std::unique_ptr<TextFaces> faces;  // for text fields scripts changed, made on first use
    };
    // Decodes and converts a movie's characters, its bitmaps counted in the one budget.
    Characters Prepare(const swf::Movie& movie);
    // The characters of the movie an object's timeline shows, prepared on first use.
    Characters& CharactersOf(const swf::Movie& movie);

    // The image being drawn on, and how.
    struct Pass {
        ShapePainter& painter;
        bool asMask = false;    // what is drawn is a mask's coverage
        double pixelScale = 1;  // device pixels per stage pixel
        int layerNesting = 0;   // layers of effects this pass draws into
        FrameBudget* budget = nullptr;
        Characters* characters = nullptr;  // of the movie whose objects are drawn
    };

    void DrawFrame(QImage& target, const TimelineInstance& root, RenderQuality quality,
                   FrameBudget& budget);
    void DrawRange(const Pass& pass, ObjectIterator begin, ObjectIterator end,
                   const QTransform& parent, const swf::ColorTransform& colors, int maskNesting);
    void DrawObject(const Pass& pass, const DisplayObject& object, const QTransform& parent,
                    const swf::ColorTransform& colors, int maskNesting);
    // Draws the object into a layer the size of the image and the filters' reach around it,
    // then hands it to CompositeLayer. False when no layer can be had.
    bool DrawLayered(const Pass& pass, const DisplayObject& object, const QTransform& parent,
                     const swf::ColorTransform& colors, int maskNesting);
    void DrawContent(const Pass& pass, const DisplayObject& object, const QTransform& transform,
                     const swf::ColorTransform& objectColors, int maskNesting);
    void DrawMasked(const Pass& pass, const DisplayObject& mask, ObjectIterator begin,
                    ObjectIterator end, const QTransform& parent, const swf::ColorTransform& colors,
                    int maskNesting);

    // Offscreen layers the size of the pass's image, transparent where nothing is drawn (see
    // FrameLayer: not Ok() when the budget refuses). A layer is composited back by the caller:
    // through a mask here; an object's own layer (filters, blend mode, cached bitmap) by
    // DrawLayered.
    void DrawRangeLayer(FrameLayer& layer, const Pass& onto, ObjectIterator begin,
                        ObjectIterator end, const QTransform& parent,
                        const swf::ColorTransform& colors, int maskNesting);
    void DrawObjectLayer(FrameLayer& layer, const Pass& onto, const DisplayObject& object,
                         bool asMask, const QTransform& parent, const swf::ColorTransform& colors,
                         int maskNesting);

    // A root object as far as its picture goes: equal keys draw the same.
    struct ObjectKey {
        std::uint16_t depth = 0;
        std::uint16_t characterId = 0;
        swf::Matrix matrix;
        swf::Cxform cxform;
        std::uint16_t ratio = 0;  // morph shapes
        bool operator==(const ObjectKey&) const = default;
    };
    static std::vector<ObjectKey> StillKeys(const TimelineInstance& root);
    // Brings the still background up to date for this frame and copies it (or the background
    // colour) into target; the first root object it does not hold, none when the frame ended.
    std::optional<ObjectIterator> DrawStill(QImage& target, const TimelineInstance& root,
                                            RenderQuality quality, FrameBudget& budget);

    std::shared_ptr<const swf::Movie> movie_;
    BitmapBudget bitmapBudget_;  // the decoded bitmaps of the root and every loaded movie
    Characters characters_;
    // Loaded movies live as long as the scripts that loaded them, which outlive no drawing.
    std::map<const swf::Movie*, Characters> loaded_;
    std::vector<ObjectKey> lastKeys_;   // the still-drawable objects of the last frame
    std::vector<ObjectKey> stillKeys_;  // the objects drawn into still_
    QImage still_;                      // background and the objects of stillKeys_
    RenderQuality stillQuality_ = RenderQuality::High;
    ShapeScratch scratch_;
};

}  // namespace stage
