#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "sim/PetState.h"
#include "ui/DialogWindow.h"

struct Action;

// The action menu: shown modally beside the main window, it offers the
// actions of the pet's MenuGroup in one column. A choice goes to
// PendingAction and closes the menu; the close box leaves it alone. It has
// one button for each action of the action table that belongs to a group.
class TForm2 : public TDialogWindow {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{115, 168};
    // The menu opens this far right of the main window, level with it.
    static constexpr int kOffsetFromMainWindow = 95;

    // Where the button of the given place in the column stands, from the top.
    static constexpr QRect ButtonPlace(int row) { return {8, 8 + 32 * row, 100, 25}; }

    TForm2(PetState& pet, QWidget* mainWindow);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void MakeButton(const Action& action);
    void FormShow();
    void FormClose();
    void Choose(int code);

    PetState& pet_;
    QWidget* mainWindow_;
};
