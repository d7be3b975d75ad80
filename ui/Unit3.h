#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "ui/DialogWindow.h"

// The About window: what the pet is, how to look after it, and a button that
// closes it.
class TForm3 : public TDialogWindow {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{466, 228};
    // Where the window first opens; afterwards it stays where it is left.
    static constexpr QPoint kPosition{326, 162};
    static constexpr QRect kButtonPlace{360, 88, 100, 25};

    explicit TForm3(QWidget* parent = nullptr);

    // Names the save file on the "Файл:" line: the home folder as "~", the
    // middle left out when it is too long, the whole path as its tooltip.
    void ShowSaveFile(const QString& path);

public slots:
    void dxfColorButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};
