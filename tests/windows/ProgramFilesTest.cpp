/*
 * Checks where the program finds its movies and where it keeps file.ini: beside the program or in
 * the user's data folder. The decision is first tested alone, as ChooseSavePlace over a table of
 * FolderFacts, then through FindProgramFiles and UserDataFolder with real folders and
 * XDG_DATA_HOME. The last tests follow the result into TForm1, which loads and saves there, and
 * into TForm3, which displays the path. The variable is redirected through ScopedVariable, so the
 * user's own setting returns after each test.
 */
#include "ui/ProgramFiles.h"

#include <sys/stat.h>

#include <QLabel>

#include "tests/windows/WindowTesting.h"
#include "ui/Unit3.h"

namespace {

// Sets an environment variable for one scope, restoring what was there.
class ScopedVariable {
public:
    // The initialisers read the old value before the body overwrites it. The name is kept as a
    // pointer, so it must outlive the object; the callers pass literals.
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    // Kept apart from old_ because qgetenv returns an empty array both for an unset variable and
    // for one set to nothing.
    bool had_;
    QByteArray old_;
};

// Creates missing parents as well and accepts a folder that already exists. On failure QVERIFY
// marks the test as failed but returns from this helper, not from the caller.
void MakeFolder(const QString& path) {
    QVERIFY(QDir().mkpath(path));
}

}  // namespace

class ProgramFilesTest : public QObject {
    Q_OBJECT

private slots:
    void SavePlaceFollowsTheLayoutAndTheFolderRights() {
        struct Row {
            const char* name;
            // movies beside, movies in share, file.ini beside, writable, under Program Files
            FolderFacts facts;
            SavePlace place;
        };
        // Rows with four values leave the last fact, under Program Files, false. Movies beside the
        // program keep the save there if the folder is writable or file.ini already exists: with
        // both false the answer is UserData, and with file.ini alone it is BesideProgram. Movies
        // in share alone mean UserData whatever the other facts say, no movies at all mean
        // BesideProgram, and Program Files overrides even an existing file.ini.
        const Row rows[] = {
            {"portable folder", {true, false, false, true}, SavePlace::BesideProgram},
            {"portable, file.ini already there",
             {true, false, true, true},
             SavePlace::BesideProgram},
            {"portable, read-only, file.ini there",
             {true, false, true, false},
             SavePlace::BesideProgram},
            {"portable, read-only, no file.ini", {true, false, false, false}, SavePlace::UserData},
            {"portable beside an installed copy",
             {true, true, false, true},
             SavePlace::BesideProgram},
            {"installed", {false, true, false, false}, SavePlace::UserData},
            {"installed, run by root", {false, true, false, true}, SavePlace::UserData},
            {"installed, file.ini beside the program",
             {false, true, true, true},
             SavePlace::UserData},
            {"no movies anywhere, writable", {false, false, false, true}, SavePlace::BesideProgram},
            {"no movies anywhere, read-only",
             {false, false, false, false},
             SavePlace::BesideProgram},
            {"under Program Files", {true, false, false, true, true}, SavePlace::UserData},
            {"under Program Files, file.ini beside the program",
             {true, false, true, true, true},
             SavePlace::UserData},
        };
        for (const Row& row : rows) {
            // QVERIFY2 carries the row's name into the failure message, which is needed because
            // all rows run in one test function.
            QVERIFY2(ChooseSavePlace(row.facts) == row.place, row.name);
        }
    }

