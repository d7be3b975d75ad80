/*
 * Puts SWF colours and line styles into Qt's types, applying the colour transform first and
 * leaving a pen's brush and final width for callers to override.
 */
#include "stage/QtStyles.h"

namespace stage {

// The result's alpha is not premultiplied; compositing callers run it through qPremultiply.
QColor ToQColor(const swf::Rgba& color, const swf::ColorTransform& transform) {
    const swf::Rgba c = transform.Apply(color);
    return QColor(c.r, c.g, c.b, c.a);
}

QPen StrokeGeometry(const swf::LineStyle& line) {
    QPen pen(Qt::black, line.width);
    // QPen has one cap style, so the start cap shapes both ends.
    switch (line.startCap) {
        case swf::Cap::None:
            pen.setCapStyle(Qt::FlatCap);
            break;
        case swf::Cap::Square:
            pen.setCapStyle(Qt::SquareCap);
            break;
        default:
            pen.setCapStyle(Qt::RoundCap);
            break;
    }
    switch (line.join) {
        case swf::Join::Bevel:
            pen.setJoinStyle(Qt::BevelJoin);
            break;
        case swf::Join::Miter:
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setMiterLimit(line.miterLimit);
            break;
        // Any join other than bevel or miter comes out round.
        default:
            pen.setJoinStyle(Qt::RoundJoin);
            break;
    }
    return pen;
}

}  // namespace stage
