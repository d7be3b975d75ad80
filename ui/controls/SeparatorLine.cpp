/*
 * Strips a line edit down to an inert bar by switching off its editing, frame and focus.
 */
#include "ui/controls/SeparatorLine.h"

TSeparatorLine::TSeparatorLine(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFrame(false);
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    QPalette black = palette();
    // All includes the Disabled group, which this widget paints with.
    black.setColor(QPalette::All, QPalette::Base, Qt::black);
    black.setColor(QPalette::All, QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}
