/*
 * Draws the main window's pictures in code, each at one fixed pixel size. DrawPicture pairs a size
 * with a drawing function and hands both to Paint, which clears an image, runs the function on an
 * antialiased painter and then makes pure white see-through. The drawing functions measure in
 * picture pixels from the top left corner. Those with a face call DrawSmiley first and lay their
 * other shapes over it.
 */
#include "ui/art/Pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "ui/art/PetIcon.h"
#include "ui/art/Smiley.h"

namespace {

// White is the see-through colour of every picture.
void ClearWhite(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // The 32-bit format Paint uses holds one QRgb per pixel, which is what allows this cast.
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only opaque, exact white matches. An off-white such as 0xFFFFFFFE stays, and so do
            // the blended edge pixels of a white shape.
            if (pixel[x] == 0xFFFFFFFFu) {
                pixel[x] = 0;
            }
        }
    }
}

QPixmap Paint(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in a block of its own, so painting has ended before ClearWhite writes
        // to the pixels directly.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    ClearWhite(image);
    return QPixmap::fromImage(image);
}

void DrawCross(QPainter& painter) {
    QPainterPath cross;
    // The bars cross in the square from 7 to 13, which the default odd-even rule would leave
    // empty.
    cross.setFillRule(Qt::WindingFill);
    cross.addRoundedRect(QRectF(7, 1.5, 6, 17), 1.2, 1.2);
    cross.addRoundedRect(QRectF(1.5, 7, 17, 6), 1.2, 1.2);
    QLinearGradient red(0, 1, 0, 19);
    red.setColorAt(0, QColor(255, 92, 82));
    red.setColorAt(1, QColor(196, 12, 16));
    painter.setPen(QPen(QColor(132, 0, 0), 0.9));
    painter.setBrush(red);
    // Merging the bars into one outline keeps the pen from drawing their edges across the middle.
    painter.drawPath(cross.simplified());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 190, 180, 170));
    painter.drawRoundedRect(QRectF(8.3, 2.8, 1.6, 6), 0.8, 0.8);
}

void DrawBowl(QPainter& painter, const QRectF& box) {
    QLinearGradient porridge(0, box.top(), 0, box.top() + 4);
    porridge.setColorAt(0, QColor(255, 246, 214));
    porridge.setColorAt(1, QColor(232, 196, 130));
    painter.setPen(QPen(QColor(170, 130, 70), 0.6));
    painter.setBrush(porridge);
    // The porridge goes first, so that the bowl hides its front. With the box's top at 9.5 it
    // spans 9.5 to 13.5, and the bowl covers it from its rim at 12 downwards.
    painter.drawEllipse(QRectF(box.left() + 1.5, box.top(), box.width() - 3, 4));

    QPainterPath bowl;
    const double rim = box.top() + 2.5;
    bowl.moveTo(box.left(), rim);
    bowl.lineTo(box.right(), rim);
    // The right side curves down to the middle of the bottom, and the next curve mirrors it back
    // up to the left rim.
    bowl.cubicTo(box.right(), box.bottom() - 1, box.right() - 3, box.bottom(), box.center().x(),
                 box.bottom());
    bowl.cubicTo(box.left() + 3, box.bottom(), box.left(), box.bottom() - 1, box.left(), rim);
    QLinearGradient blue(box.left(), 0, box.right(), 0);
    blue.setColorAt(0, QColor(60, 120, 240));
    blue.setColorAt(0.35, QColor(120, 176, 255));
    blue.setColorAt(1, QColor(16, 56, 180));
    painter.setPen(QPen(QColor(10, 30, 120), 0.9));
    painter.setBrush(blue);
    painter.drawPath(bowl);
}

