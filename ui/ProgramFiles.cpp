#include "ui/ProgramFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSaveFileName = QStringLiteral("file.ini");
const QString kMovies = QStringLiteral("pic");
const QString kShareFromProgram = QStringLiteral("../share/pukhlyonysh/");
const QString kDataFolderName = QStringLiteral("pukhlyonysh/");

bool HasMovies(const QString& folder) {
    return QFileInfo(folder + kMovies).isDir();
}

// A dangling link counts: saving through it creates the file it names.
bool Exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Asks the system, which knows read-only mounts and access lists.
bool Writable(const QString& folder) {
    return access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

}  // namespace

SavePlace ChooseSavePlace(const FolderFacts& facts) {
    if (facts.moviesBesideProgram) {
        return facts.saveFileBesideProgram || facts.programFolderWritable ? SavePlace::BesideProgram
                                                                          : SavePlace::UserData;
    }
    // Installed, or a copy with no movies at all, which saves where it always has.
    return facts.moviesInShareFolder ? SavePlace::UserData : SavePlace::BesideProgram;
}

ProgramFiles FindProgramFiles(const QString& programFolder) {
    const QString shareFolder = QDir::cleanPath(programFolder + kShareFromProgram) + u'/';
    FolderFacts facts;
    facts.moviesBesideProgram = HasMovies(programFolder);
    facts.moviesInShareFolder = HasMovies(shareFolder);
    facts.saveFileBesideProgram = Exists(programFolder + kSaveFileName);
    facts.programFolderWritable = Writable(programFolder);

    ProgramFiles files;
    files.movieFolder =
        !facts.moviesBesideProgram && facts.moviesInShareFolder ? shareFolder : programFolder;
    files.inUserData = ChooseSavePlace(facts) == SavePlace::UserData;
    files.saveFile = (files.inUserData ? UserDataFolder() : programFolder) + kSaveFileName;
    return files;
}

QString UserDataFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(data)) {
        data = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(data) + u'/' + kDataFolderName;
}

void PrepareSaveFolder(const ProgramFiles& files) {
    if (!files.inUserData) {
        return;
    }
    const QString folder = QFileInfo(files.saveFile).absolutePath();
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        mkdir(QFile::encodeName(path).constData(), 0700);
    }
}
