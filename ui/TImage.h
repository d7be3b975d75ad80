#pragma once

#include <QPixmap>
#include <QWidget>

// A picture box: draws its picture at its own size at the top-left corner,
// clipped to the box. It takes the presses on it, so they never reach the
// window below; a left press released inside is a click.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    void SetPicture(const QPixmap& picture);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
};
