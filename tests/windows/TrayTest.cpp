#include <QSignalSpy>

#include "tests/windows/WindowTesting.h"

namespace {

TTrayIcon& TrayOf(const TForm1& form) {
    return *form.findChild<TTrayIcon*>();
}

void Minimise(TForm1& form) {
    form.setWindowState(form.windowState() | Qt::WindowMinimized);
    QCoreApplication::processEvents();
}

void ClickTriangle(TForm1& form) {
    ClickAt(form, Find<QWidget>(form, "Image8").geometry().center());
    QCoreApplication::processEvents();
}

}  // namespace

class TrayTest : public QObject {
    Q_OBJECT

private slots:
    void init() { trayPresentForTest = true; }

    void IconCarriesTheTitle() {
        TForm1 form(folder_.Path(), &TestTrayProbe);
        QCOMPARE(TrayOf(form).toolTip(), QStringLiteral("Пухлёныш"));
        QVERIFY(TrayOf(form).isVisible());
        QVERIFY(TrayOf(form).contextMenu() == nullptr);
        QCOMPARE(form.windowType(), Qt::Tool);
    }

    void LeftOrRightPressShowsTheWindow_data() {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<bool>("shows");
        QTest::newRow("left press") << QSystemTrayIcon::Trigger << true;
        QTest::newRow("right press") << QSystemTrayIcon::Context << true;
        QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << false;
        QTest::newRow("middle button") << QSystemTrayIcon::MiddleClick << false;
        QTest::newRow("unknown") << QSystemTrayIcon::Unknown << false;
    }

    void LeftOrRightPressShowsTheWindow() {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(bool, shows);
        TForm1 form(folder_.Path(), &TestTrayProbe);
        form.move(400, 200);
        ClickTriangle(form);
        QVERIFY(!form.isVisible());
        emit TrayOf(form).activated(reason);
        QCOMPARE(form.isVisible(), shows);
        if (shows) {
            QCOMPARE(form.pos(), QPoint(400, 200));
            emit TrayOf(form).activated(reason);
            QVERIFY(form.isVisible());
        }
    }

    void MinimisingHidesToTheTray() {
        TForm1 form(folder_.Path(), &TestTrayProbe);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Minimise(form);
        QVERIFY(!form.isVisible());
        emit TrayOf(form).activated(QSystemTrayIcon::Trigger);
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
    }

    void WithoutTrayTheWindowMinimisesAndKeepsItsTaskbarEntry() {
        trayPresentForTest = false;
        TForm1 form(folder_.Path(), &TestTrayProbe);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowType(), Qt::Window);
        ClickTriangle(form);
        QVERIFY(form.isVisible());
        QVERIFY(form.isMinimized());
        form.showNormal();
        Minimise(form);
        QVERIFY(form.isVisible());
        QVERIFY(form.isMinimized());
    }

    // The stage draws only while someone can see it.
    void AMinimisedWindowStopsItsStage() {
        trayPresentForTest = false;
        TForm1 form(folder_.Path(), &TestTrayProbe);
        const auto& stage = Find<QWidget>(form, "ShockwaveFlash1");
        QVERIFY(stage.isVisible());
        ClickTriangle(form);
        QVERIFY(form.isMinimized());
        QVERIFY(!stage.isVisible());
        form.showNormal();
        QVERIFY(stage.isVisible());
        Minimise(form);
        QVERIFY(!stage.isVisible());
    }

    void ATrayThatAppearsLaterIsUsed() {
        trayPresentForTest = false;
        TForm1 form(folder_.Path(), &TestTrayProbe);
        trayPresentForTest = true;
        TrayOf(form).Watch();
        QCOMPARE(form.windowType(), Qt::Tool);
        QVERIFY(form.isVisible());
        QVERIFY(TrayOf(form).isVisible());
        ClickTriangle(form);
        QVERIFY(!form.isVisible());
    }

    void ATrayPressRestoresAWindowMinimisedBeforeTheTrayCame() {
        trayPresentForTest = false;
        TForm1 form(folder_.Path(), &TestTrayProbe);
        ClickTriangle(form);
        QVERIFY(form.isMinimized());
        trayPresentForTest = true;
        TrayOf(form).Watch();
        emit TrayOf(form).activated(QSystemTrayIcon::Trigger);
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
    }

    void AWindowHiddenToAVanishedTrayComesBack() {
        TForm1 form(folder_.Path(), &TestTrayProbe);
        form.move(420, 180);
        ClickTriangle(form);
        QVERIFY(!form.isVisible());
        trayPresentForTest = false;
        TrayOf(form).Watch();
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowType(), Qt::Window);
        QCOMPARE(form.pos(), QPoint(420, 180));
    }

    void ATrayHostRestartRegistersTheIconAgain() {
        TForm1 form(folder_.Path(), &TestTrayProbe);
        QSignalSpy changes(&TrayOf(form), &TTrayIcon::PresenceChanged);
        trayPresentForTest = false;
        TrayOf(form).Watch();
        trayPresentForTest = true;
        TrayOf(form).Watch();
        TrayOf(form).Watch();
        QCOMPARE(changes.size(), 2);
        QVERIFY(TrayOf(form).isVisible());
        QCOMPARE(form.windowType(), Qt::Tool);
    }

private:
    ProgramFolderForTest folder_;
};

PUKH_WINDOWS_TEST_MAIN(TrayTest)

#include "TrayTest.moc"