    void FilesAreFoundWhereEachLayoutPutsThem() {
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        // Points the data home into the temporary folder, so the expected path does not depend on
        // the account running the test.
        ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(data));
        const QString userFile = data + QStringLiteral("/pukhlyonysh/file.ini");
        struct Row {
            const char* name;
            QStringList folders;    // made under root
            QString programFolder;  // under root
            QString movieFolder;    // under root
            QString saveFile;       // under root, or the user's file
        };
        // The installed row looks for movies in the share folder next to bin: from b/usr/bin/ to
        // b/usr/share/pukhlyonysh/. In the third row both places have a pic folder and the one
        // beside the program wins. Expected folders end in a slash, and filePath keeps it, so the
        // results must end in one too.
        const Row rows[] = {
            {"portable", {"a/pic"}, "a/", "a/", "a/file.ini"},
            {"installed",
             {"b/usr/bin", "b/usr/share/pukhlyonysh/pic"},
             "b/usr/bin/",
             "b/usr/share/pukhlyonysh/",
             userFile},
            {"portable copy in a bin folder with an installed one",
             {"c/usr/bin/pic", "c/usr/share/pukhlyonysh/pic"},
             "c/usr/bin/",
             "c/usr/bin/",
             "c/usr/bin/file.ini"},
            {"no movies", {"d"}, "d/", "d/", "d/file.ini"},
        };
        for (const Row& row : rows) {
            for (const QString& folder : row.folders) {
                MakeFolder(root.filePath(folder));
            }
            const ProgramFiles files = FindProgramFiles(root.filePath(row.programFolder));
            QCOMPARE(files.movieFolder, root.filePath(row.movieFolder));
            QCOMPARE(files.saveFile,
                     row.saveFile == userFile ? userFile : root.filePath(row.saveFile));
            QCOMPARE(files.inUserData, row.saveFile == userFile);
            // Finding the files must not create anything; the data folder may appear at the first
            // save, not before.
            QVERIFY2(!QFileInfo::exists(data), row.name);
        }
    }

    void UserDataFolderFollowsTheDataHome() {
        struct Row {
            QByteArray dataHome;  // empty: unset
            QString folder;
        };
        const QString home = QDir::homePath();
        // A trailing slash must not be doubled, and a relative XDG_DATA_HOME is ignored in favour
        // of .local/share under the home folder, just as if it were unset.
        const Row rows[] = {
            {"/srv/me/data", QStringLiteral("/srv/me/data/pukhlyonysh/")},
            {"/srv/me/data/", QStringLiteral("/srv/me/data/pukhlyonysh/")},
            {"relative/data", home + QStringLiteral("/.local/share/pukhlyonysh/")},
            {"", home + QStringLiteral("/.local/share/pukhlyonysh/")},
        };
        for (const Row& row : rows) {
            ScopedVariable dataHome("XDG_DATA_HOME", row.dataHome);
            if (row.dataHome.isEmpty()) {
                // Undoes the assignment just made by ScopedVariable, whose destructor still
                // restores the original value at the end of the iteration.
                qunsetenv("XDG_DATA_HOME");
            }
            QCOMPARE(UserDataFolder(), row.folder);
        }
    }

    void InstalledProgramLoadsAndSavesInTheUserDataFolder() {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("usr/bin/"));
        MakeFolder(program);
        // The pic folder under share, with none beside the program, is what makes this an
        // installed layout.
        MakeFolder(root.filePath(QStringLiteral("usr/share/pukhlyonysh/pic")));
        // None of these folders are created here, so saving has to make the whole path.
        const QString data = root.filePath(QStringLiteral("home/.local/share"));
        ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(data));
        const QString saved = data + QStringLiteral("/pukhlyonysh/file.ini");

        TForm1 fresh(program, TestDesktop());
        QCOMPARE(fresh.SaveFile(), saved);
        QCOMPARE(fresh.State().Life, 150);
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        fresh.State().Life = 321;
        fresh.dxfColorButton2Click();
        QVERIFY(QFileInfo::exists(saved));
        // The struct keyword is required because the function stat hides the type of the same
        // name.
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(QFileInfo(saved).path()).constData(), &info), 0);
        // The mask drops the file type bits; what remains must give access to the owner and nobody
        // else.
        QCOMPARE(info.st_mode & 0777, 0700u);
        // The program's own folder must still be empty after the save.
        QCOMPARE(QDir(program).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

        TForm1 reloaded(program, TestDesktop());
        QCOMPARE(reloaded.State().Life, 321);
    }

    void PortableFolderKeepsItsFileBesideTheProgram() {
        ProgramFolderForTest folder("[z]\nz=42\n");
        // The pic folder beside the program marks the layout as portable, so Life is read from the
        // 42 in this folder's file.
        MakeFolder(folder.Path() + QStringLiteral("pic"));
        TForm1 form(folder.Path(), TestDesktop());
        QCOMPARE(form.SaveFile(), folder.Path() + QStringLiteral("file.ini"));
        QCOMPARE(form.State().Life, 42);
    }

    void AboutNamesTheSaveFileInItsLine() {
        const QString home = QDir::homePath();
        TForm3 about;
        const auto& line = Find<QLabel>(about, "Label7");
        struct Row {
            QString path;
            QString shown;  // empty: shortened
        };
        // The three cases are a path under the home folder, shown with a tilde, a short path shown
        // unchanged, and one of more than 400 characters that must lose its middle but keep its
        // beginning and the file name.
        const Row rows[] = {
            {home + QStringLiteral("/.local/share/pukhlyonysh/file.ini"),
             QStringLiteral("~/.local/share/pukhlyonysh/file.ini")},
            {QStringLiteral("/opt/pet/file.ini"), QStringLiteral("/opt/pet/file.ini")},
            {QStringLiteral("/very") + QStringLiteral("/long").repeated(80) +
                 QStringLiteral("/file.ini"),
             {}},
        };
        for (const Row& row : rows) {
            about.ShowSaveFile(row.path);
            // The tooltip keeps the full path even when the line shows a shortened one.
            QCOMPARE(line.toolTip(), row.path);
            if (!row.shown.isEmpty()) {
                QCOMPARE(line.text(), row.shown);
            } else {
                QVERIFY(line.text().startsWith(QStringLiteral("/very/long")));
                QVERIFY(line.text().endsWith(QStringLiteral("/file.ini")));
            }
            QCOMPARE(line.y(), 104);
            // The label must be wide enough for its text and still end to the left of the button.
            // The same label is reused for each row, so its size has to be worked out anew every
            // time.
            QVERIFY(line.width() >= line.fontMetrics().horizontalAdvance(line.text()));
            QVERIFY(line.geometry().right() < Find<QWidget>(about, "dxfColorButton1").x());
        }
    }
};

PUKH_WINDOWS_TEST_MAIN(ProgramFilesTest)

#include "ProgramFilesTest.moc"
