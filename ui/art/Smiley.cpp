/*
 * Draws the round yellow face at any centre and radius. DrawSmiley paints the shaded disc, then
 * DrawEyes and DrawMouth set the features on it at fractions of the radius from the centre, so
 * they grow with the face. The painter's state is saved before and restored after, so the caller's
 * pen and brush survive the call.
 */
#include "ui/art/Smiley.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor kInk(70, 40, 10);
const QColor kOutline(176, 112, 10);

void DrawEyes(QPainter& painter, const Smiley& face) {
    const double r = face.radius;
    const double dx = r * 0.36;
    // y grows downwards, so subtracting lifts the eyes: with a radius of 10 they sit 2.2 above the
    // centre and 3.6 to either side.
    const double y = face.center.y() - r * 0.22;
    for (const double side : {-1.0, 1.0}) {
        const QPointF eye(face.center.x() + side * dx, y);
        switch (face.eyes) {
            case SmileyEyes::Dots:
                painter.setPen(Qt::NoPen);
                painter.setBrush(kInk);
                painter.drawEllipse(eye, r * 0.12, r * 0.2);
                break;
            case SmileyEyes::Closed: {
                // The fixed part keeps the line from getting too thin on a small face: a radius of
                // 8.2 gives 0.82 + 0.3 = 1.12.
                painter.setPen(QPen(kInk, r * 0.1 + 0.3, Qt::SolidLine, Qt::RoundCap));
                painter.setBrush(Qt::NoBrush);
                QPainterPath lid;
                lid.moveTo(eye + QPointF(-r * 0.2, 0));
                lid.quadTo(eye + QPointF(0, r * 0.14), eye + QPointF(r * 0.2, 0));
                painter.drawPath(lid);
                break;
            }
            case SmileyEyes::Wide:
                painter.setPen(QPen(kInk, 0.8));
                // The shade must stay off pure white, which ClearWhite in Pictures.cpp would turn
                // into holes.
                painter.setBrush(QColor(252, 252, 246));
                painter.drawEllipse(eye, r * 0.27, r * 0.3);
                painter.setPen(Qt::NoPen);
                painter.setBrush(kInk);
                painter.drawEllipse(eye + QPointF(0, r * 0.03), r * 0.12, r * 0.13);
                break;
        }
    }
}

void DrawMouth(QPainter& painter, const Smiley& face) {
    const double r = face.radius;
    const QPointF c = face.center;
    switch (face.mouth) {
        case SmileyMouth::Smile: {
            painter.setPen(QPen(kInk, r * 0.1 + 0.35, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            QPainterPath smile;
            smile.moveTo(c + QPointF(-r * 0.5, r * 0.2));
            // The middle of the curve is halfway between the ends and the control point: (0.2 +
            // 0.78) / 2 = 0.49 of the radius below the centre.
            smile.quadTo(c + QPointF(0, r * 0.78), c + QPointF(r * 0.5, r * 0.2));
            painter.drawPath(smile);
            break;
        }
        case SmileyMouth::Grin: {
            QPainterPath grin;
            grin.moveTo(c + QPointF(-r * 0.52, r * 0.14));
            grin.quadTo(c + QPointF(0, r * 0.2), c + QPointF(r * 0.52, r * 0.14));
            // Runs back to the start and closes the shape. In the middle the mouth is open from
            // 0.17 to 0.545 of the radius below the centre.
            grin.quadTo(c + QPointF(0, r * 0.95), c + QPointF(-r * 0.52, r * 0.14));
            painter.setPen(QPen(kInk, 0.7));
            painter.setBrush(QColor(150, 40, 40));
            painter.drawPath(grin);
            break;
        }
        case SmileyMouth::Yawn:
            painter.setPen(QPen(kInk, 0.7));
            painter.setBrush(QColor(140, 36, 36));
            painter.drawEllipse(c + QPointF(0, r * 0.38), r * 0.26, r * 0.36);
            break;
        case SmileyMouth::Chewing:
            painter.setPen(QPen(kInk, 0.7));
            painter.setBrush(QColor(150, 40, 40));
            // Set off to the right, towards the spoon: for DrawFood's face, with centre 9.5 and
            // radius 9, the mouth is centred at (11.12, 13.1).
            painter.drawEllipse(c + QPointF(r * 0.18, r * 0.4), r * 0.26, r * 0.2);
            break;
        case SmileyMouth::Oh:
            painter.setPen(QPen(kInk, 0.7));
            painter.setBrush(QColor(140, 36, 36));
            painter.drawEllipse(c + QPointF(0, r * 0.45), r * 0.16, r * 0.18);
            break;
    }
}

}  // namespace

void DrawSmiley(QPainter& painter, const Smiley& face) {
    painter.save();
    const double r = face.radius;
    QRadialGradient skin(face.center - QPointF(r * 0.35, r * 0.4), r * 1.4);
    skin.setColorAt(0, QColor(255, 250, 170));
    skin.setColorAt(0.45, QColor(255, 222, 40));
    skin.setColorAt(1, QColor(236, 160, 0));
    painter.setPen(QPen(kOutline, 0.9));
    painter.setBrush(skin);
    // Half of the 0.9 outline falls outside the ellipse, so taking off 0.45 makes the painted face
    // end exactly at its radius.
    painter.drawEllipse(face.center, r - 0.45, r - 0.45);
    DrawEyes(painter, face);
    DrawMouth(painter, face);
    painter.restore();
}
