/*
 * Draws a frame by recursion over the display list, bottom to top. Characters are converted ahead
 * into shapes, then each frame starts from a kept picture of the lowest unchanged root objects,
 * and the rest are drawn over it. A Pass carries the painter, budget and current movie's
 * characters down the recursion, while transforms, colours and mask depth travel as arguments.
 * Masks and effects divert drawing into temporary layers that are composited back onto the pass's
 * image. A refusal by the budget ends the frame early at each level. The still image, its keys and
 * the painters' scratch space persist between frames.
 */
#include "stage/play/Compositor.h"

#include <algorithm>
#include <cmath>

#include "stage/draw/BitmapDecoder.h"
#include "stage/draw/CoveragePaint.h"
#include "stage/draw/MorphShapeAt.h"
#include "stage/effects/EffectLayer.h"
#include "stage/text/TextShape.h"
#include "swf/Units.h"

namespace stage {

namespace {

// Masks inside masks beyond this depth are drawn unmasked: each level costs two layers.
constexpr int kMaxMaskNesting = 8;
// Objects of their own layer inside others beyond this depth are drawn without their effects.
constexpr int kMaxLayerNesting = 8;
// Images of its size an effect layer holds besides itself: the copy composited from it and the
// filters' planes.
constexpr std::size_t kEffectCompanions = 2;

// Render converts other targets to this format, and still_ is created in it, which the raw byte
// copy in DrawStill depends on.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// Qt maps row vectors, so in a product the left matrix applies first: object * parent takes a
// point from the object to its parent, then onwards.
QTransform ToQTransform(const swf::Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

// No alpha is passed, so the colour is opaque and a fill with it leaves nothing of the previous
// frame.
QColor Background(const swf::Movie& movie) {
    return QColor(movie.background.r, movie.background.g, movie.background.b);
}

// A bitmap placed by itself is drawn as a shape that it fills, one pixel to 20 twips from the
// origin, unsmoothed.
ConvertedShape BitmapRectangle(std::uint16_t id, const QImage& image) {
    // Widened before multiplying, so the product is formed in 64 bits. A 100 by 50 bitmap gives w
    // = 2000 and h = 1000 twips.
    const std::int64_t w = std::int64_t(image.width()) * swf::kTwipsPerPixel;
    const std::int64_t h = std::int64_t(image.height()) * swf::kTwipsPerPixel;
    ShapeFill fill;
    fill.style.type = swf::FillType::Bitmap;
    fill.style.bitmapId = id;
    // The fill matrix scales bitmap pixels to twips, the same factor as the contour's, so the
    // picture covers the rectangle exactly once.
    fill.style.matrix.a = swf::kTwipsPerPixel;
    fill.style.matrix.d = swf::kTwipsPerPixel;
    ShapeContour contour;
    contour.closed = true;
    // The corners run clockwise on screen from the top right, and the last segment comes back to
    // the origin.
    for (const auto& [x, y] : {std::pair{w, std::int64_t(0)},
                               {w, h},
                               {std::int64_t(0), h},
                               {std::int64_t(0), std::int64_t(0)}}) {
        contour.segments.push_back(ShapeSegment{false, 0, 0, x, y});
    }
    fill.contours.push_back(std::move(contour));
    ConvertedShape shape;
    shape.layers.push_back(ShapeLayer{{std::move(fill)}, {}});
    return shape;
}

}  // namespace

// Prepare already uses bitmapBudget_ while characters_ is being initialised. Members are
// initialised in the order the class declares them, so bitmapBudget_ must stay declared before
// characters_, and movie_ before both.
Compositor::Compositor(std::shared_ptr<const swf::Movie> movie)
    : movie_(std::move(movie)), characters_(Prepare(*movie_)) {}

// Bitmaps come first because the shapes built afterwards look up their fills in
// characters.bitmaps. A bitmap that doesn't decode is left out of both maps.
Compositor::Characters Compositor::Prepare(const swf::Movie& movie) {
    Characters characters;
    for (const auto& [id, bitmap] : movie.bitmaps) {
        QImage image = DecodeBitmap(*bitmap, bitmapBudget_);
        if (!image.isNull()) {
            auto pyramid = std::make_shared<BitmapPyramid>(image);
            // The shape gets a one-entry image map holding just its own bitmap. The pyramid is
            // shared here and moved only afterwards, so the two statements can't be swapped.
            characters.shapes.emplace(
                id, BuildRenderShape(BitmapRectangle(id, image), {{id, pyramid}}));
            characters.bitmaps.emplace(id, std::move(pyramid));
        }
    }
    for (const auto& [id, shape] : movie.shapes) {
        // emplace keeps an entry that is already there: if a shape has the id of a decoded bitmap,
        // the bitmap's rectangle stays.
        characters.shapes.emplace(id, BuildRenderShape(ConvertShape(*shape), characters.bitmaps));
    }
    for (const auto& [id, morph] : movie.morphShapes) {
        // Morphs start with an empty cache, as their outline depends on the ratio; DrawContent
        // builds them when they are drawn.
        characters.morphs.emplace(id, Characters::MorphEntry{morph, {}});
    }
    AddTextShapes(movie, characters.shapes);
    return characters;
}

// Loaded movies are told apart by address. References into a std::map survive later insertions, so
// a Pass can keep pointing at one movie's characters while a nested sprite causes another's to be
// added.
Compositor::Characters& Compositor::CharactersOf(const swf::Movie& movie) {
    if (&movie == movie_.get()) {
        return characters_;
    }
    auto it = loaded_.find(&movie);
    if (it == loaded_.end()) {
        it = loaded_.emplace(&movie, Prepare(movie)).first;
    }
    return it->second;
}

QTransform Compositor::StageTransform(const QSize& size) const {
    const swf::Rect& stage = movie_->stage;
    const double width = double(stage.xMax) - stage.xMin;
    const double height = double(stage.yMax) - stage.yMin;
    // An empty or inverted stage can't be fitted, and its zero side would be a divisor below. One
    // pixel per twenty twips is used instead.
    if (width <= 0 || height <= 0) {
        return QTransform::fromScale(0.05, 0.05);
    }
    // A picture of the stage's own size, its sides rounded to whole pixels, shows the stage
    // at one pixel per twenty twips from its top-left corner, as Flash does, rather than
    // squeezed to fit by the rounding.
    const double pixelsPerTwip = 1.0 / swf::kTwipsPerPixel;
    // A stage 11010 twips wide is 550.5 pixels, so images 550 and 551 wide both pass. Both sides
    // have to match, otherwise the picture is scaled to fit.
    if (std::abs(size.width() - width * pixelsPerTwip) <= 0.5 &&
        std::abs(size.height() - height * pixelsPerTwip) <= 0.5) {
        return QTransform(pixelsPerTwip, 0, 0, pixelsPerTwip, -stage.xMin * pixelsPerTwip,
                          -stage.yMin * pixelsPerTwip);
    }
    // The smaller ratio lets both sides fit. A stage of 11000 by 8000 twips in an image of 1100 by
    // 1000 gives min(0.1, 0.125) = 0.1, with 100 pixels left above and below.
    const double scale = std::min(size.width() / width, size.height() / height);
    // Half the spare width centres the stage, and subtracting the scaled xMin brings its left edge
    // to that margin when the stage doesn't start at zero.
    const double dx = (size.width() - width * scale) / 2 - stage.xMin * scale;
    const double dy = (size.height() - height * scale) / 2 - stage.yMin * scale;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

void Compositor::Render(QImage& target, const TimelineInstance& root, RenderQuality quality,
                        FrameBudget& budget) {
    if (target.format() == kFormat) {
        DrawFrame(target, root, quality, budget);
        return;
    }
    QImage copy = target.convertToFormat(kFormat);
    // A null copy means the conversion failed. It is reported as a memory refusal, which ends the
    // frame with the target as it was.
    if (copy.isNull()) {
        budget.RefuseMemory();
        return;
    }
    DrawFrame(copy, root, quality, budget);
    target = copy.convertToFormat(target.format());
}

void Compositor::DrawFrame(QImage& target, const TimelineInstance& root, RenderQuality quality,
                           FrameBudget& budget) {
    // The image of still objects is held for as long as the frame is drawn.
    const FrameReservation still(budget, ImageBytes(target.size()));
    // On refusal the kept image is released too. still_ and stillKeys_ are cleared together
    // throughout: a null image goes with an empty key list.
    if (!still.Ok()) {
        still_ = QImage();
        stillKeys_.clear();
        return;
    }
    // This overwrites the whole target, so it has to come before any other drawing. The iterator
    // it returns is where the remaining objects start.
    const std::optional<ObjectIterator> rest = DrawStill(target, root, quality, budget);
    if (!rest) {
        return;
    }
    const QTransform stage = StageTransform(target.size());
    ShapePainter painter(target, quality == RenderQuality::High, scratch_);
    // m11 is pixels per twip, so times twenty it is device pixels per stage pixel: 0.1 gives 2.
    DrawRange(Pass{painter, false, stage.m11() * swf::kTwipsPerPixel, 0, &budget, &characters_},
              *rest, root.Objects().end(), stage, swf::ColorTransform{}, 0);
}

// The leading shapes of the root, up to the first sprite or mask: they can be drawn ahead.
std::vector<Compositor::ObjectKey> Compositor::StillKeys(const TimelineInstance& root) {
    std::vector<ObjectKey> keys;
    // The map is ordered by depth. The loop stops at the first object that doesn't qualify instead
    // of skipping it, because whatever lies above must be drawn over it.
    for (const auto& [depth, object] : root.Objects()) {
        if (object.sprite || object.clipDepth != 0 || NeedsLayer(object.effects) ||
            !object.visible) {
            break;
        }
        keys.push_back(
            ObjectKey{depth, object.characterId, object.matrix, object.cxform, object.ratio});
    }
    return keys;
}

std::optional<Compositor::ObjectIterator> Compositor::DrawStill(QImage& target,
                                                                const TimelineInstance& root,
                                                                RenderQuality quality,
                                                                FrameBudget& budget) {
    // The still image holds the leading objects that were equal in two successive frames. If the
    // third of four moves, the image is rebuilt with two. Once nothing moves, the next frame
    // counts four unchanged and rebuilds it with all four. On the first frame lastKeys_ is empty,
    // so nothing is kept and everything is drawn directly.
    const std::vector<ObjectKey> keys = StillKeys(root);
    std::size_t unchanged = 0;
    while (unchanged < keys.size() && unchanged < lastKeys_.size() &&
           keys[unchanged] == lastKeys_[unchanged]) {
        ++unchanged;
    }
    lastKeys_ = keys;
    // The size comparison must precede std::equal, which reads as many elements of keys as
    // stillKeys_ has.
    const bool stillFits = !still_.isNull() && still_.size() == target.size() &&
                           stillQuality_ == quality && stillKeys_.size() <= keys.size() &&
                           std::equal(stillKeys_.begin(), stillKeys_.end(), keys.begin());
    // Rebuilt when it no longer matches, or when more objects have settled than it holds.
    if (!stillFits || unchanged > stillKeys_.size()) {
        stillKeys_.assign(keys.begin(), keys.begin() + std::ptrdiff_t(unchanged));
        // The old image is let go before the new one is allocated, since DrawFrame reserved the
        // bytes of only one.
        still_ = QImage();
        if (!stillKeys_.empty()) {
            still_ = QImage(target.size(), kFormat);
            if (still_.isNull()) {
                stillKeys_.clear();
                budget.RefuseMemory();
                return std::nullopt;
            }
            still_.fill(Background(*movie_));
            stillQuality_ = quality;
            const QTransform stage = StageTransform(target.size());
            {
                // The painter lives only in this block, so it is gone before still_ is dropped or
                // copied.
                ShapePainter painter(still_, quality == RenderQuality::High, scratch_);
                DrawRange(Pass{painter, false, stage.m11() * swf::kTwipsPerPixel, 0, &budget,
                               &characters_},
                          root.Objects().begin(),
                          std::next(root.Objects().find(stillKeys_.back().depth)), stage,
                          swf::ColorTransform{}, 0);
            }
            if (budget.Ended()) {  // unfinished: not to be kept for the next frame
                still_ = QImage();
                stillKeys_.clear();
                return std::nullopt;
            }
        }
    }
    // With nothing kept, the target gets the plain background and drawing starts from the lowest
    // object.
    if (still_.isNull()) {
        target.fill(Background(*movie_));
        return root.Objects().begin();
    }
    // One copy of the whole buffer, which requires both images to have the same size, format and
    // line length.
    std::copy(still_.constBits(), still_.constBits() + still_.sizeInBytes(), target.bits());
    return std::next(root.Objects().find(stillKeys_.back().depth));
}

// A nonzero clipDepth makes an object a mask for those above it up to and including that depth. A
// mask at depth 5 with clipDepth 8 covers 6, 7 and 8, and the walk resumes at 9.
void Compositor::DrawRange(const Pass& pass, ObjectIterator begin, ObjectIterator end,
                           const QTransform& parent, const swf::ColorTransform& colors,
                           int maskNesting) {
    for (ObjectIterator it = begin; it != end && !pass.budget->Ended();) {
        const DisplayObject& object = it->second;
        if (object.clipDepth == 0) {
            DrawObject(pass, object, parent, colors, maskNesting);
            ++it;
            continue;
        }
        ObjectIterator maskedEnd = std::next(it);
        while (maskedEnd != end && maskedEnd->first <= object.clipDepth) {
            ++maskedEnd;
        }
        // Within a mask's own coverage, or nested too deep, the mask object itself is skipped and
        // its objects are drawn unclipped.
        if (pass.asMask || maskNesting >= kMaxMaskNesting) {
            DrawRange(pass, std::next(it), maskedEnd, parent, colors, maskNesting);
        } else {
            DrawMasked(pass, object, std::next(it), maskedEnd, parent, colors, maskNesting);
        }
        // maskedEnd is at least one past the mask, so the loop advances even when nothing is
        // masked.
        it = maskedEnd;
    }
}

void Compositor::DrawObject(const Pass& pass, const DisplayObject& object, const QTransform& parent,
                            const swf::ColorTransform& colors, int maskNesting) {
    // A mask shapes what it covers even when it is itself invisible.
    if (!object.visible && !pass.asMask) {
        return;
    }
    const bool onParentLayer = object.effects.blendMode == swf::BlendMode::Alpha ||
                               object.effects.blendMode == swf::BlendMode::Erase;
    // layerNesting counts layers made for effects, not those made for masks, so such an object
    // inside a mask directly on the stage is skipped as well.
    if (!pass.asMask && onParentLayer && pass.layerNesting == 0) {
        return;  // nothing below to cut into: the stage itself is no layer
    }
    // Effects are ignored while drawing coverage: a mask contributes just its content.
    if (!pass.asMask && NeedsLayer(object.effects) && pass.layerNesting < kMaxLayerNesting &&
        DrawLayered(pass, object, parent, colors, maskNesting)) {
        return;
    }
    DrawContent(pass, object, ToQTransform(object.matrix) * parent,
                colors * swf::ColorTransform::From(object.cxform), maskNesting);
}

bool Compositor::DrawLayered(const Pass& pass, const DisplayObject& object,
                             const QTransform& parent, const swf::ColorTransform& colors,
                             int maskNesting) {
    QImage& target = pass.painter.Target();
    const QMargins reach = LayerReach(object.effects, pass.pixelScale);
    // The layer covers the whole target plus the margins, so filters can draw on pixels from just
    // outside it. An 800 by 600 target with a reach of 10 on each side needs 820 by 620.
    FrameLayer layer(*pass.budget, target.size().grownBy(reach), kEffectCompanions);
    if (!layer.Ok()) {
        return true;  // the frame has ended: nothing more is drawn
    }
    QTransform transform = ToQTransform(object.matrix) * parent;
    // Where the object's bitmap puts its origin: a cached bitmap on a whole pixel; in aliased
    // drawing one that a filter blurs on a pixel centre, as Flash draws them.
    const bool onPixelCentre =
        !object.effects.cacheAsBitmap && !pass.painter.Antialiased() && AnyBlurs(object.effects);
    if (object.effects.cacheAsBitmap || onPixelCentre) {
        const double shift = onPixelCentre ? 0.5 : 0;
        // Only the translation is replaced; scale and rotation stay. A dx of 12.3 becomes 12 for a
        // cached bitmap, and round(11.8) + 0.5 = 12.5 on a pixel centre.
        transform.setMatrix(transform.m11(), transform.m12(), 0, transform.m21(), transform.m22(),
                            0, std::round(transform.dx() - shift) + shift,
                            std::round(transform.dy() - shift) + shift, 1);
    }
    // Puts the target's origin at the inner corner of the margins. This comes after the rounding,
    // and whole-pixel margins don't disturb it.
    transform *= QTransform::fromTranslate(reach.left(), reach.top());
    {
        ShapePainter painter(layer.Image(), pass.painter.Antialiased(), scratch_);
        const Pass layerPass{painter,     pass.asMask,    pass.pixelScale, pass.layerNesting + 1,
                             pass.budget, pass.characters};
        // Drawn with identity colours, because the colour transform is handed to CompositeLayer
        // below; using it here as well would apply it twice.
        DrawContent(layerPass, object, transform, swf::ColorTransform{}, maskNesting);
    }
    // The negative offset undoes the margin shift, so the layer lands where the object would have
    // been drawn directly.
    CompositeLayer(target, layer.Image(), QPoint(-reach.left(), -reach.top()), reach,
                   object.effects, colors * swf::ColorTransform::From(object.cxform),
                   pass.pixelScale, *pass.budget);
    return true;
}

// Tries script-changed text, then sprites, then ready shapes, then morphs. An id found in none of
// them draws nothing.
void Compositor::DrawContent(const Pass& pass, const DisplayObject& object,
                             const QTransform& transform, const swf::ColorTransform& objectColors,
                             int maskNesting) {
    if (object.sprite && object.sprite->ShowsScriptText()) {
        // Taken from the sprite's own movie, which may differ from the one the pass is drawing.
        Characters& characters = CharactersOf(object.sprite->Movie());
        if (!characters.faces) {
            characters.faces = std::make_unique<TextFaces>(object.sprite->Movie());
        }
        pass.painter.Draw(object.sprite->ScriptTextShape(*characters.faces), transform,
                          ToQTransform(object.matrix), objectColors, pass.asMask);
        return;
    }
    // A text field without script text goes on to the lookup by character id below, like a plain
    // shape.
    if (object.sprite && !object.sprite->IsTextField()) {
        const auto& children = object.sprite->Objects();
        // The copy still refers to the same painter, so children land in the same image. Only the
        // characters change, since ids have meaning within one movie.
        Pass inner = pass;
        inner.characters = &CharactersOf(object.sprite->Movie());
        DrawRange(inner, children.begin(), children.end(), transform, objectColors, maskNesting);
        return;
    }
    Characters& characters = *pass.characters;
    const auto shape = characters.shapes.find(object.characterId);
    if (shape != characters.shapes.end()) {
        pass.painter.Draw(shape->second, transform, ToQTransform(object.matrix), objectColors,
                          pass.asMask);
        return;
    }
    const auto morph = characters.morphs.find(object.characterId);
    if (morph != characters.morphs.end()) {
        // The callback converts the morph at this ratio when the cache doesn't hold it, so a morph
        // resting at one ratio needn't be rebuilt for each frame.
        const RenderShape& atRatio = morph->second.shapes.Get(object.ratio, [&] {
            return BuildRenderShape(ConvertShape(MorphShapeAt(*morph->second.morph, object.ratio)),
                                    characters.bitmaps);
        });
        pass.painter.Draw(atRatio, transform, ToQTransform(object.matrix), objectColors,
                          pass.asMask);
    }
}

// Draws the masked objects into a layer of their own and keeps only what the mask covers.
void Compositor::DrawMasked(const Pass& pass, const DisplayObject& mask, ObjectIterator begin,
                            ObjectIterator end, const QTransform& parent,
                            const swf::ColorTransform& colors, int maskNesting) {
    const QSize size = pass.painter.Target().size();
    FrameLayer coverage(*pass.budget, size);
    FrameLayer layer(*pass.budget, size);
    // Both layers are needed: without the coverage the objects would appear unclipped, so nothing
    // is drawn if either is refused.
    if (!coverage.Ok() || !layer.Ok()) {
        return;
    }
    // Both layers have the target's size, so the parent transform serves unchanged. Each is drawn
    // one mask level deeper, which is what bounds the nesting.
    DrawObjectLayer(coverage, pass, mask, true, parent, colors, maskNesting + 1);
    DrawRangeLayer(layer, pass, begin, end, parent, colors, maskNesting + 1);
    CompositeMasked(pass.painter.Target(), layer.Image(), coverage.Image());
}

void Compositor::DrawRangeLayer(FrameLayer& layer, const Pass& onto, ObjectIterator begin,
                                ObjectIterator end, const QTransform& parent,
                                const swf::ColorTransform& colors, int maskNesting) {
    ShapePainter painter(layer.Image(), onto.painter.Antialiased(), scratch_);
    // layerNesting is passed on as it is, because a mask's layer is not an effect layer that Alpha
    // or Erase could cut into.
    DrawRange(Pass{painter, onto.asMask, onto.pixelScale, onto.layerNesting, onto.budget,
                   onto.characters},
              begin, end, parent, colors, maskNesting);
}

void Compositor::DrawObjectLayer(FrameLayer& layer, const Pass& onto, const DisplayObject& object,
                                 bool asMask, const QTransform& parent,
                                 const swf::ColorTransform& colors, int maskNesting) {
    ShapePainter painter(layer.Image(), onto.painter.Antialiased(), scratch_);
    // asMask comes from the caller rather than from onto, so coverage can be drawn from within an
    // ordinary pass; the sprites inside the object inherit it.
    DrawObject(
        Pass{painter, asMask, onto.pixelScale, onto.layerNesting, onto.budget, onto.characters},
        object, parent, colors, maskNesting);
}

}  // namespace stage
