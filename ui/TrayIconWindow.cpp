#include "ui/TrayIconWindow.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "ui/ErrorMessage.h"
#include "ui/WindowShape.h"

namespace {

// The panel sizes the icon from the smallest size the window asks for.
constexpr int kSmallestSide = 22;

}  // namespace

TrayIconWindow::TrayIconWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint) {
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_QuitOnClose, false);
    // The tray and assistive tools name the icon by the program.
    setWindowTitle(kApplicationTitle);
    setAccessibleName(kApplicationTitle);
    // Edge pixels of the face are blended with a neutral panel tone.
    QPalette tone = palette();
    tone.setColor(QPalette::Window, QColor(150, 150, 150));
    setPalette(tone);
    setMinimumSize(kSmallestSide, kSmallestSide);
    resize(kSmallestSide, kSmallestSide);
}

void TrayIconWindow::SetIcon(const QIcon& icon) {
    icon_ = icon;
    // No task list shows an embedded window: one small picture is enough for
    // its window icon, where the application's would be drawn at every side.
    setWindowIcon(QIcon(icon.pixmap(kSmallestSide)));
    Redraw();
}

// The face is drawn at the slot's side in device pixels, never scaled, and
// the window is cut to it in device pixels too: a shape in logical pixels
// would step in blocks of the scale factor and miss the drawing.
void TrayIconWindow::Redraw() {
    const qreal ratio = devicePixelRatioF();
    const QSize slot = (QSizeF(size()) * ratio).toSize();
    const int side = qMin(slot.width(), slot.height());
    if (side <= 0 || icon_.isNull()) {
        return;
    }
    face_ = icon_.pixmap(QSize(side, side), 1.0).toImage();
    faceOrigin_ = {(slot.width() - side) / 2, (slot.height() - side) / 2};
    const QRegion shape =
        QRegion(QBitmap::fromImage(face_.createAlphaMask(Qt::ThresholdAlphaDither)))
            .translated(faceOrigin_);
    ShapeWindow(*this, shape);
    update();
}

void TrayIconWindow::paintEvent(QPaintEvent*) {
    if (face_.isNull()) {
        return;
    }
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    QImage face = face_;
    face.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(faceOrigin_) / ratio, face);
}

void TrayIconWindow::resizeEvent(QResizeEvent* event) {
    Redraw();
    QWidget::resizeEvent(event);
}

void TrayIconWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        emit Pressed();
    }
}
