#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// The glossy oval push button. Its widget is clipped to the ellipse one pixel
// beyond each edge, so presses on the corners reach the window below. Being
// disabled (SetButtonEnabled(false)) keeps the widget enabled: the button
// ignores presses but still takes them, draws an etched caption, never clicks.
// The caption is drawn in the widget's font, made smaller where it would
// otherwise come closer to the oval than a small margin. It takes the
// keyboard focus: Space and Enter press it, and its focus mark shows once the
// keyboard has been used.
class TdxfColorButton : public QWidget {
    Q_OBJECT
public:
    explicit TdxfColorButton(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    // The font the caption is drawn in.
    QFont CaptionFont() const { return captionFont_; }
    void SetColor(const QColor& color);
    void SetTextColor(const QColor& color);

    void SetButtonEnabled(bool enabled);
    bool ButtonEnabled() const { return buttonEnabled_; }

public slots:
    // A press as the keyboard or an assistive tool gives it: a click while
    // the button is enabled, nothing while it is not.
    void Press();

signals:
    // A release of the left button inside the rectangle after a press; a
    // double click counts as a second click.
    void Click();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void FitCaption();
    void SetPressed(bool pressed);

    QString caption_;
    QFont captionFont_;
    QColor color_ = Qt::blue;
    QColor textColor_ = Qt::black;
    bool buttonEnabled_ = true;
    bool pressed_ = false;
};
