#include "stage/QtStyles.h"

QColor ToQColor(const SwfRgba& color, const ColorTransform& transform) {
    const SwfRgba c = transform.Apply(color);
    return QColor(c.r, c.g, c.b, c.a);
}

QPen StrokeGeometry(const SwfLineStyle& line) {
    QPen pen(Qt::black, line.width);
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
