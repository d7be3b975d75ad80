#pragma once

#include <QApplication>

// The application object. Any std::exception that escapes an event handler
// (a click, a timer tick) ends that handler and is shown as an error message;
// the program carries on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
