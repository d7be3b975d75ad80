#pragma once

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QWidget>

// The small window an X11 system tray embeds: it draws the face for the
// slot's real size in device pixels, centred, and is cut to the face so the
// panel shows around it; it reports presses.
class TrayIconWindow : public QWidget {
    Q_OBJECT
public:
    TrayIconWindow();

    void SetIcon(const QIcon& icon);

signals:
    // A left or right press.
    void Pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Redraw();

    QIcon icon_;
    QImage face_;        // in device pixels
    QPoint faceOrigin_;  // in device pixels
};
