#pragma once

#include <QPixmap>
#include <QWidget>

// A picture box: draws its picture at its own size at the top-left corner,
// clipped to the box. It takes the presses on it, so they never reach the
// window below; a left press released inside is a click. A picture that
// acts as a button also takes the keyboard focus and is pressed with Space
// or Enter.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    void SetPicture(const QPixmap& picture);

    void SetActsAsButton(bool on);
    bool ActsAsButton() const { return focusPolicy() != Qt::NoFocus; }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
    bool keyDown_ = false;
};
