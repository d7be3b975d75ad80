#include "ui/Application.h"

#include "ui/ErrorMessage.h"
#include "ui/WindowFont.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kApplicationTitle);
    InstallFontSubstitutions();
    // Everything, message boxes and tooltips included, uses the window font,
    // so no second font family is loaded.
    setFont(WindowFont());
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return false;
    }
}
