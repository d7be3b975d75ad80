/*
 * Wraps the pet's face in a QIcon whose engine draws it on demand. Both paint and pixmap end in
 * one store of drawings, keyed by the side in pixels, so an engine draws a side once and reuses
 * it. A clone takes the drawings made so far with it.
 */
#include "ui/art/PetIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <map>

namespace {

// Draws the face at each side it is asked for, once, and keeps the drawing.
class PetIconEngine : public QIconEngine {
public:
    explicit PetIconEngine(Face face) : face_(face) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The face is square, so the shorter edge decides: 30 x 22 gives 22.
        const int side = qMin(size.width(), size.height());
        if (side <= 0) {
            // DrawPetFace divides by the side, so an empty size must stop here.
            return {};
        }
        auto drawn = drawings_.find(side);
        if (drawn == drawings_.end()) {
            drawn = drawings_.emplace(side, DrawPetFace(side, face_)).first;
        }
        return QPixmap::fromImage(drawn->second);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        // The rectangle is in logical units: 16 x 16 at a ratio of 2 needs a drawing of 32 pixels.
        const QSize device = (QSizeF(rect.size()) * ratio).toSize();
        painter->drawPixmap(rect, pixmap(device, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : kOfferedSides) {
            sizes.append(QSize(side, side));
        }
        return sizes;
    }

    QIconEngine* clone() const override { return new PetIconEngine(*this); }
    QString key() const override { return QStringLiteral("PetIconEngine"); }

private:
    Face face_;
    std::map<int, QImage> drawings_;
};

}  // namespace

QIcon PetIcon(Face face) {
    // The QIcon takes ownership of the engine.
    return QIcon(new PetIconEngine(face));
}
