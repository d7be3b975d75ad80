#pragma once

#include <QString>

// Where the program finds its movies and keeps the pet. A portable folder
// holds the program with pic/ beside it, as the build and a folder install lay
// it out; an installed program finds its movies in the share folder beside its
// bin folder (/usr/bin -> /usr/share/pukhlyonysh/pic/).
struct ProgramFiles {
    QString movieFolder;      // ends with "/"; the movies are in its pic/
    QString saveFile;         // full path of file.ini
    bool inUserData = false;  // saveFile is in the user's data folder
};

// What the choice of the save file depends on.
struct FolderFacts {
    bool moviesBesideProgram = false;
    bool moviesInShareFolder = false;
    bool saveFileBesideProgram = false;
    bool programFolderWritable = false;
    bool inInstalledProgramsFolder = false;  // under Windows' Program Files
};

enum class SavePlace {
    BesideProgram,  // programFolder + "file.ini"
    UserData,       // $XDG_DATA_HOME/pukhlyonysh/file.ini
};

// A program installed under Program Files keeps the pet in the user's data
// folder. A portable program keeps it beside itself when a file.ini is already
// there or it may write there; an installed one, or a portable one in a folder
// it cannot write, keeps it in the user's data folder, whoever the user is. A
// program with no movies anywhere keeps it beside itself, as it always has.
SavePlace ChooseSavePlace(const FolderFacts& facts);

// programFolder ends with "/". Looks at the disk once; nothing is created.
ProgramFiles FindProgramFiles(const QString& programFolder);

// "$XDG_DATA_HOME/pukhlyonysh/", or "~/.local/share/pukhlyonysh/" when the
// variable is unset or not an absolute path; "%APPDATA%/Pukhlyonysh/" on Windows.
QString UserDataFolder();

// Before a save into the user's data folder, creates the folders of the save
// file that are missing, private to the user as data folders are meant to be.
// A program folder is never created; a failure shows as a failed save.
void PrepareSaveFolder(const ProgramFiles& files);