void DrawFood(QPainter& painter) {
    DrawSmiley(painter, {QPointF(9.5, 9.5), 9, SmileyEyes::Dots, SmileyMouth::Chewing});
    // The box ends at x = 32.5 and y = 19.5, half a pixel inside the 33 x 20 picture. That leaves
    // room for the outer half, 0.45, of the bowl's outline.
    DrawBowl(painter, QRectF(17.5, 9.5, 15, 10));
    // A spoonful on its way from the bowl to the mouth.
    painter.setPen(QPen(QColor(70, 70, 84), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(24, 9.5), QPointF(15.5, 13.8));
    // A thinner light line over the dark one leaves a dark edge of (1.6 - 0.7) / 2 = 0.45 on each
    // side of the spoon's handle.
    painter.setPen(QPen(QColor(210, 214, 224), 0.7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(24, 9.5), QPointF(15.5, 13.8));
    painter.setPen(QPen(QColor(70, 70, 84), 0.7));
    painter.setBrush(QColor(240, 214, 150));
    painter.drawEllipse(QPointF(13.8, 14.4), 2.3, 1.6);
}

void DrawCompany(QPainter& painter) {
    DrawSmiley(painter, {QPointF(12, 10.5), 9.5, SmileyEyes::Dots, SmileyMouth::Grin});
    // The second face covers the right edge of the first: that one ends at 12 + 9.5 = 21.5, this
    // one begins at 29 - 9.5 = 19.5. Both end at y = 20, within the rows the box shows.
    DrawSmiley(painter, {QPointF(29, 10.5), 9.5, SmileyEyes::Dots, SmileyMouth::Smile});
}

void DrawSleepLetters(QPainter& painter) {
    painter.setPen(QColor(30, 40, 150));
    // The application's font, which the windows' bold labels have loaded
    // already: a family of its own would cost a font file and its caches.
    QFont font = QGuiApplication::font();
    font.setBold(true);
    const struct {
        double x, baseline;
        int pixels;
        const char* letter;
    } letters[] = {{21, 18.5, 7, "z"}, {26.5, 14, 10, "Z"}, {34, 7.5, 7, "z"}};
    for (const auto& l : letters) {
        // A size in pixels keeps the letters in place at any screen resolution, where one in
        // points would grow with it.
        font.setPixelSize(l.pixels);
        painter.setFont(font);
        painter.drawText(QPointF(l.x, l.baseline), QString::fromLatin1(l.letter));
    }
}

void DrawSleep(QPainter& painter) {
    DrawSmiley(painter, {QPointF(10, 10), 9.5, SmileyEyes::Closed, SmileyMouth::Yawn});
    DrawSleepLetters(painter);
}

// Draws with the pen and brush the caller has set. The drop hangs from its tip and is twice the
// size tall: a tip at y = 3 with size 1.5 ends at y = 6.
void DrawDrop(QPainter& painter, QPointF tip, double size) {
    QPainterPath drop;
    drop.moveTo(tip);
    drop.cubicTo(tip + QPointF(size * 0.9, size * 1.2), tip + QPointF(size * 0.8, size * 2),
                 tip + QPointF(0, size * 2));
    drop.cubicTo(tip + QPointF(-size * 0.8, size * 2), tip + QPointF(-size * 0.9, size * 1.2), tip);
    painter.drawPath(drop);
}

void DrawHygiene(QPainter& painter) {
    DrawSmiley(painter, {QPointF(10.5, 11.5), 8.2, SmileyEyes::Closed, SmileyMouth::Smile});
    // The shower rose over the face, its pipe running off the right edge.
    painter.setPen(QPen(QColor(80, 86, 100), 0.8));
    painter.setBrush(QColor(190, 198, 214));
    // Drawn before the rose, which overlaps the pipe's left end.
    painter.drawRoundedRect(QRectF(18, 0.5, 10, 2.4), 1, 1);
    QPainterPath rose;
    rose.moveTo(12.5, 5.5);
    rose.lineTo(23.5, 5.5);
    rose.cubicTo(23.5, 1.5, 20.5, 1.2, 18, 1.2);
    rose.cubicTo(15.5, 1.2, 12.5, 1.5, 12.5, 5.5);
    painter.drawPath(rose);

    painter.setPen(QPen(QColor(10, 80, 200), 0.6));
    painter.setBrush(QColor(120, 200, 255));
    const struct {
        double x, y, size;
    } drops[] = {{2.5, 3, 1.5}, {7.5, 0.5, 1.4},  {14, 7.5, 1.3},   {22.5, 7, 1.5},
                 {21, 13, 1.5}, {1.5, 10.5, 1.3}, {25.5, 13.5, 1.2}};
    for (const auto& d : drops) {
        DrawDrop(painter, QPointF(d.x, d.y), d.size);
    }
}

void DrawNeed(QPainter& painter) {
    DrawSmiley(painter, {QPointF(12.5, 10), 9.5, SmileyEyes::Wide, SmileyMouth::Oh});
}

void DrawHide(QPainter& painter) {
    QPainterPath triangle;
    triangle.moveTo(1, 6);
    triangle.lineTo(16, 6);
    triangle.lineTo(8.5, 19.5);
    triangle.closeSubpath();
    QLinearGradient red(0, 6, 0, 20);
    red.setColorAt(0, QColor(255, 84, 70));
    red.setColorAt(1, QColor(190, 0, 0));
    painter.setPen(QPen(QColor(120, 0, 0), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(red);
    painter.drawPath(triangle);
    painter.setPen(QPen(QColor(255, 170, 160, 190), 1, Qt::SolidLine, Qt::RoundCap));
    // The streak covers y = 7 to 8, just below the top outline, which ends at 6.5.
    painter.drawLine(QPointF(3.5, 7.5), QPointF(13.5, 7.5));
}

}  // namespace

QPixmap DrawPicture(Picture picture) {
    switch (picture) {
        case Picture::Mood:
            return Paint({20, 20}, [](QPainter& p) {
                DrawSmiley(p, {QPointF(10, 10), 9.5, SmileyEyes::Dots, SmileyMouth::Smile});
            });
        case Picture::Health:
            return Paint({20, 20}, DrawCross);
        case Picture::Food:
            return Paint({33, 20}, DrawFood);
        case Picture::Company:
            return Paint({41, 25}, DrawCompany);
        case Picture::Sleep:
            return Paint({41, 20}, DrawSleep);
        case Picture::Hygiene:
            return Paint({28, 20}, DrawHygiene);
        case Picture::Need:
            return Paint({25, 20}, DrawNeed);
        case Picture::Hide:
            return Paint({17, 25}, DrawHide);
    }
    // Each named picture returns above, so only a value outside the enumeration gets here, and it
    // yields a null pixmap.
    return {};
}

QIcon ApplicationIcon() {
    return PetIcon(Face::Content);
}
