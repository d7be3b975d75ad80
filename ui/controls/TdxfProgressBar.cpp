/*
 * Paints a gauge column by column and reports its value to assistive tools. SetPosition stores the
 * raw position and asks for a repaint, in which FilledColumns gives the number of columns and
 * ColumnColor the colour of each.
 */
#include "ui/controls/TdxfProgressBar.h"

#include <QAccessible>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TdxfProgressBar::TdxfProgressBar(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background, so paintEvent must cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TdxfProgressBar::SetPosition(int position) {
    if (position == position_) {
        return;
    }
    // Taken before the change: going from 100 to 120 repaints but sends no event, since both show
    // 100.
    const int shown = ShownValue();
    position_ = position;
    update();
    if (ShownValue() != shown) {
        QAccessibleValueChangeEvent event(this, ShownValue());
        QAccessible::updateAccessibility(&event);
    }
}

int TdxfProgressBar::ShownValue() const {
    return std::clamp(position_, kMinimum, kMaximum);
}

int TdxfProgressBar::FilledColumns(int position, int width) {
    if (position <= 0 || width <= 0) {
        return 0;
    }
    // Widened so the product cannot overflow; position 50 at width 124 gives 62 columns.
    const long long columns = static_cast<long long>(position) * width / 100;
    return static_cast<int>(std::min<long long>(columns, width));
}

QColor TdxfProgressBar::ColumnColor(int x, int width) {
    if (width <= 0) {
        return Qt::black;
    }
    // 255 - 255x/width and 255x/width, each truncated; kept in integers so
    // that exact halves (column 62 of 124) come out as they should.
    const int green = 255 * x / width;
    // Not 255 - green: column 62 of 124 gives 127 for both, where subtracting would give 128.
    const int red = 255 * (width - x) / width;
    return QColor(red, green, 0);
}

void TdxfProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const int columns = FilledColumns(position_, width());
    for (int x = 0; x < columns; ++x) {
        painter.fillRect(x, 0, 1, height(), ColumnColor(x, width()));
    }
}

void TdxfProgressBar::mousePressEvent(QMouseEvent* event) {
    // The press stays here in every case, so the window below never moves.
    event->accept();
    if (autoDrag_ && event->button() == Qt::LeftButton) {
        auto* drag = new QDrag(this);
        drag->setMimeData(new QMimeData);
        drag->exec(Qt::MoveAction);
    }
}
