#include "ui/TrayIconWindow.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "ui/ErrorMessage.h"

namespace {

// The panel sizes the icon from the smallest size the window asks for.
constexpr int kSmallestSide = 22;

}  // namespace

TrayIconWindow::TrayIconWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint) {
    setWindowTitle(kApplicationTitle);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_QuitOnClose, false);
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
    Reshape();
    update();
}

QRect TrayIconWindow::IconBox() const {
    const int side = qMin(width(), height());
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void TrayIconWindow::Reshape() {
    const QRect box = IconBox();
    if (box.isEmpty() || icon_.isNull()) {
        return;
    }
    const QImage face = icon_.pixmap(box.size()).toImage();
    QRegion shape(QBitmap::fromImage(face.createAlphaMask(Qt::ThresholdAlphaDither)));
    setMask(shape.translated(box.topLeft()));
}

void TrayIconWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect box = IconBox();
    painter.drawPixmap(box, icon_.pixmap(box.size()));
}

void TrayIconWindow::resizeEvent(QResizeEvent* event) {
    Reshape();
    QWidget::resizeEvent(event);
}

void TrayIconWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        emit Pressed();
    }
}
