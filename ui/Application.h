#pragma once

#include <QApplication>

// The application object. It is the last resort for errors: a std::exception
// that escapes any event handler is shown as an error message and the program
// carries on. The windows' own handlers report theirs at once (ReportErrors).
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
