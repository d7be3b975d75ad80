/*
 * Answers the folder questions with POSIX calls and builds the user's data path from the XDG
 * variable.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "ui/ProgramFiles.h"
#include "ui/SystemFolders.h"

namespace {
const QString kDataFolderName = QStringLiteral("pukhlyonysh/");
}

bool FolderWritable(const QString& folder) {
    return access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// Installed programs are told apart by their share folder (ProgramFiles.cpp).
bool InInstalledProgramsFolder(const QString&) {
    return false;
}

QString UserDataFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset, empty or relative value is not an absolute path, so it falls back to
    // ~/.local/share.
    if (!QDir::isAbsolutePath(data)) {
        data = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(data) + u'/' + kDataFolderName;
}

void CreatePrivateFolders(const QString& folder) {
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        // mkdir makes one level, so parents come first; on an existing folder it fails and leaves
        // the mode alone.
        mkdir(QFile::encodeName(path).constData(), 0700);
    }
}
