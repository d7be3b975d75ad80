/*
 * Sets up a fixed-size dialog, paints its background, places it by its frame and undoes any
 * minimising.
 */
#include "ui/DialogWindow.h"

#include <QEvent>
#include <QPainter>
#include <QWindow>

#include "ui/WindowFont.h"
#include "ui/controls/Background.h"

TDialogWindow::TDialogWindow(const QString& caption, const QSize& clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setFont(WindowFont());
    setFixedSize(clientSize);
}

void TDialogWindow::PlaceFrameAt(const QPoint& place) {
    move(place);
    // There is no window handle until the native window is created; before that, move alone
    // carries the place.
    if (QWindow* window = windowHandle()) {
        window->setFramePosition(place);
    }
}

void TDialogWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGradientBackground(painter, width(), height());
}

void TDialogWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // Clearing this one flag keeps the other states. The change event this raises finds the
        // window no longer minimised, so it does not loop.
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    QDialog::changeEvent(event);
}
