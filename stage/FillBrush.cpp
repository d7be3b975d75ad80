#include "stage/FillBrush.h"

#include <cmath>

#include "stage/GradientTexture.h"

QColor ToQColor(const SwfRgba& color, const ColorTransform& transform) {
    const SwfRgba c = transform.Apply(color);
    return QColor(c.r, c.g, c.b, c.a);
}

QBrush MakeFillBrush(const SwfFillStyle& fill, const ColorTransform& transform,
                     const FillTarget& target) {
    switch (fill.type) {
        case SwfFillType::Solid:
            return QBrush(ToQColor(fill.color, transform));
        case SwfFillType::LinearGradient:
        case SwfFillType::RadialGradient:
        case SwfFillType::FocalGradient:
            return MakeGradientTexture(fill, transform, target);
        case SwfFillType::Bitmap:
            break;
    }
    return QBrush();
}

QPen MakeStrokePen(const SwfLineStyle& line, const ColorTransform& transform,
                   const FillTarget& target) {
    QBrush brush(ToQColor(line.color, transform));
    if (line.hasFill) {
        brush = MakeFillBrush(line.fill, transform, target);
        brush.setTransform(brush.transform() * target.shapeToDevice.inverted());
    }
    QPen pen(brush, line.width);
    if (line.width * std::sqrt(std::abs(target.shapeToDevice.determinant())) < 1.0) {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    }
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
