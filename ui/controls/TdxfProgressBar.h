#pragma once

#include <QWidget>

// The gauge: range 0 to 100, a red-to-lime ramp over the filled columns,
// black where unfilled. Positions outside the range are accepted as they are;
// assistive tools are told the position held to the range, and hear of each
// change of it.
class TdxfProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimum = 0;
    static constexpr int kMaximum = 100;

    explicit TdxfProgressBar(QWidget* parent = nullptr);

    void SetPosition(int position);
    int Position() const { return position_; }
    // The position held to the range.
    int ShownValue() const;

    // Number of filled columns for a position at the given width.
    static int FilledColumns(int position, int width);
    // Colour of filled column x of a gauge of the given width.
    static QColor ColumnColor(int x, int width);

    // Automatic drag mode: a left press starts a drag that nothing accepts.
    void SetAutoDrag(bool on) { autoDrag_ = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int position_ = 50;
    bool autoDrag_ = false;
};
