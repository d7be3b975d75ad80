#pragma once

#include <QApplication>
#include <QString>

// The program's names for the desktop: the instance and class of WM_CLASS,
// also the name of its desktop entry and its Wayland app id.
inline const QString kApplicationId = QStringLiteral("pukhlyonysh");
inline const QString kApplicationClass = QStringLiteral("Pukhlyonysh");

// The application object. It is the last resort for errors: a std::exception
// that escapes any event handler is shown as an error message and the program
// carries on. The windows' own handlers report theirs at once (ReportErrors).
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    // Settings Qt reads while the application object is made, so called before
    // it. They keep the pet light while it plays; a user's own setting of
    // either variable wins.
    static void PreferLightPlatform();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    static void NameToSoundServer();
};
