/*
 * Lays out a title and a wrapped text in a frameless window, places it and hides it again. Pop
 * reuses the same window for each message; the timer and a click both hide it, but only the click
 * emits Clicked.
 */
#include "ui/TrayBalloon.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kShownMs = 10000;
constexpr int kMargin = 8;

}  // namespace

TrayBalloon::TrayBalloon()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      title_(new QLabel(this)),
      text_(new QLabel(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont bold = font();
    bold.setBold(true);
    title_->setFont(bold);
    text_->setWordWrap(true);
    text_->setMaximumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(title_);
    layout->addWidget(text_);
    closing_.setSingleShot(true);
    closing_.setInterval(kShownMs);
    connect(&closing_, &QTimer::timeout, this, &QWidget::hide);
}

void TrayBalloon::Pop(const QString& title, const QString& text, const QRect& near) {
    title_->setText(title);
    text_->setText(text);
    // The placement below uses width() and height(), so the window must fit the new text first.
    adjustSize();
    const QScreen* screen = near.isValid() ? QGuiApplication::screenAt(near.center()) : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    QPoint place = near.isValid() ? QPoint(near.center().x() - width() / 2, near.top() - height())
                                  : area.bottomRight() - QPoint(width(), height());
    // No room above, so it goes below. With an icon on rows 0 to 23, an area starting at row 24
    // and a height of 60, y is -60, then 23, then 24 once bounded.
    if (near.isValid() && place.y() < area.top()) {
        place.setY(near.bottom());
    }
    place.setX(qBound(area.left(), place.x(), area.right() - width()));
    place.setY(qBound(area.top(), place.y(), area.bottom() - height()));
    move(place);
    show();
    // Starting a running timer restarts it, so a second message gets its full time.
    closing_.start();
}

void TrayBalloon::mousePressEvent(QMouseEvent*) {
    closing_.stop();
    hide();
    emit Clicked();
}
