#include "ui/controls/FocusOrder.h"

#include <QList>
#include <QWidget>
#include <algorithm>

void OrderFocusByPlace(QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->focusPolicy() & Qt::TabFocus) {
            controls.append(control);
        }
    }
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (qsizetype i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(controls[i - 1], controls[i]);
    }
    // The chain runs round through the window, so one moved behind the last
    // may still come first after the window itself: the first by place is
    // given the focus outright.
    if (!controls.isEmpty()) {
        controls.front()->setFocus(Qt::OtherFocusReason);
    }
}
