#pragma once

#include <QMouseEvent>
#include <QWidget>

// A window stand-in that counts the presses reaching it.
class PressRecorder : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};
