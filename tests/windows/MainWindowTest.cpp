/*
 * Builds TForm1 on a program folder of its own in each test and checks it from outside: control
 * layout, window outline, loading and saving, button locks, clocks, dragging and dialogs. Expected
 * classes and geometry are derived from MainWindowLayout::kControls, so the layout table is the
 * reference for both the form and the click positions. Clicks go through the real widgets, and the
 * results are read back from State(), the gauges and the visible windows. A test that opens a
 * dialog must register its reaction with WhenModalOpens before the click, because the click
 * returns once the dialog has closed.
 */
#include <QLabel>
#include <QLineEdit>
#include <string_view>

#include "tests/windows/WindowTesting.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace {

using MainWindowLayout::Kind;

// The class each kind of control of the layout is made as.
const char* ClassOf(Kind kind) {
    // There is no default case, so a compiler can warn when Kind gains a value without a class
    // here. The return after the switch covers values outside the enumerators.
    switch (kind) {
        case Kind::Image:
            return "TImage";
        case Kind::Title:
        case Kind::Label:
            return "QLabel";
        case Kind::Gauge:
            return "TdxfProgressBar";
        case Kind::Stage:
            return "TShockwaveFlash";
        case Kind::CommandButton:
        case Kind::CareButton:
            return "TdxfColorButton";
        case Kind::Separator:
            return "TSeparatorLine";
    }
    return "";
}

// Where the user sees a control once the window is shown.
QRect ShownBox(const MainWindowLayout::Control& control) {
    QRect box = control.box;
    // A separator takes its height from kSeparatorHeight, not from its box; position and width
    // still come from the layout.
    if (control.kind == Kind::Separator) {
        box.setHeight(MainWindowLayout::kSeparatorHeight);
    }
    return box;
}

// Listed in the order the form creates them, because QStringList comparison is sensitive to order
// and EnabledButtons reports in child order.
const QStringList kColourButtons{
    "BExit", "dxfColorButton2", "BAbout", "dxfColorButton4", "BEat", "BMed", "BNastr", "BFri",
    "Bpotr"};

// Looks at direct children without descending, so buttons inside a dialog that is itself a child
// of the form are not reported.
QStringList EnabledButtons(const TForm1& form) {
    QStringList names;
    for (const QObject* child : form.children()) {
        if (auto* button = qobject_cast<const TdxfColorButton*>(child)) {
            if (button->ButtonEnabled()) {
                names << button->objectName();
            }
        }
    }
    return names;
}

