#pragma once

#include <QString>
#include <exception>

// The application's title: the tray tooltip and the caption of error messages.
inline const QString kApplicationTitle = QStringLiteral("Пухлёныш");

// The text an error message shows: a "." is appended when the last character
// sorts after ".".
QString ErrorMessageText(QString text);

// Shows the error in a modal critical message box with an OK button. The
// timers keep ticking while it is open.
void ShowErrorMessage(const std::exception& error);

// Runs one event handler: an error it raises ends it there and is shown, and
// the program carries on. Catching here keeps the error from unwinding
// through the toolkit's own event delivery.
template <typename Handler>
void ReportErrors(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
    }
}
