#pragma once

#include <QIcon>
#include <QWidget>

// The small window an X11 system tray embeds: it draws the icon at the size
// the tray gives it, shaped to the face so the panel shows around it, and
// reports presses.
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
    QRect IconBox() const;
    void Reshape();

    QIcon icon_;
};
