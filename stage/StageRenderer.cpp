/*
 * Draws a display list into an image in depth order. Render keeps the unchanged bottom objects in
 * base_ from one frame to the next, copies that image into the target and hands the rest to
 * DrawRange, which sends an object to DrawObject or, for a mask and what it covers, to DrawMasked.
 * DrawObject paints through DrawContent, either straight or by way of a layer for effects, and
 * DrawContent calls DrawRange again for a sprite's children. Render is const but changes the kept
 * keys, base_ and scratch_, so calls on one renderer must not overlap.
 */
#include "stage/StageRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "stage/CoveragePaint.h"
#include "stage/EffectLayer.h"
#include "stage/TextShape.h"
#include "swf/Units.h"

namespace stage {

namespace {

// Masks inside masks beyond this depth are drawn unmasked: each level costs two images.
constexpr int kMaxMaskNesting = 8;
// Objects of their own layer inside others beyond this depth are drawn without their effects.
constexpr int kMaxLayerNesting = 8;
// What an effect layer holds at once, in images of its size: the layer, the copy composited
// from it and the filters' planes.
constexpr std::size_t kEffectImagesPerLayer = 3;

QTransform ToQTransform(const swf::Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

// Widened before multiplying, so that large sizes don't overflow int. At four bytes per pixel,
// 1920 by 1080 gives 8294400.
std::size_t ImageBytes(const QSize& size) {
    return std::size_t(size.width()) * std::size_t(size.height()) * 4;
}

}  // namespace

// What holds for all drawing into one image. DrawLayered and DrawMasked change a copy for the
// image they add, so the caller's pass stays as it was.
struct StageRenderer::Pass {
    QSize size;
    bool antialias = true;
    bool asMask = false;
    double pixelScale = 1;  // device pixels per stage pixel
    int layerNesting = 0;   // layers of effects this pass draws into
    FrameBudget* budget = nullptr;
};

// Shapes are converted once here, and drawing then only looks them up by character id. The body
// uses movie_ because the parameter has been moved from.
StageRenderer::StageRenderer(std::shared_ptr<const swf::Movie> movie) : movie_(std::move(movie)) {
    for (const auto& [id, shape] : movie_->shapes) {
        shapes_.emplace(id, BuildRenderShape(ConvertShape(*shape)));
    }
    AddTextShapes(*movie_, shapes_);
}

// The smaller of the two ratios makes both sides fit, and the offsets split what is left over. A
// stage of 11000 by 8000 twips starting at 0, 0 in an 800 by 400 image gets min(0.0727, 0.05) =
// 0.05, so it is 550 pixels wide with dx = 125 and dy = 0.
QTransform StageRenderer::StageTransform(const QSize& size) const {
    const swf::Rect& stage = movie_->stage;
    const double width = double(stage.xMax) - stage.xMin;
    const double height = double(stage.yMax) - stage.yMin;
    // An empty stage has no ratio to divide by; 0.05 is one pixel for 20 twips.
    if (width <= 0 || height <= 0) {
        return QTransform::fromScale(0.05, 0.05);
    }
    const double scale = std::min(size.width() / width, size.height() / height);
    const double dx = (size.width() - width * scale) / 2 - stage.xMin * scale;
    const double dy = (size.height() - height * scale) / 2 - stage.yMin * scale;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

// The leading shapes of the root, up to the first sprite or mask: they can be drawn ahead.
std::vector<StageRenderer::ObjectKey> StageRenderer::StillKeys(const TimelineInstance& root) {
    std::vector<ObjectKey> keys;
    for (const auto& [depth, object] : root.Objects()) {
        // The run has to end at the first object that doesn't qualify: a later one drawn ahead
        // would land underneath it. ObjectKey holds no children, effects or visibility, so objects
        // that depend on them can't be compared by key.
        if (object.sprite || object.clipDepth != 0 || NeedsLayer(object) || !object.visible) {
            break;
        }
        keys.push_back(ObjectKey{depth, object.characterId, object.matrix, object.cxform});
    }
    return keys;
}

void StageRenderer::Render(QImage& target, const TimelineInstance& root, RenderQuality quality,
                           FrameBudget& budget) const {
    const QTransform stage = StageTransform(target.size());
    const Pass pass{
        target.size(), quality == RenderQuality::High, false, stage.m11() * swf::kTwipsPerPixel, 0,
        &budget};
    // The image of still objects is held for as long as the frame is drawn.
    const FrameReservation still(budget, ImageBytes(target.size()));
    if (!still.Ok()) {
        base_ = QImage();
        baseKeys_.clear();
        return;
    }
    const swf::Rgba& bg = movie_->background;
    const std::vector<ObjectKey> keys = StillKeys(root);
    std::size_t unchanged = 0;
    // Counts the leading objects equal in both frames: A B C followed by A B D gives 2.
    while (unchanged < keys.size() && unchanged < lastKeys_.size() &&
           keys[unchanged] == lastKeys_[unchanged]) {
        ++unchanged;
    }
    lastKeys_ = keys;
    // The size check must come before std::equal, which reads as many entries of keys as baseKeys_
    // has.
    const bool baseFits = !base_.isNull() && base_.size() == target.size() &&
                          base_.format() == target.format() && baseQuality_ == quality &&
                          baseKeys_.size() <= keys.size() &&
                          std::equal(baseKeys_.begin(), baseKeys_.end(), keys.begin());
    // An object enters the base once it has been the same in two frames running. With A B C
    // throughout, the first frame keeps nothing, the second builds a base of three and the third
    // reuses it. If C then moves, the base no longer fits and is rebuilt from A and B.
    if (!baseFits || unchanged > baseKeys_.size()) {
        baseKeys_.assign(keys.begin(), keys.begin() + std::ptrdiff_t(unchanged));
        base_ = QImage();
        if (!baseKeys_.empty()) {
            base_ = QImage(target.size(), target.format());
            if (base_.isNull()) {
                baseKeys_.clear();
                budget.RefuseMemory();
                return;
            }
            base_.fill(QColor(bg.r, bg.g, bg.b));
            baseQuality_ = quality;
            QPainter painter(&base_);
            painter.setRenderHint(QPainter::Antialiasing, pass.antialias);
            DrawRange(painter, pass, root.Objects().begin(),
                      std::next(root.Objects().find(baseKeys_.back().depth)), stage,
                      swf::ColorTransform{}, 0);
            if (budget.Ended()) {  // unfinished: not to be kept for the next frame
                base_ = QImage();
                baseKeys_.clear();
                return;
            }
        }
    }
    auto rest = root.Objects().begin();
    if (base_.isNull()) {
        target.fill(QColor(bg.r, bg.g, bg.b));
    } else {
        // Assigning base_ would share its buffer, and painting on the target would then allocate
        // another image that the budget has not counted.
        std::copy(base_.constBits(), base_.constBits() + base_.sizeInBytes(), target.bits());
        rest = std::next(root.Objects().find(baseKeys_.back().depth));
    }
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, pass.antialias);
    DrawRange(painter, pass, rest, root.Objects().end(), stage, swf::ColorTransform{}, 0);
}

void StageRenderer::DrawRange(QPainter& painter, const Pass& pass, ObjectIterator begin,
                              ObjectIterator end, const QTransform& parent,
                              const swf::ColorTransform& colors, int maskNesting) const {
    for (ObjectIterator it = begin; it != end && !pass.budget->Ended();) {
        const DisplayObject& object = it->second;
        if (object.clipDepth == 0) {
            DrawObject(painter, pass, object, parent, colors, maskNesting);
            ++it;
            continue;
        }
        // A mask covers the depths after its own up to and including clipDepth: a mask at 2 with
        // clipDepth 5 takes the objects at 3 and 5 and leaves 6 to the next round. The walk also
        // stops at end, so a mask in a sprite never covers objects outside it.
        ObjectIterator maskedEnd = std::next(it);
        while (maskedEnd != end && maskedEnd->first <= object.clipDepth) {
            ++maskedEnd;
        }
        if (pass.asMask || maskNesting >= kMaxMaskNesting) {
            DrawRange(painter, pass, std::next(it), maskedEnd, parent, colors, maskNesting);
        } else {
            DrawMasked(painter, pass, object, std::next(it), maskedEnd, parent, colors,
                       maskNesting);
        }
        it = maskedEnd;
    }
}

void StageRenderer::DrawObject(QPainter& painter, const Pass& pass, const DisplayObject& object,
                               const QTransform& parent, const swf::ColorTransform& colors,
                               int maskNesting) const {
    if (!object.visible && !pass.asMask) {
        return;
    }
    const bool onParentLayer =
        object.blendMode == swf::BlendMode::Alpha || object.blendMode == swf::BlendMode::Erase;
    if (!pass.asMask && onParentLayer && pass.layerNesting == 0) {
        return;  // nothing below to cut into: the stage itself is no layer
    }
    if (!pass.asMask && NeedsLayer(object) && pass.layerNesting < kMaxLayerNesting &&
        DrawLayered(painter, pass, object, parent, colors, maskNesting)) {
        return;
    }
    // Qt applies the left factor first: the object's own matrix, then the parent's.
    DrawContent(painter, pass, object, ToQTransform(object.matrix) * parent,
                colors * swf::ColorTransform::From(object.cxform), maskNesting);
}

// Draws the object into a layer the size of the target and the filters' reach around it,
// then hands it to CompositeLayer. False when there is no image to composite onto.
bool StageRenderer::DrawLayered(QPainter& painter, const Pass& pass, const DisplayObject& object,
                                const QTransform& parent, const swf::ColorTransform& colors,
                                int maskNesting) const {
    if (painter.device() == nullptr || painter.device()->devType() != QInternal::Image) {
        return false;
    }
    auto& target = *static_cast<QImage*>(painter.device());
    // Layers made in DrawLayered and DrawMasked have this format, so the test can only fail for
    // Render's target or base_, which shares its format. Objects are then drawn without effects.
    if (target.format() != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    const QMargins reach = LayerReach(object, pass.pixelScale);
    const QSize size = target.size().grownBy(reach);
    const FrameReservation layers(*pass.budget, kEffectImagesPerLayer * ImageBytes(size));
    if (!layers.Ok()) {
        return true;  // the frame has ended: nothing more is drawn
    }
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) {
        pass.budget->RefuseMemory();
        return true;
    }
    layer.fill(Qt::transparent);
    QTransform transform = ToQTransform(object.matrix) * parent;
    // Rounding comes before the reach is added; the reach is in whole pixels, so the position
    // stays whole.
    if (object.cacheAsBitmap) {
        // A cached bitmap lands on whole pixels.
        transform.setMatrix(transform.m11(), transform.m12(), 0, transform.m21(), transform.m22(),
                            0, std::round(transform.dx()), std::round(transform.dy()), 1);
    }
    transform *= QTransform::fromTranslate(reach.left(), reach.top());
    {
        // The block ends this painter before CompositeLayer gets the layer.
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing, pass.antialias);
        Pass layerPass = pass;
        layerPass.size = layer.size();
        ++layerPass.layerNesting;
        // Colours are left neutral because CompositeLayer receives the object's transform; passing
        // it here too would apply it twice.
        DrawContent(layerPainter, layerPass, object, transform, swf::ColorTransform{}, maskNesting);
    }
    CompositeLayer(target, layer, QPoint(-reach.left(), -reach.top()), reach, object,
                   colors * swf::ColorTransform::From(object.cxform), pass.pixelScale);
    return true;
}

void StageRenderer::DrawContent(QPainter& painter, const Pass& pass, const DisplayObject& object,
                                const QTransform& transform,
                                const swf::ColorTransform& objectColors, int maskNesting) const {
    if (object.sprite) {
        const auto& children = object.sprite->Objects();
        DrawRange(painter, pass, children.begin(), children.end(), transform, objectColors,
                  maskNesting);
        return;
    }
    const auto shape = shapes_.find(object.characterId);
    if (shape != shapes_.end()) {
        DrawShape(painter, shape->second, transform, objectColors, pass.asMask, scratch_);
    }
}

// Draws the masked objects into a layer of their own and keeps only what the mask covers.
void StageRenderer::DrawMasked(QPainter& painter, const Pass& pass, const DisplayObject& mask,
                               ObjectIterator begin, ObjectIterator end, const QTransform& parent,
                               const swf::ColorTransform& colors, int maskNesting) const {
    // Both images match the size of the one being drawn into, so the same parent transform serves
    // for all three.
    const FrameReservation layers(*pass.budget, 2 * ImageBytes(pass.size));
    if (!layers.Ok()) {
        return;
    }
    QImage layer(pass.size, QImage::Format_ARGB32_Premultiplied);
    QImage coverage(pass.size, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull() || coverage.isNull()) {
        pass.budget->RefuseMemory();
        return;
    }
    layer.fill(Qt::transparent);
    coverage.fill(Qt::transparent);
    {
        QPainter maskPainter(&coverage);
        maskPainter.setRenderHint(QPainter::Antialiasing, pass.antialias);
        Pass maskPass = pass;
        maskPass.asMask = true;
        // DrawObject ignores clipDepth, so the mask is painted as an ordinary object here instead
        // of starting another masked range.
        DrawObject(maskPainter, maskPass, mask, parent, colors, maskNesting + 1);
    }
    QPainter layerPainter(&layer);
    layerPainter.setRenderHint(QPainter::Antialiasing, pass.antialias);
    // Uses the original pass, as only the mask's own picture is drawn with asMask set.
    // layerNesting is not raised, so Alpha and Erase objects directly on the stage stay undrawn
    // behind a mask too.
    DrawRange(layerPainter, pass, begin, end, parent, colors, maskNesting + 1);
    layerPainter.end();
    PaintMasked(painter, layer, coverage);
}

}  // namespace stage
