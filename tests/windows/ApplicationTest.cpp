/*
 * Checks what the application object sets up for the whole program: its names, the language of
 * Qt's standard buttons and the RESOURCE_NAME variable.
 */
#include <QAbstractButton>
#include <QMessageBox>
#include <QTranslator>

#include "tests/windows/WindowTesting.h"

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    // ASCII names for docks and the window system.
    void NamesMatchTheDesktopEntry() {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Pukhlyonysh"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("pukhlyonysh"));
    }

    void QtsOwnButtonsSpeakRussian_data() {
        QTest::addColumn<QMessageBox::StandardButton>("button");
        QTest::addColumn<QString>("caption");
        // Qt's Russian translation keeps "OK" as it is.
        QTest::newRow("Cancel") << QMessageBox::Cancel << QStringLiteral("Отмена");
        QTest::newRow("Close") << QMessageBox::Close << QStringLiteral("Закрыть");
        QTest::newRow("Yes") << QMessageBox::Yes << QStringLiteral("Да");
    }

    void QtsOwnButtonsSpeakRussian() {
        QFETCH(QMessageBox::StandardButton, button);
        QFETCH(QString, caption);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Пухлёныш"), QStringLiteral("Сбой."),
                        button);
        // Qt marks a button's shortcut letter with an ampersand in the text, so it is taken out
        // before comparing with the plain caption.
        QCOMPARE(box.button(button)->text().remove(u'&'), caption);
    }

    // A user's own choice of the instance name wins over the program's.
    void InstanceNameIsSetUnlessTheUserHasOne() {
        const QByteArray before = qgetenv("RESOURCE_NAME");
        // The first call must find no value, whatever the environment of the test run holds, for
        // the program's own name to be filled in.
        qunsetenv("RESOURCE_NAME");
        TApplication::PreferLightPlatform();
        QCOMPARE(qgetenv("RESOURCE_NAME"), QByteArray("pukhlyonysh"));
        // With a value already present, the second call has to leave "mine" alone.
        qputenv("RESOURCE_NAME", "mine");
        TApplication::PreferLightPlatform();
        QCOMPARE(qgetenv("RESOURCE_NAME"), QByteArray("mine"));
        // The environment belongs to the whole process, so the value read at the start is put back
        // for later code.
        qputenv("RESOURCE_NAME", before);
    }
};

PUKH_WINDOWS_TEST_MAIN(ApplicationTest)

#include "ApplicationTest.moc"
