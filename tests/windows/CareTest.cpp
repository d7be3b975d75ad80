/*
 * Checks how the pet asks for care outside its window: through the tray's tool tip, the icon and
 * messages. The tests build a form on a stored pet, change its state directly and call Timer2Timer
 * by hand, so an update happens exactly when a test wants it. The results are read from the fake
 * tray host and fake notifier belonging to that form.
 */
#include <QLabel>

#include "tests/windows/WindowTesting.h"

namespace {

// Stats of 60 are high enough for the tool tip to say that the pet is content, so a test lowers
// just the one it is about.
const QByteArray kSevenYearOld =
    "[param]\nnastr=60\nmed=60\neat=60\nfriend=60\nnight=60\ngig=60\ntual=60\n"
    "[voz]\ng=7\ng2=100\n[z]\nz=300\n";

void ClickTriangle(TForm1& form) {
    ClickAt(form, Find<QWidget>(form, "Image8").geometry().center());
    // Lets events that the click has queued run before the caller looks at the window.
    QCoreApplication::processEvents();
}

}  // namespace

class CareTest : public QObject {
    Q_OBJECT

private slots:
    // Set before a test builds its form; with it the triangle hides the window, which the tests of
    // messages rely on.
    void init() { trayPresentForTest = true; }

    void TheToolTipNamesTheAgeAndTheNeeds() {
        ProgramFolderForTest folder(kSevenYearOld);
        TForm1 form(folder.Path(), TestDesktop());
        QCOMPARE(FakeTrayOf(form).look.toolTip, QStringLiteral("Пухлёныш, 7 лет\nВсем доволен"));
        form.State().Satiety = 12;
        form.Timer2Timer();
        QCOMPARE(FakeTrayOf(form).look.toolTip, QStringLiteral("Пухлёныш, 7 лет\nГолоден"));
    }

    void TheFaceChangesOnlyWithTheState() {
        ProgramFolderForTest folder(kSevenYearOld);
        TForm1 form(folder.Path(), TestDesktop());
        FakeTrayHost& tray = FakeTrayOf(form);
        // An icon's cache key changes with its content, so equal keys mean the same face without
        // comparing pixels.
        const qint64 content = tray.look.icon.cacheKey();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.windowIcon().cacheKey(), content);
        QVERIFY(!QApplication::windowIcon().isNull());
        // Ticks that leave the face as it is must not set the icon again.
        for (int tick = 0; tick < 3; ++tick) {
            form.Timer2Timer();
        }
        QCOMPARE(tray.iconChanges, 0);
        form.State().Rest = 3;
        form.Timer2Timer();
        // The second tick finds the state unchanged, so the count below stays at 1.
        form.Timer2Timer();
        QCOMPARE(tray.iconChanges, 1);
        QVERIFY(tray.look.icon.cacheKey() != content);
        QCOMPARE(form.windowIcon().cacheKey(), tray.look.icon.cacheKey());
    }

    void AHiddenPetCallsOnceWhenAStatFallsAndAClickShowsIt() {
        ProgramFolderForTest folder(kSevenYearOld);
        TForm1 form(folder.Path(), TestDesktop());
        ClickTriangle(form);
        QVERIFY(!form.isVisible());
        form.State().Satiety = 4;
        form.Timer2Timer();
        // Satiety is still 4 at this tick, yet the message must not be repeated.
        form.Timer2Timer();
        const FakeNotifier& notifier = FakeNotifierOf(form);
        QCOMPARE(notifier.messages.size(), 1);
        QVERIFY(notifier.messages[0].contains(QStringLiteral("покормите"), Qt::CaseInsensitive));
        FakeNotifierOf(form).Click();
        QVERIFY(form.isVisible());
    }

    void AShownPetSendsNoMessage() {
        ProgramFolderForTest folder(kSevenYearOld);
        TForm1 form(folder.Path(), TestDesktop());
        // Low enough to need care, but the window has not been hidden, so the user can see it
        // there.
        form.State().Hygiene = 2;
        form.Timer2Timer();
        QVERIFY(FakeNotifierOf(form).messages.isEmpty());
    }

    void TheEndOfALifeIsTold() {
        ProgramFolderForTest folder(kSevenYearOld);
        TForm1 form(folder.Path(), TestDesktop());
        ClickTriangle(form);
        form.State().Life = 0;
        form.Timer2Timer();
        // A second tick after the end must not tell of it again.
        form.Timer2Timer();
        QCOMPARE(FakeNotifierOf(form).messages.size(), 1);
        QVERIFY(FakeTrayOf(form).look.toolTip.endsWith(QStringLiteral("Жизнь закончилась")));
    }

    void ANewPetShowsAgeZeroAtOnce() {
        ProgramFolderForTest folder(kSevenYearOld);
        TForm1 form(folder.Path(), TestDesktop());
        QCOMPARE(Find<QLabel>(form, "Label3").text(), QStringLiteral("7"));
        // No timer call follows: the click itself has to refresh both the label and the tool tip.
        form.dxfColorButton4Click();
        QCOMPARE(Find<QLabel>(form, "Label3").text(), QStringLiteral("0"));
        QVERIFY(FakeTrayOf(form).look.toolTip.startsWith(QStringLiteral("Пухлёныш, 0 лет")));
    }
};

PUKH_WINDOWS_TEST_MAIN(CareTest)

#include "CareTest.moc"
