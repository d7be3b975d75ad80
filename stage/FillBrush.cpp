/*
 * Turns SWF fill and line styles into Qt brushes and pens, with the colour transform applied.
 * MakeStrokeBrush passes filled lines on to MakeFillBrush, so strokes and shapes share the same
 * gradient handling. StrokeGeometry supplies the outline's shape separately, without a colour from
 * the style.
 */
#include "stage/FillBrush.h"

#include "stage/GradientBrush.h"
#include "stage/GradientTexture.h"

QColor ToQColor(const SwfRgba& color, const ColorTransform& transform) {
    // Channels are clamped and truncated to bytes: 200 with mul 0.5 and add 20 becomes 120.
    const SwfRgba c = transform.Apply(color);
    return QColor(c.r, c.g, c.b, c.a);
}

QBrush MakeFillBrush(const SwfFillStyle& fill, const ColorTransform& transform,
                     const FillTarget& target, GradientRampCache& ramps) {
    switch (fill.type) {
        case SwfFillType::Solid:
            return QBrush(ToQColor(fill.color, transform));
        case SwfFillType::LinearGradient:
        case SwfFillType::RadialGradient:
        case SwfFillType::FocalGradient:
            // Aliased drawing takes each pixel's ramp entry as Flash does; anti-aliased drawing
            // (the stage's) lets Qt blend the same ramp, much faster.
            if (target.antialiased) {
                return MakeGradientBrush(fill, ramps.Stops(fill.gradient, transform, true), target);
            }
            // The ramp cache compares the transform and the last flag but not the gradient, so
            // `ramps` has to belong to this fill's gradient.
            return MakeGradientTexture(fill, ramps.Get(fill.gradient, transform, false), target);
        case SwfFillType::Bitmap:
            break;
    }
    // A default QBrush has no pattern, so a bitmap fill paints nothing through this path.
    return QBrush();
}

QPen StrokeGeometry(const SwfLineStyle& line) {
    QPen pen(Qt::black, line.width);
    // QPen holds a single cap style, so the start cap serves both ends.
    switch (line.startCap) {
        case SwfCap::None:
            pen.setCapStyle(Qt::FlatCap);
            break;
        case SwfCap::Square:
            pen.setCapStyle(Qt::SquareCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
            break;
    }
    switch (line.join) {
        case SwfJoin::Bevel:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case SwfJoin::Miter:
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setMiterLimit(line.miterLimit);
            break;
        default:
            pen.setJoinStyle(Qt::RoundJoin);
            break;
    }
    return pen;
}

QBrush MakeStrokeBrush(const SwfLineStyle& line, const ColorTransform& transform,
                       const FillTarget& target, GradientRampCache& ramps) {
    return line.hasFill ? MakeFillBrush(line.fill, transform, target, ramps)
                        : QBrush(ToQColor(line.color, transform));
}
