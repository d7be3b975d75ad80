/*
 * Adds the slash that applicationDirPath leaves out; the application object must exist first.
 */
#include "ui/ProgramFolder.h"

#include <QCoreApplication>

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath() + u'/';
}
