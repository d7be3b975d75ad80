/*
 * Checks what a screen reader is told about the program's windows against tables of expected rows.
 * Expect looks up a row's control through Interface and compares its role, name, value and state;
 * Button, Gauge and Text build the usual rows, and MainWindowSeen lists the main window for the
 * pet stored in kPet. QTest calls init before a test or data row and cleanup after it, so the
 * windows are built anew, while the program folder stays the same for the whole run. Tests that
 * open a menu collect what they see inside the modal window and compare it once the window has
 * closed.
 */
#include <QAccessible>
#include <QAccessibleActionInterface>

#include "tests/windows/StillWindows.h"
#include "ui/TrayIconWindow.h"

namespace {

// Two stats lie outside the range of the gauges on purpose: the mood of -5 has to be told as 0 and
// the health of 120 as 100. The other stats are told as they stand, and g=7 is the age in the row
// for Label3.
const QByteArray kPet =
    "[param]\nnastr=-5\nmed=120\neat=99\nfriend=10\nnight=100\ngig=75\ntual=33\n"
    "[voz]\ng=7\ng2=17\n[z]\nz=321\n";

// What a screen reader is told of one control.
struct Seen {
    const char* control;  // object name; the window itself when null
    QAccessible::Role role;
    QString name = {};
    QString value = {};
    // The defaults describe a control that only shows something: enabled, but neither focusable
    // nor pressable. A row for such a control can stop after its name or value.
    bool enabled = true;
    bool focusable = false;
    bool pressable = false;
};

// Returns null when the window has no child of that name, or when Qt has no accessible interface
// for it. The interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface* Interface(QWidget& window, const char* control) {
    QObject* object = &window;
    if (control != nullptr) {
        object = window.findChild<QWidget*>(QString::fromLatin1(control));
    }
    return object != nullptr ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

bool Pressable(QAccessibleInterface& control) {
    QAccessibleActionInterface* actions = control.actionInterface();
    return actions != nullptr &&
           actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// Gives value and range as one string, so that a single comparison covers both: a gauge at 75
// reads "75 of 0..100". A control without a value interface gives an empty string, which equals
// the default in Seen; rows for buttons and texts thereby also check that no value is told.
QString Value(QAccessibleInterface& control) {
    if (QAccessibleValueInterface* value = control.valueInterface()) {
        return QStringLiteral("%1 of %2..%3")
            .arg(value->currentValue().toInt())
            .arg(value->minimumValue().toInt())
            .arg(value->maximumValue().toInt());
    }
    return {};
}

// A failed check returns from this function only. The rest of the table is then skipped, but the
// calling test runs on and is still reported as failed.
void Expect(QWidget& window, const std::vector<Seen>& table) {
    for (const Seen& row : table) {
        // Names the control in the failure messages, since one loop checks the whole table and the
        // line number alone would not tell which row failed.
        const QByteArray where = row.control != nullptr ? row.control : "the window";
        QAccessibleInterface* control = Interface(window, row.control);
        QVERIFY2(control != nullptr, where);
        QVERIFY2(control->role() == row.role,
                 where + ": role " + QByteArray::number(control->role()));
        QCOMPARE(control->text(QAccessible::Name), row.name);
        QCOMPARE(Value(*control), row.value);
        const QAccessible::State state = control->state();
        // The negation binds tighter than the comparison, so this reads (not disabled) == enabled.
        QVERIFY2(!state.disabled == row.enabled, where);
        QVERIFY2(bool(state.focusable) == row.focusable, where);
        QVERIFY2(!state.invisible, where);
        QVERIFY2(Pressable(*control) == row.pressable, where);
        // A name that is also given as the description is said twice.
        QVERIFY2(control->text(QAccessible::Description) != row.name || row.name.isEmpty(), where);
    }
}

using R = QAccessible::Role;

// A disabled button still counts as focusable but must not offer the press action, so `enabled`
// fills both the enabled and the pressable field. With false the row ends in false, true, false.
Seen Button(const char* control, const char* name, bool enabled = true) {
    return {control, R::Button, QString::fromUtf8(name), {}, enabled, true, enabled};
}

// The string has to match the format of Value exactly, including the fixed range: 99 gives "99 of
// 0..100".
Seen Gauge(const char* control, const char* name, int value) {
    return {control, R::ProgressBar, QString::fromUtf8(name),
            QStringLiteral("%1 of 0..100").arg(value)};
}

Seen Text(const char* control, const char* name) {
    return {control, R::StaticText, QString::fromUtf8(name)};
}

// The main window as the loaded pet shows it; `busy` locks what OtklBut locks.
std::vector<Seen> MainWindowSeen(bool busy) {
    // The buttons without `!busy` (the triangle, exit and About) stay enabled under the lock.
    // Edit1 is expected as a nameless, disabled separator in both states.
    return {
        {nullptr, R::Window, "Пухлёныш"},
        Button("Image8", "Свернуть окно"),
        Text("Label1", "Пухлёныш v1.1"),
        Text("Label2", "Возраст:"),
        Text("Label3", "Возраст: 7"),
        Gauge("ProcSmile", "Настроение", 0),
        Gauge("ProcMedic", "Здоровье", 100),
        Gauge("ProgEat", "Голод", 99),
        Gauge("ProgFrien", "Общение", 10),
        Gauge("ProgNight", "Сон", 100),
        Gauge("ProgGig", "Гигиена", 75),
        Gauge("Progpotr", "Потребность", 33),
        {"ShockwaveFlash1", R::Animation, "Пухлёныш ждёт"},
        Button("BExit", "Выход"),
        Button("dxfColorButton2", "Записать", !busy),
        Button("BAbout", "Автор"),
        Button("dxfColorButton4", "Новая", !busy),
        {"Edit1", R::Separator, "", {}, false},
        Button("BEat", "Накормить", !busy),
        Button("BMed", "Здоровье", !busy),
        Button("BNastr", "Настроение", !busy),
        Button("BFri", "Общение", !busy),
        Button("Bpotr", "Потребности", !busy),
    };
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        windows_ = std::make_unique<StillWindows>(folder_.Path());
        // Waits until the window is really on the screen, because Expect fails for a control whose
        // state says it is invisible.
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    }

    void cleanup() { windows_.reset(); }

    void TheMainWindowTellsEachControl() { Expect(Form(), MainWindowSeen(false)); }

    // The pictures beside the gauges only decorate; the triangle is a button.
    void TheWindowLeavesOutItsDecorations() {
        QAccessibleInterface* window = Interface(Form(), nullptr);
        QStringList children;
        // Goes through the children by index and back again: a screen reader moves both ways, so
        // child(i) must report i as its own index.
        for (int i = 0; i < window->childCount(); ++i) {
            children << window->child(i)->object()->objectName();
            QCOMPARE(window->indexOfChild(window->child(i)), i);
        }
        const QStringList decorations{"Image1", "Image2", "Image3", "Image4",
                                      "Image5", "Image6", "Image7"};
        for (const QString& picture : decorations) {
            QVERIFY(!children.contains(picture));
            // A picture may still have an interface when asked for directly, but the window must
            // not count it among its children; -1 is the answer for an object that is no child.
            QCOMPARE(window->indexOfChild(Interface(Form(), picture.toLatin1())), -1);
        }
        // The 7 stands for the pictures listed above. With this count a control that wrongly drops
        // out is noticed as well, not just a decoration that slips in.
        QCOMPARE(children.size(), int(std::size(MainWindowLayout::kControls)) - 7);
        QVERIFY(children.contains("Image8"));
    }

    void WhileBusyTheLockedButtonsAreNotEnabled() {
        Form().OtklBut();
        Expect(Form(), MainWindowSeen(true));
        Form().VklBut();
        // The second pass shows that unlocking brings back the full table and leaves no button
        // disabled.
        Expect(Form(), MainWindowSeen(false));
    }

    void TheStageIsNamedAfterItsMovie_data() {
        QTest::addColumn<QString>("movie");
        QTest::addColumn<QString>("name");
        QTest::newRow("eating") << "Eat"
                                << "Пухлёныш ест";
        QTest::newRow("asleep") << "night"
                                << "Пухлёныш спит";
        QTest::newRow("old age") << "End"
                                 << "Пухлёныш прожил долгую жизнь";
        QTest::newRow("neglect") << "Go"
                                 << "Пухлёныш умер без ухода";
    }

    void TheStageIsNamedAfterItsMovie() {
        QFETCH(QString, movie);
        QFETCH(QString, name);
        Form().PlayMovie(movie.toStdString());
        QCOMPARE(Interface(Form(), "ShockwaveFlash1")->text(QAccessible::Name), name);
    }

    void TheAgeIsNamedWithItsCaption() {
        Form().ShowAge(12);
        QCOMPARE(Interface(Form(), "Label3")->text(QAccessible::Name),
                 QStringLiteral("Возраст: 12"));
    }

    // Value changes are heard through AT-SPI in the acceptance run; here the
    // value follows the stats, held to the range.
    void AGaugeTellsItsValueHeldToTheRange() {
        // Works on a copy of the state, so the stats written here reach the window only through
        // ShowStats.
        PetState pet = Form().State();
        // The interface is fetched once and kept over the updates, so its value must follow the
        // gauge and not be fixed at the time of the query.
        QAccessibleValueInterface* health = Interface(Form(), "ProcMedic")->valueInterface();
        // The first pair spells out its type, and the braced ones take theirs from it. Within the
        // range a stat is told as it is (99 gives 99); 130 is held to 100 and -4 to 0.
        for (const auto& [stat, told] : {std::pair(100, 100), {130, 100}, {99, 99}, {-4, 0}}) {
            pet.Health = stat;
            Form().ShowStats(pet);
            QCOMPARE(health->currentValue().toInt(), told);
        }
    }

    void EachMenuSaysWhichItIs_data() {
        QTest::addColumn<QString>("groupButton");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("food") << "BEat"
                              << "Меню «Накормить»"
                              << QStringList{"Курица", "Сок", "Каша", "Мороженое", "Шоколад"};
        QTest::newRow("medicine") << "BMed"
                                  << "Меню «Здоровье»" << QStringList{"Укол", "Таблетка"};
        QTest::newRow("play") << "BNastr"
                              << "Меню «Настроение»" << QStringList{"Комп. Игры", "Игры в мяч"};
        QTest::newRow("needs") << "Bpotr"
                               << "Меню «Потребности»" << QStringList{"Туалет", "Душ", "Сон"};
    }

    void EachMenuSaysWhichItIs() {
        QFETCH(QString, groupButton);
        QFETCH(QString, name);
        QFETCH(QStringList, buttons);
        QString seenName;
        QString caption;
        QStringList seenButtons;
        bool allPressable = true;
        // Set up before the press that opens the menu. The handler only records, because a failed
        // check inside the lambda would leave the lambda and not the test. If no menu opens, the
        // recorded name stays empty and the comparison below fails.
        WhenModalOpens([&](QWidget* modal) {
            QAccessibleInterface* window = QAccessible::queryAccessibleInterface(modal);
            seenName = window->text(QAccessible::Name);
            caption = modal->windowTitle();
            for (int i = 0; i < window->childCount(); ++i) {
                QAccessibleInterface* child = window->child(i);
                // Hidden buttons are passed over, so just those the opened menu shows are
                // collected, in child order. The lists in the data function depend on that order.
                if (!child->state().invisible && child->role() == R::Button) {
                    seenButtons << child->text(QAccessible::Name);
                    allPressable = allPressable && Pressable(*child) && child->state().focusable;
                }
            }
            modal->close();
        });
        Find<TdxfColorButton>(Form(), groupButton.toLatin1()).Press();
        QCOMPARE(seenName, name);
        QCOMPARE(caption, QStringLiteral("Пухлёныш"));
        QCOMPARE(seenButtons, buttons);
        QVERIFY(allPressable);
    }

    void AboutTellsItsTextAndItsButton() {
        windows_->about->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows_->about));
        Expect(*windows_->about, {
                                     {nullptr, R::Dialog, "Автор"},
                                     Text("Label3", "не простое занятие."),
                                     Text("Label4", "Пухлёныш v1.1"),
                                     Text("Label8", "Файл:"),
                                     Button("dxfColorButton1", "Выход"),
                                 });
        windows_->about->close();
    }

    void TheTrayIconsWindowCarriesTheProgramsName() {
        TrayIconWindow icon;
        icon.show();
        QCOMPARE(icon.windowTitle(), QStringLiteral("Пухлёныш"));
        Expect(icon, {{nullptr, R::Window, "Пухлёныш"}});
    }

    // The press action waits for the tool's call to return, then presses.
    void APressFromAToolPressesOnlyAnEnabledButton() {
        QAccessibleInterface* talk = Interface(Form(), "BFri");
        talk->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Still 0 straight after the call: the press has been put off and has not happened within
        // doAction.
        QCOMPARE(Form().State().PendingAction, 0);
        QTRY_COMPARE(Form().State().PendingAction, 10);
        // Cleared so that a second press would be seen; otherwise the 10 from the first would hide
        // it.
        Form().State().PendingAction = 0;
        Form().OtklBut();
        talk->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Gives a put-off press time to arrive. Without the wait the next check would hold even if
        // the locked button did get pressed later.
        QTest::qWait(20);
        QCOMPARE(Form().State().PendingAction, 0);
    }

private:
    // Valid only between init and cleanup, as it dereferences windows_.
    TForm1& Form() const { return *windows_->main; }

    // Declared before windows_ so that the folder is there before the windows are built and is
    // destroyed after them.
    ProgramFolderForTest folder_{kPet};
    std::unique_ptr<StillWindows> windows_;
};

PUKH_WINDOWS_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
