/*
 * Turns static texts and text fields into render shapes. The layout functions yield placed glyphs,
 * and AddGlyphs scales each outline, cuts it to a field's bounds where there are any, and appends
 * it to a layer as a solid fill. One TextFaces and one TextBudget serve a whole movie, so static
 * texts, built first, use up glyphs that later fields then lack.
 */
#include "stage/text/TextShape.h"

#include <QTransform>

#include "stage/draw/ShapeConverter.h"
#include "stage/text/TextLayout.h"
#include "swf/Units.h"

namespace stage {

namespace {

// Glyph paths all texts of a movie hold at most; the ones beyond are not drawn.
constexpr std::size_t kMaxGlyphs = 20000;

QTransform ToQTransform(const swf::Matrix& m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

swf::FillStyle Solid(const swf::Rgba& color) {
    swf::FillStyle style;
    style.type = swf::FillType::Solid;
    style.color = color;
    return style;
}

void AddGlyphs(const std::vector<PlacedGlyph>& glyphs, const QTransform& space, const QRectF* clip,
               TextBudget& budget, RenderLayer& layer) {
    for (const PlacedGlyph& placed : glyphs) {
        if (budget.glyphs >= kMaxGlyphs) {
            return;
        }
        const QPainterPath outline = placed.face->Outline(placed.glyph);
        if (outline.isEmpty()) {
            continue;
        }
        // Brings font units to twips: with an EmSquare() of 1024 and a height of 512 the scale is
        // 0.5, so outline point (100, -200) of a glyph placed at (40, 600) lands on (90, 500). Qt
        // applies the left factor first, so `space` acts on the placed glyph.
        const double scale = placed.height / placed.face->EmSquare();
        QPainterPath path =
            (QTransform(scale, 0, 0, scale, placed.x, placed.y) * space).map(outline);
        // The control point box encloses the whole curve, so a glyph inside by this test needs no
        // costly intersection.
        if (clip != nullptr && !clip->contains(path.controlPointRect())) {
            QPainterPath box;
            box.addRect(*clip);
            // intersected() builds a new path, so the glyph's fill rule is read before and set
            // again after.
            const Qt::FillRule rule = path.fillRule();
            path = path.intersected(box);
            path.setFillRule(rule);
            if (path.isEmpty()) {
                continue;
            }
        }
        // Counted only here, so blank glyphs and those cut away entirely cost no budget.
        ++budget.glyphs;
        layer.fills.push_back(RenderFill{Solid(placed.color), std::move(path), {}, {}, {}});
    }
}

void AddRectangle(swf::Shape& shape, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, std::uint32_t fill) {
    swf::ShapeRecord start;
    start.kind = swf::ShapeRecord::Kind::StyleChange;
    start.hasMove = start.hasFill0 = start.hasFill1 = true;
    start.moveX = x0;
    start.moveY = y0;
    start.fill1 = fill;
    shape.records.push_back(start);
    // Right, down, left, up: with y down this keeps the inside on the right of each edge, the side
    // fill1 paints, and ends at the start point.
    for (const auto& [dx, dy] : {std::pair{x1 - x0, 0}, {0, y1 - y0}, {x0 - x1, 0}, {0, y0 - y1}}) {
        swf::ShapeRecord edge;
        edge.kind = swf::ShapeRecord::Kind::StraightEdge;
        edge.anchorDx = dx;
        edge.anchorDy = dy;
        shape.records.push_back(edge);
    }
}

// Flash's field border: a white background on the bounds, and a black line one pixel wide
// on the pixels at and just past their edges, the corner past both ends left out.
swf::Shape BorderShape(const swf::Rect& r) {
    constexpr std::int32_t px = swf::kTwipsPerPixel;
    swf::Shape shape;
    shape.bounds = r;
    shape.styles.fills.push_back(Solid(swf::Rgba{255, 255, 255, 255}));
    shape.styles.fills.push_back(Solid(swf::Rgba{0, 0, 0, 255}));
    AddRectangle(shape, r.xMin, r.yMin, r.xMax, r.yMax, 1);
    // The four strips meet without overlapping: the top one takes both upper corners, the left one
    // the lower left.
    AddRectangle(shape, r.xMin, r.yMin, r.xMax + px, r.yMin + px, 2);
    AddRectangle(shape, r.xMin, r.yMin + px, r.xMin + px, r.yMax + px, 2);
    AddRectangle(shape, r.xMax, r.yMin + px, r.xMax + px, r.yMax, 2);
    AddRectangle(shape, r.xMin + px, r.yMax, r.xMax, r.yMax + px, 2);
    return shape;
}

}  // namespace

void AddTextShapes(const swf::Movie& movie, std::map<std::uint16_t, RenderShape>& shapes) {
    if (movie.texts.empty() && movie.editTexts.empty()) {
        return;
    }
    const TextFaces faces(movie);
    TextBudget budget;
    for (const auto& [id, text] : movie.texts) {
        // emplace keeps a shape already stored under this id, though the glyphs built for it still
        // count.
        shapes.emplace(id, BuildTextShape(*text, faces, budget));
    }
    for (const auto& [id, field] : movie.editTexts) {
        shapes.emplace(id, BuildEditTextShape(*field, faces, movie.version >= 6, budget));
    }
}

RenderShape BuildTextShape(const swf::Text& text, const TextFaces& faces, TextBudget& budget) {
    RenderShape shape;
    shape.layers.emplace_back();
    AddGlyphs(LayOutStaticText(text, faces), ToQTransform(text.matrix), nullptr, budget,
              shape.layers.back());
    return shape;
}

RenderShape BuildEditTextShape(const swf::EditText& field, const TextFaces& faces, bool utf8,
                               TextBudget& budget) {
    return BuildFieldShape(field, EditTextParagraphs(field, utf8), faces, budget);
}

RenderShape BuildFieldShape(const swf::EditText& field,
                            const std::vector<TextParagraph>& paragraphs, const TextFaces& faces,
                            TextBudget& budget) {
    RenderShape shape;
    if (field.border) {
        // Assigns the whole shape, so it must precede the text's layer, which then lies above the
        // border.
        shape = BuildRenderShape(ConvertShape(BorderShape(field.bounds)));
    }
    shape.layers.emplace_back();
    const swf::Rect& b = field.bounds;
    // Widening to double before subtracting keeps extreme bounds from overflowing 32 bits.
    const QRectF clip(b.xMin, b.yMin, double(b.xMax) - b.xMin, double(b.yMax) - b.yMin);
    AddGlyphs(LayOutEditText(field, paragraphs, faces), QTransform(), &clip, budget,
              shape.layers.back());
    return shape;
}

}  // namespace stage
