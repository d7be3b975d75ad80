/*
 * Makes a hidden button for each grouped action once, at construction, and on each showing reveals
 * those of the pet's current group. MenuGroup must therefore be set before the window is shown, as
 * FormShow reads it then. A click runs Choose, which leaves the action's code in PendingAction and
 * closes the window; the hiding that follows clears the column again.
 */
#include "ui/Unit2.h"

#include <QHideEvent>

#include "sim/Actions.h"
#include "ui/ErrorMessage.h"
#include "ui/controls/FocusOrder.h"
#include "ui/controls/TdxfColorButton.h"

namespace {
// MakeButton names the button with this and FormShow finds it by the same string, so the two must
// go on sharing it.
QString ButtonName(const Action& action) {
    return QString::fromLatin1(action.button.data(), action.button.size());
}

// The caption stays the program's name; assistive tools are told which menu it is.
QString MenuName(int group) {
    for (const ActionGroup& each : kActionGroups) {
        if (each.number == group) {
            return QStringLiteral("Меню «%1»")
                .arg(QString::fromUtf8(each.caption.data(), each.caption.size()));
        }
    }
    return QStringLiteral("Меню");
}
}  // namespace

TForm2::TForm2(PetState& pet, QWidget* mainWindow)
    : TDialogWindow(kApplicationTitle, kClientSize, mainWindow),
      pet_(pet),
      mainWindow_(mainWindow) {
    for (const Action& action : kActions) {
        if (action.group != kNoMenuGroup) {
            MakeButton(action);
        }
    }
    OrderFocusByPlace(*this);
}

void TForm2::MakeButton(const Action& action) {
    auto* button = new TdxfColorButton(this);
    button->setObjectName(ButtonName(action));
    button->SetCaption(QString::fromUtf8(action.caption.data(), action.caption.size()));
    button->SetColor(Qt::white);
    button->SetTextColor(Qt::black);
    // Five rows fit: row 4 spans 136 to 161 of the window's 168 pixels, while row 5 would start at
    // 168, outside it.
    button->setGeometry(ButtonPlace(MenuRow(action)));
    button->hide();
    const int code = action.code;
    connect(button, &TdxfColorButton::Click, this, [this, code] { Choose(code); });
}

void TForm2::FormShow() {
    PlaceFrameAt({mainWindow_->x() + kOffsetFromMainWindow, mainWindow_->y()});
    setAccessibleName(MenuName(pet_.MenuGroup));
    TdxfColorButton* first = nullptr;
    for (const Action& action : kActions) {
        if (auto* button =
                findChild<TdxfColorButton*>(ButtonName(action), Qt::FindDirectChildrenOnly)) {
            button->setVisible(action.group == pet_.MenuGroup);
            // isVisibleTo(this) tells whether the button shows within this window, whatever the
            // state of the main window above it.
            if (first == nullptr && button->isVisibleTo(this)) {
                first = button;
            }
        }
    }
    // The keyboard starts at the top of the column.
    if (first != nullptr) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

void TForm2::FormClose() {
    for (auto* button : findChildren<TdxfColorButton*>(Qt::FindDirectChildrenOnly)) {
        button->hide();
    }
}

void TForm2::Choose(int code) {
    pet_.PendingAction = code;
    close();
}

void TForm2::showEvent(QShowEvent* event) {
    FormShow();
    TDialogWindow::showEvent(event);
}

// However the window is closed (a choice, the close box, Escape), the next
// showing starts from an empty window.
void TForm2::hideEvent(QHideEvent* event) {
    // A spontaneous hide comes from the window system, as when the window is minimised; the menu
    // is still open then and keeps its buttons.
    if (!event->spontaneous()) {
        FormClose();
    }
    TDialogWindow::hideEvent(event);
}
