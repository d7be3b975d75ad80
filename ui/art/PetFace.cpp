#include "ui/art/PetFace.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The pet's palette, shared with its movies.
const QColor kFurLight(255, 238, 206);
const QColor kFurMid(255, 196, 132);
const QColor kFurRim(238, 152, 92);
const QColor kOutline(176, 98, 58);
const QColor kInk(92, 46, 40);

QPen OutlinePen(double width) {
    return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawEars(QPainter& painter) {
    for (const double x : {22.0, 78.0}) {
        painter.setPen(OutlinePen(3.2));
        painter.setBrush(kFurMid);
        painter.drawEllipse(QPointF(x, 27), 14, 14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 164, 170));
        painter.drawEllipse(QPointF(x, 28), 7.5, 7.5);
    }
}

// Two soft locks on top of the head, their roots hidden by the head.
void DrawTuft(QPainter& painter) {
    QPainterPath tuft;
    tuft.setFillRule(Qt::WindingFill);
    tuft.moveTo(43, 22);
    tuft.cubicTo(42, 12, 47, 4, 56, 2);
    tuft.cubicTo(52, 8, 54, 14, 59, 22);
    tuft.closeSubpath();
    tuft.moveTo(37, 22);
    tuft.cubicTo(35, 15, 37, 10, 41, 8);
    tuft.cubicTo(41, 13, 44, 17, 47, 22);
    tuft.closeSubpath();
    painter.setPen(OutlinePen(3));
    painter.setBrush(kFurMid);
    painter.drawPath(tuft);
}

void DrawBody(QPainter& painter) {
    QRadialGradient fur(QPointF(38, 38), 58);
    fur.setColorAt(0, kFurLight);
    fur.setColorAt(0.5, kFurMid);
    fur.setColorAt(1, kFurRim);
    painter.setPen(OutlinePen(3.4));
    painter.setBrush(fur);
    painter.drawEllipse(QPointF(50, 56), 43, 40);
}

void DrawEyes(QPainter& painter) {
    for (const double x : {34.0, 66.0}) {
        QRadialGradient iris(QPointF(x - 2, 50), 14);
        iris.setColorAt(0, QColor(128, 72, 52));
        iris.setColorAt(0.45, QColor(64, 34, 34));
        iris.setColorAt(1, QColor(26, 16, 24));
        painter.setPen(Qt::NoPen);
        painter.setBrush(iris);
        painter.drawEllipse(QPointF(x, 54), 10.5, 12.5);
        painter.setBrush(QColor(255, 255, 255));
        painter.drawEllipse(QPointF(x + 3.5, 48.5), 4.4, 4.4);
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawEllipse(QPointF(x - 4, 59.5), 2.2, 2.2);
    }
}

void DrawCheeksAndMouth(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 118, 140, 150));
    painter.drawEllipse(QPointF(19, 69), 8, 5.5);
    painter.drawEllipse(QPointF(81, 69), 8, 5.5);

    QPainterPath mouth;
    mouth.moveTo(42, 69);
    mouth.quadTo(46, 75, 50, 70.5);
    mouth.quadTo(54, 75, 58, 69);
    painter.setPen(QPen(kInk, 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mouth);
}

void DrawPaws(QPainter& painter) {
    painter.setPen(OutlinePen(3));
    painter.setBrush(kFurMid);
    painter.drawEllipse(QPointF(34, 90), 10, 7);
    painter.drawEllipse(QPointF(66, 90), 10, 7);
}

}  // namespace

QImage DrawPetFace(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 100.0, side / 100.0);
    DrawEars(painter);
    DrawTuft(painter);
    DrawBody(painter);
    DrawEyes(painter);
    DrawCheeksAndMouth(painter);
    DrawPaws(painter);
    return image;
}
