/*
 * Holds one program-wide flag for focus marks and turns key events into push-button actions.
 * Widgets ask ShowsFocusMark while painting, so a change of the flag must also cause a repaint.
 */
#include "ui/controls/KeyboardUse.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {
bool cuesShown = false;
}  // namespace

bool KeyboardCuesShown() {
    return cuesShown;
}

void ShowKeyboardCues(bool shown) {
    if (shown == cuesShown) {
        return;
    }
    cuesShown = shown;
    // No other widget can be showing a mark, so one repaint is enough; the pointer is null when
    // nothing has the focus.
    if (QWidget* focus = QApplication::focusWidget()) {
        focus->update();
    }
}

void NoteFocusIn(const QFocusEvent& event) {
    if (event.reason() == Qt::TabFocusReason || event.reason() == Qt::BacktabFocusReason) {
        ShowKeyboardCues(true);
    }
}

bool ShowsFocusMark(const QWidget& widget) {
    return cuesShown && widget.hasFocus();
}

PushKey PushKeyOf(const QKeyEvent& event) {
    // KeypadModifier is left out of the test because Key_Enter on the number pad carries it.
    if (event.isAutoRepeat() ||
        event.modifiers().testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                       Qt::MetaModifier)) {
        return PushKey::None;
    }
    const bool press = event.type() == QEvent::KeyPress;
    switch (event.key()) {
        case Qt::Key_Space:
            return press ? PushKey::Down : PushKey::Up;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return press ? PushKey::Click : PushKey::None;
        default:
            return PushKey::None;
    }
}
