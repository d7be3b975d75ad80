#pragma once

#include <QLineEdit>

// The thin black line between the gauges and the stage: a disabled, read-only,
// frameless black edit box, which lets presses through to the window below.
// Assistive tools know it as a separator.
class TSeparatorLine : public QLineEdit {
    Q_OBJECT
public:
    explicit TSeparatorLine(QWidget* parent = nullptr);
};
