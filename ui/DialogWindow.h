#pragma once

#include <QDialog>

// A fixed-size dialog window with a close box only, in the window font, on
// the shared gradient background. It refuses to be minimised: a modal menu
// out of sight would leave the main window locked.
class TDialogWindow : public QDialog {
    Q_OBJECT
public:
    TDialogWindow(const QString& caption, const QSize& clientSize, QWidget* parent);

protected:
    // Puts the window's frame, title bar included, at the point; also on a
    // first showing, before the window system has told the frame's size.
    void PlaceFrameAt(const QPoint& place);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
