#include <io.h>
#include <shlobj.h>
#include <windows.h>

#include <QDir>

#include "ui/ProgramFiles.h"
#include "ui/SystemFolders.h"

namespace {

const QString kDataFolderName = QStringLiteral("Pukhlyonysh/");

// A known folder of the shell, with "/" separators and no trailing one.
QString KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) {
        folder = QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(path)));
    }
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

// The read-only attribute is what a folder says of itself; access lists
// show when the save is tried.
bool FolderWritable(const QString& folder) {
    return _waccess(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(folder).utf16()),
                    2) == 0;
}

bool InInstalledProgramsFolder(const QString& folder) {
    const QString cleaned = QDir::cleanPath(folder) + u'/';
    for (REFKNOWNFOLDERID id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86}) {
        const QString programs = KnownFolder(id);
        if (!programs.isEmpty() && cleaned.startsWith(programs + u'/', Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// %APPDATA%\Pukhlyonysh\, the roaming application data of the user.
QString UserDataFolder() {
    QString data = KnownFolder(FOLDERID_RoamingAppData);
    if (data.isEmpty()) {
        data = QDir::homePath() + QStringLiteral("/AppData/Roaming");
    }
    return data + u'/' + kDataFolderName;
}

// A folder under the user's profile is the user's alone already.
void CreatePrivateFolders(const QString& folder) {
    QDir().mkpath(folder);
}
