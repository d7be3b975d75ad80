/*
 * Works out where the movies and the save file are. FindProgramFiles gathers the facts from the
 * disk, ChooseSavePlace decides from those facts alone, and the result is turned into full paths.
 * PrepareSaveFolder acts on that result later, before a save.
 */
#include "ui/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

#include "ui/SystemFolders.h"

namespace {

const QString kSaveFileName = QStringLiteral("file.ini");
const QString kMovies = QStringLiteral("pic");
const QString kShareFromProgram = QStringLiteral("../share/pukhlyonysh/");

bool HasMovies(const QString& folder) {
    return QFileInfo(folder + kMovies).isDir();
}

// A dangling link counts: saving through it creates the file it names.
bool Exists(const QString& path) {
    // exists() follows a link and is false when the target is missing, hence the second test.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

SavePlace ChooseSavePlace(const FolderFacts& facts) {
    // Tested first, so that movies or a save file beside the program cannot outweigh it.
    if (facts.inInstalledProgramsFolder) {
        return SavePlace::UserData;
    }
    if (facts.moviesBesideProgram) {
        return facts.saveFileBesideProgram || facts.programFolderWritable ? SavePlace::BesideProgram
                                                                          : SavePlace::UserData;
    }
    // Installed, or a copy with no movies at all, which saves where it always has.
    return facts.moviesInShareFolder ? SavePlace::UserData : SavePlace::BesideProgram;
}

ProgramFiles FindProgramFiles(const QString& programFolder) {
    // cleanPath drops the trailing slash, so it is put back: "/usr/bin/" gives
    // "/usr/share/pukhlyonysh/".
    const QString shareFolder = QDir::cleanPath(programFolder + kShareFromProgram) + u'/';
    FolderFacts facts;
    facts.moviesBesideProgram = HasMovies(programFolder);
    facts.moviesInShareFolder = HasMovies(shareFolder);
    facts.saveFileBesideProgram = Exists(programFolder + kSaveFileName);
    facts.programFolderWritable = FolderWritable(programFolder);
    facts.inInstalledProgramsFolder = InInstalledProgramsFolder(programFolder);

    ProgramFiles files;
    // Movies beside the program win over the share folder. With neither, the path still points
    // beside the program.
    files.movieFolder =
        !facts.moviesBesideProgram && facts.moviesInShareFolder ? shareFolder : programFolder;
    files.inUserData = ChooseSavePlace(facts) == SavePlace::UserData;
    files.saveFile = (files.inUserData ? UserDataFolder() : programFolder) + kSaveFileName;
    return files;
}

void PrepareSaveFolder(const ProgramFiles& files) {
    if (!files.inUserData) {
        return;
    }
    CreatePrivateFolders(QFileInfo(files.saveFile).absolutePath());
}
