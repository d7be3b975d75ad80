#pragma once

#include <QString>

// The system's side of where the program keeps its files: one file per kind
// of system, chosen by the build. UserDataFolder (ProgramFiles.h) is here too.

// Whether the program may write into the folder; asks the system, which
// knows read-only mounts, read-only folders and access lists.
bool FolderWritable(const QString& folder);

// Whether the folder lies in the system's folder of installed programs
// (Program Files); false where the system has none.
bool InInstalledProgramsFolder(const QString& folder);

// Creates the missing folders of the path, private to the user as data
// folders are meant to be. Failures show later, as a failed save.
void CreatePrivateFolders(const QString& folder);
