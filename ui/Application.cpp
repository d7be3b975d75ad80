#include "ui/Application.h"

#include "ui/Accessibility.h"
#include "ui/ErrorMessage.h"
#include "ui/QtTranslation.h"
#include "ui/WindowFont.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Docks match windows to the desktop entry by these ASCII names (WM_CLASS
    // on X11, the app id on Wayland). No display name is set: Qt would add it
    // to every window's caption, and each window names itself.
    setApplicationName(kApplicationClass);
    setDesktopFileName(kApplicationId);
    NameToSoundServer();
    InstallQtTranslation(*this);
    InstallFontSubstitutions();
    InstallAccessibility();
    // Everything, message boxes and tooltips included, uses the window font,
    // so no second font family is loaded.
    setFont(WindowFont());
}

// A movie with sound plays as one stream, which the desktop's mixer shows under the
// program's name and the desktop entry's icon. The sound server reads them when the
// stream first connects, and not before a movie has sound.
void TApplication::NameToSoundServer() {
    if (qEnvironmentVariableIsSet("PULSE_PROP_OVERRIDE")) {
        return;
    }
    qputenv("PULSE_PROP_OVERRIDE",
            QStringLiteral("application.name='%1' application.icon_name='%2' "
                           "application.id='%2' media.role='game'")
                .arg(kApplicationTitle, kApplicationId)
                .toUtf8());
}

void TApplication::PreferLightPlatform() {
    const auto preferUnlessSet = [](const char* name) {
        if (!qEnvironmentVariableIsSet(name)) {
            qputenv(name, "1");
        }
    };
    // The stage sends a 100 x 100 picture a dozen times a second. Through the
    // X connection that costs less than through shared memory, whose
    // completion event wakes the program a second time for every frame.
    preferUnlessSet("QT_XCB_NO_MITSHM");
    // Qt's own event loop wakes for less than GLib's, and nothing here needs GLib's.
    preferUnlessSet("QT_NO_GLIB");
    // The instance half of WM_CLASS; Qt would take the program file's name,
    // which a user may have changed.
    if (!qEnvironmentVariableIsSet("RESOURCE_NAME")) {
        qputenv("RESOURCE_NAME", kApplicationId.toLatin1());
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return false;
    }
}
