/*
 * Paints the pet's face in layers on a grid of 100 by 100 units that is scaled to the image's
 * side. DrawPetFace picks the palette, then runs the whole of DrawFace once for each horizontal
 * band, under a clip that lets only that band's rows through. DrawFace calls the helpers from back
 * to front, so later shapes cover earlier ones, and the face value selects the eyes, brows, mouth
 * and mark. The helpers leave their pen and brush set on the painter, so each sets what it needs
 * before it draws.
 */
#include "ui/art/PetFace.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The pet's palette, shared with its movies.
struct Palette {
    QColor furLight{255, 238, 206};
    QColor furMid{255, 196, 132};
    QColor furRim{238, 152, 92};
    QColor outline{176, 98, 58};
    QColor ink{92, 46, 40};
    QColor innerEar{255, 164, 170};
    QColor cheek{255, 118, 140, 150};
};

// The faded fur of a life that has ended.
Palette Grey() {
    // Starts from the warm colours and overwrites all seven, so a colour added to Palette stays
    // warm here until it is given a grey too.
    Palette grey;
    grey.furLight = QColor(240, 240, 244);
    grey.furMid = QColor(204, 204, 212);
    grey.furRim = QColor(160, 160, 172);
    grey.outline = QColor(112, 112, 124);
    grey.ink = QColor(84, 84, 96);
    grey.innerEar = QColor(220, 214, 222);
    grey.cheek = QColor(220, 200, 210, 110);
    return grey;
}

