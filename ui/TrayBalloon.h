#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

// A small message beside the tray icon, for desktops with no notification
// service. It never takes the focus, closes by itself after a while, and a
// click on it reports and closes it.
class TrayBalloon : public QWidget {
    Q_OBJECT
public:
    TrayBalloon();

    // Shows the text near the given place on the screen (the tray icon), or
    // in the screen's lower right corner when the place is unknown.
    void Pop(const QString& title, const QString& text, const QRect& near);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* title_;
    QLabel* text_;
    QTimer closing_;
};