// The centre of a control in window coordinates.
QPoint Centre(std::string_view name) {
    for (const MainWindowLayout::Control& control : MainWindowLayout::kControls) {
        if (control.name == name) {
            return control.box.center();
        }
    }
    // qFatal ends the whole run, so a misspelt name cannot turn into a click at some arbitrary
    // point. A string_view promises no terminator; printing data() with %s relies on callers
    // passing string literals.
    qFatal("no control %s", name.data());
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void ControlsStandInCreationOrderAtTheirPlaces() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        QList<QWidget*> widgets;
        for (QObject* child : form.children()) {
            // Dialogs can be children of the form too, but they are windows and have no entry in
            // the layout table.
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) {
                widgets << widget;
            }
        }
        const auto& controls = MainWindowLayout::kControls;
        // QCOMPARE leaves the function on failure, so this check also keeps controls[i] within
        // bounds in the loop below.
        QCOMPARE(widgets.size(), std::size(controls));
        for (qsizetype i = 0; i < widgets.size(); ++i) {
            QCOMPARE(widgets[i]->objectName(), QString::fromLatin1(controls[i].name));
            // For two C strings QCOMPARE compares the text, not the pointers.
            QCOMPARE(widgets[i]->metaObject()->className(), ClassOf(controls[i].kind));
            QCOMPARE(widgets[i]->geometry(), ShownBox(controls[i]));
        }
        QCOMPARE(form.size(), MainWindowLayout::kClientSize);
        QCOMPARE(form.pos(), MainWindowLayout::kStartPosition);
        QCOMPARE(form.windowTitle(), QStringLiteral("Пухлёныш"));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Find<QWidget>(form, "Image8").toolTip(), QStringLiteral("Свернуть окно"));
        QCOMPARE(Find<QWidget>(form, "ProgEat").toolTip(), QStringLiteral("Голод"));
        QVERIFY(!Find<QLineEdit>(form, "Edit1").isEnabled());
        // The first pair fixes the element type, which lets the second be written as bare braces.
        // Intervals are in milliseconds.
        for (const auto& [name, interval] : {std::pair{"Timer1", 1000}, {"Timer2", 5000}}) {
            const auto& timer = Find<QTimer>(form, name);
            QCOMPARE(timer.interval(), interval);
            QVERIFY(timer.isActive());
        }
    }

    // The points lie close to both sides of the edge. At x = 50 the outline must begin between y =
    // 5, outside, and y = 15, inside, while at x = 100 it already reaches y = 0. A form without a
    // mask would give an empty region, which contains no point, so the inside points would fail.
    void OutlineCutsTheCorners() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        const QRegion outline = form.mask();
        for (const QPoint inside : {QPoint(150, 166), QPoint(50, 15), QPoint(250, 325),
                                    QPoint(100, 0), QPoint(0, 100), QPoint(296, 300)}) {
            QVERIFY2(outline.contains(inside),
                     qPrintable(QString("%1,%2").arg(inside.x()).arg(inside.y())));
        }
        for (const QPoint outside : {QPoint(0, 0), QPoint(296, 0), QPoint(0, 331), QPoint(296, 331),
                                     QPoint(50, 5), QPoint(250, 331)}) {
            QVERIFY2(!outline.contains(outside),
                     qPrintable(QString("%1,%2").arg(outside.x()).arg(outside.y())));
        }
    }

    // Gives every key its own number so that two swapped keys would show up: nastr=12 must arrive
    // in ProcSmile and tual=77 in Progpotr. The values -5 and 130 check that loading passes them
    // to the gauges unclamped. In the other sections g=7 becomes the age label, g2=100 AgeTicks
    // and z=300 Life.
    void CreationLoadsAndShowsThePet() {
        ProgramFolderForTest folder(
            "[param]\nnastr=12\nmed=-5\neat=130\nfriend=40\nnight=55\ngig=66\ntual=77\n"
            "[voz]\ng=7\ng2=100\n[z]\nz=300\n");
        TForm1 form(folder.Path(), TestDesktop());
        QVERIFY(form.isVisible());
        const std::pair<const char*, int> gauges[] = {
            {"ProcSmile", 12}, {"ProcMedic", -5}, {"ProgEat", 130}, {"ProgFrien", 40},
            {"ProgNight", 55}, {"ProgGig", 66},   {"Progpotr", 77}};
        for (const auto& [name, position] : gauges) {
            QCOMPARE(Find<TdxfProgressBar>(form, name).Position(), position);
        }
        QCOMPARE(Find<QLabel>(form, "Label3").text(), QStringLiteral("7"));
        QCOMPARE(form.CurrentMovie(), MovieName("Default"));
        QCOMPARE(form.State().AgeTicks, 100);
        QCOMPARE(form.State().Life, 300);
        QCOMPARE(form.State().DecayPhase, 0);
    }

    void WithoutSaveFileThePetStartsWithDefaults() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        QCOMPARE(Find<TdxfProgressBar>(form, "Progpotr").Position(), 15);
        QCOMPARE(Find<QLabel>(form, "Label3").text(), QStringLiteral("0"));
        QCOMPARE(form.State().Life, 150);
    }

    void ButtonLocksCoverAllNineColourButtons() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        // Declared after the form and therefore destroyed before it, while the form and the state
        // the menu was built from still exist.
        TForm2 menu(form.State(), &form);
        form.SetDialogs(&menu, nullptr);
        QCOMPARE(EnabledButtons(form), kColourButtons);

        // OtklBut leaves two of the nine buttons enabled, EnableNewButton adds dxfColorButton4 to
        // those two, and VklBut brings back the full list.
        form.OtklBut();
        QCOMPARE(EnabledButtons(form), (QStringList{"BExit", "BAbout"}));
        form.EnableNewButton();
        QCOMPARE(EnabledButtons(form), (QStringList{"BExit", "BAbout", "dxfColorButton4"}));
        form.VklBut();
        QCOMPARE(EnabledButtons(form), kColourButtons);

        // The menu's buttons belong to the menu, not to the main window.
        form.OtklBut();
        for (const auto* button : menu.findChildren<TdxfColorButton*>()) {
            QVERIFY(button->ButtonEnabled());
        }
    }

    void ClocksStartAndStop() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        auto& timer1 = Find<QTimer>(form, "Timer1");
        auto& timer2 = Find<QTimer>(form, "Timer2");
        form.SetActionClock(false);
        form.SetLifeClock(false);
        QVERIFY(!timer1.isActive() && !timer2.isActive());
        form.SetActionClock(true);
        QVERIFY(timer1.isActive() && !timer2.isActive());
        // A restarted clock must begin a full interval of 1000 ms; the margin of 100 ms allows for
        // the time the test itself takes.
        QCOMPARE(timer1.remainingTime() > 900, true);
        form.SetLifeClock(true);
        // The second call checks that starting a running clock leaves it running.
        form.SetLifeClock(true);
        QVERIFY(timer2.isActive());
    }

    void PressesMoveTheWindowOnlyFromBareParts_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("moves");
        // Typed parameters let the rows write points as bare braces. The values must be streamed
        // in the order of the addColumn calls above.
        const auto row = [](const char* name, QPoint point, Qt::MouseButton button, bool locked,
                            bool moves) {
            QTest::newRow(name) << point << button << locked << moves;
        };
        row("background", {250, 22}, Qt::LeftButton, false, true);
        row("background, right button", {250, 22}, Qt::RightButton, false, true);
        row("title", Centre("Label1"), Qt::LeftButton, false, true);
        row("separator", {150, 200}, Qt::LeftButton, false, true);
        // This point and the next lie in the corner of a button's rectangle, yet the press is
        // expected to reach the window as if the button were not there.
        row("corner of a button", {16, 32}, Qt::LeftButton, false, true);
        row("corner of a command button", {264, 303}, Qt::LeftButton, false, true);
        row("picture", Centre("Image1"), Qt::LeftButton, false, false);
        row("triangle", Centre("Image8"), Qt::LeftButton, false, false);
        row("age caption", Centre("Label2"), Qt::LeftButton, false, false);
        row("age", Centre("Label3"), Qt::LeftButton, false, false);
        row("gauge", Centre("ProcMedic"), Qt::LeftButton, false, false);
        row("mood gauge, right button", Centre("ProcSmile"), Qt::RightButton, false, false);
        row("button", Centre("BFri"), Qt::LeftButton, false, false);
        // A locked button must still keep the press to itself; locking does not turn it into a
        // handle for dragging.
        row("locked button", Centre("BFri"), Qt::LeftButton, true, false);
        row("stage", Centre("ShockwaveFlash1"), Qt::LeftButton, false, false);
    }

    void PressesMoveTheWindowOnlyFromBareParts() {
        QFETCH(QPoint, point);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, locked);
        QFETCH(bool, moves);
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        form.SetActionClock(false);
        form.SetLifeClock(false);
        if (locked) {
            form.OtklBut();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint start = form.pos();
        const QPoint step(7, 5);
        // Events are sent to the native window rather than to a widget, so Qt itself picks the
        // control under the point, as it does for a real mouse.
        QWindow* window = form.windowHandle();
        // The target is fixed in screen coordinates before the press, because window coordinates
        // shift once the window follows the mouse. For a press at (250, 22) the move goes to (257,
        // 27); after the window has moved by (7, 5), the same screen point maps back to (250, 22),
        // and that is where the release belongs.
        const QPoint target = window->mapToGlobal(point + step);
        QTest::mousePress(window, button, {}, point);
        QTest::mouseMove(window, point + step);
        QTest::mouseRelease(window, button, {}, window->mapFromGlobal(target));
        QCOMPARE(form.pos(), moves ? start + step : start);
    }

    void FeedingPorridgeIsCarriedOutAtTheNextActionTick() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        form.SetActionClock(false);
        form.SetLifeClock(false);
        TForm2 menu(form.State(), &form);
        form.SetDialogs(&menu, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A copy, so it keeps the values from before the feeding; after, further down, is a
        // reference to the live state.
        const PetState before = form.State();

        WhenModalOpens([](QWidget* modal) {
            ClickAt(*modal, Find<QWidget>(*modal, "BMKash").geometry().center());
        });
        ClickAt(form, Centre("BEat"));
        // The choice is merely recorded so far: the menu sets the code, and the pet's values
        // change at the tick.
        QCOMPARE(form.State().MenuGroup, 1);
        QCOMPARE(form.State().PendingAction, 3);
        QVERIFY(!menu.isVisible());

        // With the clock stopped, calling the handler directly gives exactly one tick, so the
        // differences below belong to a single action.
        form.Timer1Timer();
        const PetState& after = form.State();
        QCOMPARE(after.PendingAction, 0);
        QCOMPARE(after.AnimTicks, 1);
        QCOMPARE(after.Mood, before.Mood - 10);
        QCOMPARE(after.Satiety, before.Satiety + 50);
        QCOMPARE(after.Relief, before.Relief - 20);
        QCOMPARE(form.CurrentMovie(), MovieName("Eat"));
        QCOMPARE(EnabledButtons(form), (QStringList{"BExit", "BAbout"}));
    }

    void TalkNeedsNoMenu() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        TForm2 menu(form.State(), &form);
        form.SetDialogs(&menu, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // No reaction to a modal window is registered here, so the click has to return by itself.
        ClickAt(form, Centre("BFri"));
        QCOMPARE(form.State().PendingAction, 10);
        QVERIFY(!menu.isVisible());
    }

    void NewAndSaveWorkThroughTheirButtons() {
        // Life starts at 20, so the 500 after the first click comes from the new pet. Without a
        // working save, the second form would read 20 again.
        ProgramFolderForTest folder("[z]\nz=20\n");
        TForm1 form(folder.Path(), TestDesktop());
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ClickAt(form, Centre("dxfColorButton4"));
        QCOMPARE(form.State().Life, 500);
        ClickAt(form, Centre("dxfColorButton2"));
        TForm1 reloaded(folder.Path(), TestDesktop());
        QCOMPARE(reloaded.State().Life, 500);
        QCOMPARE(reloaded.State().Relief, 20);
    }

    void AboutOpensModallyAndExitCloses() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        TForm3 about(&form);
        form.SetDialogs(nullptr, &about);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        bool opened = false;
        // The flag may be captured by reference because the callback runs inside the ClickAt
        // below, while this function is still active.
        WhenModalOpens([&opened](QWidget* modal) {
            opened = modal->windowTitle() == QStringLiteral("Автор");
            ClickAt(*modal, Find<QWidget>(*modal, "dxfColorButton1").geometry().center());
        });
        ClickAt(form, Centre("BAbout"));
        QVERIFY(opened);
        QVERIFY(!about.isVisible());

        ClickAt(form, Centre("BExit"));
        QVERIFY(!form.isVisible());
    }
};

PUKH_WINDOWS_TEST_MAIN(MainWindowTest)

#include "MainWindowTest.moc"
