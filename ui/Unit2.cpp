#include "ui/Unit2.h"

#include <QHideEvent>

#include "sim/Actions.h"
#include "ui/ErrorMessage.h"

namespace {
constexpr QSize kClientSize(115, 168);
constexpr QSize kButtonSize(100, 25);
constexpr int kOffsetFromMainWindow = 95;
// Tops of the one column the buttons of a group stand in.
constexpr int kRow[] = {8, 40, 72, 104, 136};
constexpr int kColumn = 8;
// The stored layout has the groups side by side.
constexpr int kMedicineColumn = 120;
constexpr int kPlayColumn = 136;
constexpr int kNeedsColumn = 240;
}  // namespace

TForm2::TForm2(PetState& pet, QWidget* mainWindow)
    : TDialogWindow(kApplicationTitle, kClientSize, mainWindow),
      pet_(pet),
      mainWindow_(mainWindow) {
    BMChik = MakeButton(4, {kColumn, kRow[0]}, &TForm2::BMChikClick);
    BMSok = MakeButton(2, {kColumn, kRow[1]}, &TForm2::BMSokClick);
    BMKash = MakeButton(3, {kColumn, kRow[2]}, &TForm2::BMKashClick);
    BMIce = MakeButton(1, {kColumn, kRow[3]}, &TForm2::BMIceClick);
    BMShok = MakeButton(5, {kColumn, kRow[4]}, &TForm2::BMShokClick);
    BMUkol = MakeButton(6, {kMedicineColumn, kRow[0]}, &TForm2::BMUkolClick);
    BMTabl = MakeButton(7, {kMedicineColumn, kRow[1]}, &TForm2::BMTablClick);
    BMGame = MakeButton(8, {kPlayColumn, kRow[0]}, &TForm2::BMGameClick);
    BMPlay = MakeButton(9, {kPlayColumn, kRow[1]}, &TForm2::BMPlayClick);
    BMTual = MakeButton(11, {kNeedsColumn, kRow[0]}, &TForm2::BMTualClick);
    BMDush = MakeButton(12, {kNeedsColumn, kRow[1]}, &TForm2::BMDushClick);
    BMSon = MakeButton(13, {kNeedsColumn, kRow[2]}, &TForm2::BMSonClick);
    FormCreate();
}

TdxfColorButton* TForm2::MakeButton(int code, const QPoint& place, void (TForm2::*handler)()) {
    const Action& action = *FindAction(code);
    auto* button = new TdxfColorButton(this);
    button->setObjectName(QString::fromLatin1(action.button.data(), action.button.size()));
    button->SetCaption(QString::fromUtf8(action.caption.data(), action.caption.size()));
    button->SetColor(Qt::white);
    button->SetTextColor(Qt::black);
    button->setGeometry({place, kButtonSize});
    button->hide();
    connect(button, &TdxfColorButton::Click, this, handler);
    return button;
}

void TForm2::FormCreate() {
    BMUkol->move(kColumn, kRow[0]);
    BMTabl->move(kColumn, kRow[1]);
    BMGame->move(kColumn, kRow[0]);
    BMPlay->move(kColumn, kRow[1]);
    BMSon->move(kColumn, kRow[2]);
    BMTual->move(kColumn, kRow[0]);
    BMDush->move(kColumn, kRow[1]);
}

void TForm2::FormShow() {
    PlaceFrameAt({mainWindow_->x() + kOffsetFromMainWindow, mainWindow_->y()});
    for (const Action& action : kActions) {
        const QString name = QString::fromLatin1(action.button.data(), action.button.size());
        if (auto* button = findChild<TdxfColorButton*>(name, Qt::FindDirectChildrenOnly)) {
            button->setVisible(action.group == pet_.MenuGroup);
        }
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

void TForm2::BMIceClick() {
    Choose(1);
}
void TForm2::BMSokClick() {
    Choose(2);
}
void TForm2::BMKashClick() {
    Choose(3);
}
void TForm2::BMChikClick() {
    Choose(4);
}
void TForm2::BMShokClick() {
    Choose(5);
}
void TForm2::BMUkolClick() {
    Choose(6);
}
void TForm2::BMTablClick() {
    Choose(7);
}
void TForm2::BMGameClick() {
    Choose(8);
}
void TForm2::BMPlayClick() {
    Choose(9);
}
void TForm2::BMTualClick() {
    Choose(11);
}
void TForm2::BMDushClick() {
    Choose(12);
}
void TForm2::BMSonClick() {
    Choose(13);
}

void TForm2::showEvent(QShowEvent* event) {
    FormShow();
    TDialogWindow::showEvent(event);
}

// However the window is closed (a choice, the close box, Escape), the next
// showing starts from an empty window.
void TForm2::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        FormClose();
    }
    TDialogWindow::hideEvent(event);
}
