/*
 * Checks how the folder a program runs from decides where its save file goes. The folder test and
 * the user data path are first compared with the ProgramFiles and APPDATA environment variables.
 * FindProgramFiles is then run on two real folders, a temporary one and one made under Program
 * Files. The last case needs the right to create folders there and fails at mkpath without it.
 */
#include <QDir>
#include <QTemporaryDir>

#include "tests/windows/WindowTesting.h"
#include "ui/ProgramFiles.h"
#include "ui/SystemFolders.h"

class ProgramFilesWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void ProgramFilesFolderIsToldApart() {
        const QString programs = QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles"));
        QVERIFY(!programs.isEmpty());
        struct Row {
            QString folder;
            bool installed;
        };
        // The rows vary letter case, separator style and place. The " Extra" row begins with the
        // same text as the real folder, so a plain prefix comparison would wrongly accept it.
        const Row rows[] = {
            {programs + QStringLiteral("/Pukhlyonysh/"), true},
            {programs.toLower() + QStringLiteral("/pukhlyonysh/"), true},
            {QDir::toNativeSeparators(programs) + QStringLiteral("\\Pukhlyonysh\\"), true},
            {programs + QStringLiteral(" Extra/Pukhlyonysh/"), false},
            {QStringLiteral("C:/Games/Pukhlyonysh/"), false},
        };
        for (const Row& row : rows) {
            QVERIFY2(InInstalledProgramsFolder(row.folder) == row.installed,
                     qPrintable(row.folder));
        }
    }

    void UserDataFolderIsTheRoamingApplicationData() {
        const QString roaming = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
        QVERIFY(!roaming.isEmpty());
        // Windows paths ignore case, so both sides are lowered. The closing slash is part of the
        // result, which lets a file name be appended directly.
        QCOMPARE(UserDataFolder().toLower(), (roaming + QStringLiteral("/Pukhlyonysh/")).toLower());
    }

    void InstalledCopySavesInTheUserDataFolderAndPortableOneBesideItself() {
        QTemporaryDir portable;
        QVERIFY(QDir(portable.path()).mkpath(QStringLiteral("pic")));
        const QString portableFolder = portable.path() + u'/';
        const ProgramFiles beside = FindProgramFiles(portableFolder);
        QCOMPARE(beside.saveFile, portableFolder + QStringLiteral("file.ini"));
        QVERIFY(!beside.inUserData);

        // The process id keeps two runs at the same time from sharing this folder.
        const QString installedFolder =
            QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles")) +
            QStringLiteral("/pukh-test-%1/").arg(QCoreApplication::applicationPid());
        QVERIFY(QDir().mkpath(installedFolder + QStringLiteral("pic")));
        const ProgramFiles installed = FindProgramFiles(installedFolder);
        // Removed before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the folder behind.
        QDir(installedFolder).removeRecursively();
        QCOMPARE(installed.movieFolder, installedFolder);
        QCOMPARE(installed.saveFile, UserDataFolder() + QStringLiteral("file.ini"));
        QVERIFY(installed.inUserData);
    }
};

PUKH_WINDOWS_TEST_MAIN(ProgramFilesWindowsTest)

#include "ProgramFilesWindowsTest.moc"
