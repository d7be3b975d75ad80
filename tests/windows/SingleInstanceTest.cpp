#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include "tests/windows/WindowTesting.h"
#include "ui/SingleInstance.h"

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    // The second start for a file is turned away, and the first hears of it.
    void ASecondStartCallsTheFirst() {
        QTemporaryDir folder;
        SingleInstance first(folder.filePath("file.ini"), folder.path());
        QSignalSpy called(&first, &SingleInstance::Called);
        QVERIFY(first.Claim());
        SingleInstance second(folder.filePath("file.ini"), folder.path());
        QVERIFY(!second.Claim());
        QTRY_COMPARE(called.count(), 1);
    }

    // The user's data folder is made by the first save: a start before it
    // and one after it guard the same file, also through a linked folder.
    void TheNameHoldsBeforeAndAfterTheFileExists() {
        QTemporaryDir folder;
        QVERIFY(QFile::link(folder.path(), folder.filePath("link")));
        const QString saveFile = folder.filePath("link/data/pukhlyonysh/file.ini");
        SingleInstance before(saveFile, folder.path());
        QVERIFY(before.Claim());
        QVERIFY(QDir().mkpath(folder.filePath("data/pukhlyonysh")));
        QFile file(folder.filePath("data/pukhlyonysh/file.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SingleInstance after(saveFile, folder.path());
        QVERIFY(!after.Claim());
    }

    void EachSaveFileHasItsOwnProgram() {
        QTemporaryDir folder;
        SingleInstance one(folder.filePath("a/file.ini"), folder.path());
        SingleInstance other(folder.filePath("b/file.ini"), folder.path());
        QVERIFY(one.Claim());
        QVERIFY(other.Claim());
    }

    // A program killed outright leaves its lock and socket behind; they
    // name a process that is gone and keep no start out.
    void AStaleLockIsTakenOver() {
        QTemporaryDir folder;
        const QString saveFile = folder.filePath("file.ini");
        QString lock;
        QList<QByteArray> lines;
        {
            SingleInstance probe(saveFile, folder.path());
            QVERIFY(probe.Claim());
            lock =
                folder.filePath(QDir(folder.path()).entryList({QStringLiteral("*.lock")}).value(0));
            // The lock's own record of who holds it: the process, and the
            // program, host and machine as this platform names them.
            QFile held(lock);
            QVERIFY(held.open(QIODevice::ReadOnly));
            lines = held.readAll().split('\n');
        }
        // Any program that ends at once: this one, listing its tests.
        QProcess gone;
        gone.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // What a killed program leaves: its lock, naming a process now gone,
        // and its socket's file.
        lines[0] = QByteArray::number(pid);
        QFile stale(lock);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(lines.join('\n'));
        stale.close();
        QFile socket(lock.chopped(5));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();

        SingleInstance next(saveFile, folder.path());
        QSignalSpy called(&next, &SingleInstance::Called);
        QVERIFY(next.Claim());
        SingleInstance later(saveFile, folder.path());
        QVERIFY(!later.Claim());
        QTRY_COMPARE(called.count(), 1);
    }
};

PUKH_WINDOWS_TEST_MAIN(SingleInstanceTest)

#include "SingleInstanceTest.moc"
