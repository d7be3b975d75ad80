/*
 * Drives the main window through a fake notification area and checks when it hides, minimises or
 * comes back. The fake host takes its first state from trayPresentForTest when it is made, so a
 * test that wants no tray must clear the flag before it builds the form. From then on SetPresent
 * and Press on the host stand for the tray coming, going and being clicked. The last test does
 * without the window and gives a TTrayIcon two hosts to choose from.
 */
#include <QSignalSpy>

#include "tests/windows/WindowTesting.h"

namespace {

// Adds the minimised flag to the state the window already has, then runs the pending events so
// that work queued in answer is done before the test looks.
void Minimise(TForm1& form) {
    form.setWindowState(form.windowState() | Qt::WindowMinimized);
    QCoreApplication::processEvents();
}

// Image8 only supplies the place; the click goes to the window at that point. geometry() is
// relative to the parent, so this holds for a control placed straight on the form.
void ClickTriangle(TForm1& form) {
    ClickAt(form, Find<QWidget>(form, "Image8").geometry().center());
    QCoreApplication::processEvents();
}

}  // namespace

class TrayTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function, so a test that clears the flag does not affect
    // the next.
    void init() { trayPresentForTest = true; }

    void IconCarriesTheFaceAndATooltip() {
        TForm1 form(folder_.Path(), TestDesktop());
        const FakeTrayHost& tray = FakeTrayOf(form);
        QVERIFY(tray.look.toolTip.startsWith(QStringLiteral("Пухлёныш, ")));
        QVERIFY(!tray.look.icon.isNull());
        QCOMPARE(tray.shows, 1);
        // A tool window has no taskbar button; the tray icon takes its place.
        QCOMPARE(form.windowType(), Qt::Tool);
    }

    void APressOnTheIconShowsTheWindowWhereItWas() {
        TForm1 form(folder_.Path(), TestDesktop());
        form.move(400, 200);
        ClickTriangle(form);
        QVERIFY(!form.isVisible());
        FakeTrayOf(form).Press();
        QVERIFY(form.isVisible());
        QCOMPARE(form.pos(), QPoint(400, 200));
        // A second press leaves the window shown: the icon does not toggle it.
        FakeTrayOf(form).Press();
        QVERIFY(form.isVisible());
    }

    void MinimisingHidesToTheTray() {
        TForm1 form(folder_.Path(), TestDesktop());
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Minimise(form);
        QVERIFY(!form.isVisible());
        FakeTrayOf(form).Press();
        QVERIFY(form.isVisible());
        // A Qt window can be visible and minimised at once, so the press must clear the minimised
        // state too.
        QVERIFY(!form.isMinimized());
    }

    void WithoutTrayTheWindowMinimisesAndKeepsItsTaskbarEntry() {
        trayPresentForTest = false;
        TForm1 form(folder_.Path(), TestDesktop());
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
        TForm1 form(folder_.Path(), TestDesktop());
        const auto& stage = Find<QWidget>(form, "ShockwaveFlash1");
        QVERIFY(stage.isVisible());
        ClickTriangle(form);
        QVERIFY(form.isMinimized());
        // The minimised form still counts as visible, which would leave its children visible as
        // well, so this shows that the stage itself was hidden.
        QVERIFY(!stage.isVisible());
        form.showNormal();
        QVERIFY(stage.isVisible());
        Minimise(form);
        QVERIFY(!stage.isVisible());
    }

    void ATrayThatAppearsLaterIsUsed() {
        trayPresentForTest = false;
        TForm1 form(folder_.Path(), TestDesktop());
        QCOMPARE(FakeTrayOf(form).shows, 0);
        FakeTrayOf(form).SetPresent(true);
        QCOMPARE(FakeTrayOf(form).shows, 1);
        QCOMPARE(form.windowType(), Qt::Tool);
        // Changing a widget's type with setWindowFlags hides it, so this catches a window left
        // hidden by the switch.
        QVERIFY(form.isVisible());
        ClickTriangle(form);
        QVERIFY(!form.isVisible());
    }

    void ATrayPressRestoresAWindowMinimisedBeforeTheTrayCame() {
        trayPresentForTest = false;
        TForm1 form(folder_.Path(), TestDesktop());
        ClickTriangle(form);
        QVERIFY(form.isMinimized());
        FakeTrayOf(form).SetPresent(true);
        FakeTrayOf(form).Press();
        QVERIFY(form.isVisible());
        QVERIFY(!form.isMinimized());
    }

    void AWindowHiddenToAVanishedTrayComesBack() {
        TForm1 form(folder_.Path(), TestDesktop());
        form.move(420, 180);
        ClickTriangle(form);
        QVERIFY(!form.isVisible());
        // Without the icon a hidden window could not be reached, so it must show itself again, in
        // its old place.
        FakeTrayOf(form).SetPresent(false);
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowType(), Qt::Window);
        QCOMPARE(form.pos(), QPoint(420, 180));
    }

    void ATrayHostRestartRegistersTheIconAgain() {
        TForm1 form(folder_.Path(), TestDesktop());
        FakeTrayHost& tray = FakeTrayOf(form);
        QSignalSpy changes(form.findChild<TTrayIcon*>(), &TTrayIcon::PresenceChanged);
        tray.SetPresent(false);
        tray.SetPresent(true);
        // One change for going and one for coming. The form's start had already shown the icon
        // once, so the return makes two shows.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(tray.shows, 2);
        QVERIFY(tray.holds);
        QCOMPARE(form.windowType(), Qt::Tool);
        ClickTriangle(form);
        tray.SetPresent(true);  // replaced by a new host without a gap
        // The new host needs the icon again, hence the third show, but a tray was there
        // throughout: no change is reported and the window stays hidden.
        QCOMPARE(tray.shows, 3);
        QCOMPARE(changes.size(), 2);
        QVERIFY(!form.isVisible());
    }

    void TheIconStaysInTheFirstKindOfHostPresent() {
        std::vector<std::unique_ptr<TrayHost>> hosts;
        hosts.push_back(std::make_unique<FakeTrayHost>(true));
        hosts.push_back(std::make_unique<FakeTrayHost>(true));
        // Taken before the vector is moved into the icon; moving the unique_ptrs leaves the hosts
        // themselves where they are.
        auto* preferred = static_cast<FakeTrayHost*>(hosts[0].get());
        auto* other = static_cast<FakeTrayHost*>(hosts[1].get());
        TTrayIcon icon(std::move(hosts), {QIcon(), QStringLiteral("first")}, nullptr);
        QSignalSpy changes(&icon, &TTrayIcon::PresenceChanged);
        QCOMPARE(preferred->shows, 1);
        QCOMPARE(other->shows, 0);

        // A host later in the list may come and go without effect while the first one holds the
        // icon.
        other->SetPresent(false);
        other->SetPresent(true);
        QCOMPARE(other->shows, 0);

        preferred->SetPresent(false);
        QCOMPARE(other->shows, 1);
        QVERIFY(icon.Present());
        icon.SetLook({QIcon(), QStringLiteral("second")});
        QCOMPARE(other->look.toolTip, QStringLiteral("second"));

        preferred->SetPresent(true);
        QCOMPARE(preferred->shows, 2);
        // The look set while the icon was in the other host comes back with it.
        QCOMPARE(preferred->look.toolTip, QStringLiteral("second"));
        QVERIFY(!other->holds);
        // Some host was present at each moment so far, so moving between them is not a change of
        // presence.
        QCOMPARE(changes.size(), 0);

        // Only the second call leaves no host at all, hence a single change.
        preferred->SetPresent(false);
        other->SetPresent(false);
        QCOMPARE(changes.size(), 1);
        QVERIFY(!icon.Present());
    }

private:
    ProgramFolderForTest folder_;
};

PUKH_WINDOWS_TEST_MAIN(TrayTest)

#include "TrayTest.moc"
