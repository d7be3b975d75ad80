/*
 * Ends an error's text with a period and shows it.
 */
#include "ui/ErrorMessage.h"

#include <QMessageBox>

QString ErrorMessageText(QString text) {
    // back() needs a character, so emptiness is tested first. "Disk full" becomes "Disk full."
    if (!text.isEmpty() && text.back() > u'.') {
        text += u'.';
    }
    return text;
}

void ShowErrorMessage(const std::exception& error) {
    QMessageBox::critical(nullptr, kApplicationTitle,
                          ErrorMessageText(QString::fromUtf8(error.what())));
}
