#pragma once

#include "sim/PetState.h"
#include "ui/DialogWindow.h"
#include "ui/controls/TdxfColorButton.h"

// The action menu: shown modally beside the main window, it offers the
// actions of the pet's MenuGroup in one column. A choice goes to
// PendingAction and closes the menu; the close box leaves it alone.
class TForm2 : public TDialogWindow {
    Q_OBJECT
public:
    TForm2(PetState& pet, QWidget* mainWindow);

public slots:
    void BMIceClick();
    void BMSokClick();
    void BMKashClick();
    void BMChikClick();
    void BMShokClick();
    void BMUkolClick();
    void BMTablClick();
    void BMGameClick();
    void BMPlayClick();
    void BMTualClick();
    void BMDushClick();
    void BMSonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TdxfColorButton* MakeButton(int code, const QPoint& place, void (TForm2::*handler)());
    void FormCreate();
    void FormShow();
    void FormClose();
    void Choose(int code);

    PetState& pet_;
    QWidget* mainWindow_;

    TdxfColorButton* BMChik;
    TdxfColorButton* BMSok;
    TdxfColorButton* BMKash;
    TdxfColorButton* BMIce;
    TdxfColorButton* BMShok;
    TdxfColorButton* BMUkol;
    TdxfColorButton* BMTabl;
    TdxfColorButton* BMGame;
    TdxfColorButton* BMPlay;
    TdxfColorButton* BMTual;
    TdxfColorButton* BMDush;
    TdxfColorButton* BMSon;
};
