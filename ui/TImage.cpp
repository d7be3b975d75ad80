/*
 * Turns mouse and key events into one Click signal. A press arms pressed_ or keyDown_, and the
 * matching release fires the signal if the flag still stands; some keys click at once. Focus
 * changes repaint the box because the focus mark is drawn over the picture.
 */
#include "ui/TImage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/KeyboardUse.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TImage::SetActsAsButton(bool on) {
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    if (ShowsFocusMark(*this)) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        // A one-pixel pen draws one pixel past the rectangle's size, so without the -1 the right
        // and bottom edges would be clipped.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TImage::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag and cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit Click();
    }
}

void TImage::keyPressEvent(QKeyEvent* event) {
    ShowKeyboardCues(true);
    const PushKey key = PushKeyOf(*event);
    if (key == PushKey::Click) {
        event->accept();
        emit Click();
        return;
    }
    keyDown_ = key == PushKey::Down;
    if (keyDown_) {
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TImage::keyReleaseEvent(QKeyEvent* event) {
    if (PushKeyOf(*event) != PushKey::Up || !keyDown_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    keyDown_ = false;
    event->accept();
    emit Click();
}

void TImage::focusInEvent(QFocusEvent* event) {
    NoteFocusIn(*event);
    update();
    QWidget::focusInEvent(event);
}

void TImage::focusOutEvent(QFocusEvent* event) {
    // The key's release may go to another widget, so the pending press is dropped.
    keyDown_ = false;
    update();
    QWidget::focusOutEvent(event);
}