QPen OutlinePen(const Palette& colours, double width) {
    return QPen(colours.outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen InkPen(const Palette& colours, double width) {
    return QPen(colours.ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawEars(QPainter& painter, const Palette& colours) {
    // The two centres mirror each other about x = 50, the middle of the grid.
    for (const double x : {22.0, 78.0}) {
        painter.setPen(OutlinePen(colours, 3.2));
        painter.setBrush(colours.furMid);
        painter.drawEllipse(QPointF(x, 27), 14, 14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.innerEar);
        painter.drawEllipse(QPointF(x, 28), 7.5, 7.5);
    }
}

// Two soft locks on top of the head, their roots hidden by the head.
void DrawTuft(QPainter& painter, const Palette& colours) {
    QPainterPath tuft;
    // The locks overlap between x = 43 and x = 47 at their roots and run in the same direction.
    // Under the default odd-even rule the overlap would be a hole; winding fill keeps it solid.
    tuft.setFillRule(Qt::WindingFill);
    tuft.moveTo(43, 22);
    tuft.cubicTo(42, 12, 47, 4, 56, 2);
    tuft.cubicTo(52, 8, 54, 14, 59, 22);
    tuft.closeSubpath();
    tuft.moveTo(37, 22);
    tuft.cubicTo(35, 15, 37, 10, 41, 8);
    tuft.cubicTo(41, 13, 44, 17, 47, 22);
    tuft.closeSubpath();
    painter.setPen(OutlinePen(colours, 3));
    painter.setBrush(colours.furMid);
    painter.drawPath(tuft);
}

void DrawBody(QPainter& painter, const Palette& colours) {
    // The gradient's centre lies up and to the left of the ellipse's centre (50, 56), so the light
    // seems to fall from there and the fur darkens towards the lower right.
    QRadialGradient fur(QPointF(38, 38), 58);
    fur.setColorAt(0, colours.furLight);
    fur.setColorAt(0.5, colours.furMid);
    fur.setColorAt(1, colours.furRim);
    painter.setPen(OutlinePen(colours, 3.4));
    painter.setBrush(fur);
    painter.drawEllipse(QPointF(50, 56), 43, 40);
}

// Takes no palette: the ended face, the only grey one, has closed eyes, so these colours need no
// faded twin.
void DrawOpenEyes(QPainter& painter) {
    for (const double x : {34.0, 66.0}) {
        QRadialGradient iris(QPointF(x - 2, 50), 14);
        iris.setColorAt(0, QColor(128, 72, 52));
        iris.setColorAt(0.45, QColor(64, 34, 34));
        iris.setColorAt(1, QColor(26, 16, 24));
        painter.setPen(Qt::NoPen);
        painter.setBrush(iris);
        painter.drawEllipse(QPointF(x, 54), 10.5, 12.5);
        painter.setBrush(QColor(255, 255, 255));
        // The glints are not mirrored: both eyes have the large one at the upper right, as under a
        // single light. The left eye's is centred at (37.5, 48.5).
        painter.drawEllipse(QPointF(x + 3.5, 48.5), 4.4, 4.4);
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawEllipse(QPointF(x - 4, 59.5), 2.2, 2.2);
    }
}

// Lids shut in two soft downward arcs.
void DrawClosedEyes(QPainter& painter, const Palette& colours) {
    painter.setPen(InkPen(colours, 3.2));
    painter.setBrush(Qt::NoBrush);
    for (const double x : {34.0, 66.0}) {
        QPainterPath lid;
        lid.moveTo(x - 9, 54);
        // The curve does not reach its control point: halfway it is at 54 / 4 + 62 / 2 + 54 / 4 =
        // 58, so the lid sags by 4 units.
        lid.quadTo(x, 62, x + 9, 54);
        painter.drawPath(lid);
    }
}

// Brows tilted up towards the middle: worry.
void DrawWorriedBrows(QPainter& painter, const Palette& colours) {
    painter.setPen(InkPen(colours, 3));
    painter.drawLine(QPointF(24, 38), QPointF(40, 33));
    painter.drawLine(QPointF(76, 38), QPointF(60, 33));
}

void DrawTear(QPainter& painter) {
    QPainterPath tear;
    // The tip starts inside the lower edge of the left eye, so the tear must be drawn after the
    // eyes and the cheeks to lie over both.
    tear.moveTo(27, 62);
    tear.cubicTo(33, 70, 32, 78, 27, 78);
    tear.cubicTo(22, 78, 21, 70, 27, 62);
    painter.setPen(QPen(QColor(40, 110, 210), 1.6));
    painter.setBrush(QColor(130, 200, 255));
    painter.drawPath(tear);
}

void DrawCheeks(QPainter& painter, const Palette& colours) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.cheek);
    painter.drawEllipse(QPointF(19, 69), 8, 5.5);
    painter.drawEllipse(QPointF(81, 69), 8, 5.5);
}

void DrawMouth(QPainter& painter, const Palette& colours, Face face) {
    painter.setPen(InkPen(colours, 2.8));
    painter.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    switch (face) {
        case Face::Content:
            mouth.moveTo(42, 69);
            mouth.quadTo(46, 75, 50, 70.5);
            mouth.quadTo(54, 75, 58, 69);
            break;
        case Face::NeedsCare:
            // The open mouth is a filled ellipse, so this case draws it at once and returns. The
            // other cases only build a path, which the last line strokes without a fill.
            painter.setBrush(QColor(150, 60, 60));
            painter.drawEllipse(QPointF(50, 73), 4.5, 5.5);
            return;
        case Face::Neglected:
            mouth.moveTo(41, 77);
            // A control point above the ends bends the mouth into a frown: its middle is at 72,
            // its corners at 77.
            mouth.quadTo(50, 67, 59, 77);
            break;
        case Face::Asleep:
        case Face::Ended:
            mouth.moveTo(45, 71);
            mouth.quadTo(50, 75, 55, 71);
            break;
    }
    painter.drawPath(mouth);
}

void DrawPaws(QPainter& painter, const Palette& colours) {
    painter.setPen(OutlinePen(colours, 3));
    painter.setBrush(colours.furMid);
    painter.drawEllipse(QPointF(34, 90), 10, 7);
    painter.drawEllipse(QPointF(66, 90), 10, 7);
}

// A round call mark in the top right corner, large enough to read at 16 px.
void DrawCallMark(QPainter& painter, const QColor& fill, const QColor& rim) {
    painter.setPen(QPen(rim, 3.5));
    painter.setBrush(fill);
    painter.drawEllipse(QPointF(80, 20), 19, 19);
    // At 16 px one unit is 0.16 px, so this pen still gives a bar 1.2 px wide.
    painter.setPen(QPen(Qt::white, 7.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(80, 10), QPointF(80, 22));
    // With a round cap a single point becomes a dot as wide as the pen.
    painter.drawPoint(QPointF(80, 31));
}

// A "z" drawn as a stroke, so it needs no font.
void DrawSleepMark(QPainter& painter) {
    QPainterPath z;
    z.moveTo(70, 4);
    z.lineTo(94, 4);
    z.lineTo(70, 30);
    z.lineTo(94, 30);
    // The wide white stroke goes under the narrower blue one and leaves a rim of (12 - 6.5) / 2 =
    // 2.75 units on each side, which sets the letter off from whatever is behind it.
    painter.setPen(QPen(QColor(255, 255, 255), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(z);
    painter.setPen(QPen(QColor(40, 60, 170), 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(z);
}

void DrawHalo(QPainter& painter) {
    painter.setPen(QPen(QColor(250, 206, 60), 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(50, 8), 22, 6);
}

// Qt's painter hands a fill of more than a few dozen spans to a pool of
// threads. Drawn in bands, every fill stays below that, the picture is the
// same, and the program starts no pool for its icons. A band of this many
// pixels (rows times side) stays well below the smallest seen to start the
// pool, 32 rows of a 32-pixel face; a face of 24 pixels or less takes one pass.
constexpr int kBandPixels = 640;

void DrawFace(QPainter& painter, const Palette& colours, Face face) {
    // The ears and the tuft come before the body, which hides their roots; the paws come after it,
    // because they sit on its lower edge.
    DrawEars(painter, colours);
    DrawTuft(painter, colours);
    DrawBody(painter, colours);
    if (face == Face::Asleep || face == Face::Ended) {
        DrawClosedEyes(painter, colours);
    } else {
        DrawOpenEyes(painter);
    }
    if (face == Face::NeedsCare || face == Face::Neglected) {
        DrawWorriedBrows(painter, colours);
    }
    DrawCheeks(painter, colours);
    DrawMouth(painter, colours, face);
    if (face == Face::Neglected) {
        DrawTear(painter);
    }
    DrawPaws(painter, colours);
    // The marks come last, so they lie over the ears, the tuft and the head.
    switch (face) {
        case Face::NeedsCare:
            DrawCallMark(painter, QColor(255, 180, 0), QColor(170, 90, 0));
            break;
        case Face::Neglected:
            DrawCallMark(painter, QColor(226, 30, 30), QColor(120, 0, 0));
            break;
        case Face::Asleep:
            DrawSleepMark(painter);
            break;
        case Face::Ended:
            DrawHalo(painter);
            break;
        case Face::Content:
            break;
    }
}

}  // namespace

QImage DrawPetFace(int side, Face face) {
    const Palette colours = face == Face::Ended ? Grey() : Palette();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the face leaves the corners uncovered, so the image
    // is cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The side must be above 0, as it divides here. A side of 32 gives 20 rows and two passes,
    // from rows 0 and 20; a side of 64 gives 10 rows and seven passes. Above 640 the quotient is
    // 0, and the lower bound of 1 keeps the loop moving.
    const int rows = std::max(1, kBandPixels / side);
    for (int top = 0; top < side; top += rows) {
        // The clip below is given in pixels, so the scale of the pass before must be dropped
        // first. Without this the bands would shrink or grow, and the scales would multiply from
        // pass to pass.
        painter.resetTransform();
        // Replaces the clip of the pass before. The last band may reach beyond the image, as rows
        // 20 to 39 do for a side of 32.
        painter.setClipRect(0, top, side, rows);
        painter.scale(side / 100.0, side / 100.0);
        DrawFace(painter, colours, face);
    }
    return image;
}
