#pragma once

#include <QCoreApplication>

// Loads Qt's own Russian translation, so that the toolkit's buttons and
// texts (message boxes, context menus) speak the language of the windows.
// Returns false, leaving Qt's English, when the translation is not installed.
bool InstallQtTranslation(QCoreApplication& application);
