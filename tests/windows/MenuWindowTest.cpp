/*
 * Opens the TForm2 menu the way a user does, by clicking a group button on TForm1, and checks what
 * it shows and what it leaves in PendingAction. While the menu is modal the click does not return,
 * so a callback registered beforehand has to inspect it and then choose a button or close it. init
 * and cleanup run around every test function and every data row, giving each a new form and menu,
 * while the program folder is shared by the whole run.
 */
#include "tests/windows/WindowTesting.h"
#include "ui/Unit2.h"

namespace {

// A snapshot held by value, since the comparisons run after the menu has closed again.
struct Shown {
    QStringList buttons;
    QList<QRect> places;
    QPoint position;
    QString title;
    QSize size;
};

Shown Capture(const QWidget& menu) {
    Shown shown{{}, {}, menu.pos(), menu.windowTitle(), menu.size()};
    for (const auto* button : menu.findChildren<TdxfColorButton*>()) {
        // isVisible also depends on the window being shown, so the buttons have to be captured
        // while the menu is open.
        if (button->isVisible()) {
            shown.buttons << button->objectName();
            shown.places << button->geometry();
        }
    }
    return shown;
}

// The first places of the one column.
QList<QRect> Column(int count) {
    QList<QRect> places;
    for (int i = 0; i < count; ++i) {
        places << TForm2::ButtonPlace(i);
    }
    return places;
}

constexpr QPoint kStart = MainWindowLayout::kStartPosition;

}  // namespace

class MenuWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        form_ = std::make_unique<TForm1>(folder_.Path(), TestDesktop());
        // Both clocks are stopped so that no tick can consume PendingAction or change the pet
        // between a click and its check.
        form_->SetActionClock(false);
        form_->SetLifeClock(false);
        // Not deleted in this class: the form is passed as parent and takes the menu with it in
        // cleanup. The pointer must not be used between cleanup and the next init.
        menu_ = new TForm2(form_->State(), form_.get());
        form_->SetDialogs(menu_, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanup() { form_.reset(); }

    void EachGroupShowsItsButtonsInOneColumn_data() {
        QTest::addColumn<QString>("groupButton");
        QTest::addColumn<QPoint>("mainWindowAt");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("food") << "BEat" << kStart
                              << QStringList{"BMChik", "BMSok", "BMKash", "BMIce", "BMShok"};
        QTest::newRow("medicine") << "BMed" << kStart << QStringList{"BMUkol", "BMTabl"};
        QTest::newRow("play, window dragged")
            << "BNastr" << QPoint(500, 300) << QStringList{"BMGame", "BMPlay"};
        QTest::newRow("needs") << "Bpotr" << kStart << QStringList{"BMTual", "BMDush", "BMSon"};
    }

    // Each opening is closed with the close box, which leaves PendingAction
    // alone and the window empty for the next group.
    void EachGroupShowsItsButtonsInOneColumn() {
        QFETCH(QString, groupButton);
        QFETCH(QPoint, mainWindowAt);
        QFETCH(QStringList, buttons);
        form_->move(mainWindowAt);
        form_->State().PendingAction = 0;
        // Opens two groups of different size first, so a button left over from either would appear
        // in the captured list. The food row thus opens food, medicine and food again.
        for (const char* previous : {"BEat", "BMed"}) {
            OpenAndClose(previous);
        }

        Shown shown;
        WhenModalOpens([&shown](QWidget* modal) {
            shown = Capture(*modal);
            modal->close();
        });
        ClickAt(*form_, Find<QWidget>(*form_, qPrintable(groupButton)).geometry().center());

        QCOMPARE(shown.buttons, buttons);
        QCOMPARE(shown.places, Column(buttons.size()));
        // The menu follows the main window: with the form dragged to (500, 300) it must open at x
        // = 500 + kOffsetFromMainWindow, y = 300.
        QCOMPARE(shown.position, mainWindowAt + QPoint(TForm2::kOffsetFromMainWindow, 0));
        QCOMPARE(shown.title, QStringLiteral("Пухлёныш"));
        QCOMPARE(shown.size, TForm2::kClientSize);
        QCOMPARE(form_->State().PendingAction, 0);
        QVERIFY(!menu_->isVisible());
        QVERIFY(Capture(*menu_).buttons.isEmpty());
    }

    // Takes one choice from each of the four groups, so every group button is shown to lead to its
    // own codes.
    void AChoiceSetsPendingActionAndCloses_data() {
        QTest::addColumn<QString>("groupButton");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("code");
        QTest::newRow("ice cream") << "BEat"
                                   << "BMIce" << 1;
        QTest::newRow("tablet") << "BMed"
                                << "BMTabl" << 7;
        QTest::newRow("ball games") << "BNastr"
                                    << "BMPlay" << 9;
        QTest::newRow("sleep") << "Bpotr"
                               << "BMSon" << 13;
    }

    void AChoiceSetsPendingActionAndCloses() {
        QFETCH(QString, groupButton);
        QFETCH(QString, choice);
        QFETCH(int, code);
        WhenModalOpens([&choice](QWidget* modal) {
            ClickAt(*modal, Find<QWidget>(*modal, qPrintable(choice)).geometry().center());
        });
        ClickAt(*form_, Find<QWidget>(*form_, qPrintable(groupButton)).geometry().center());
        QCOMPARE(form_->State().PendingAction, code);
        QVERIFY(!menu_->isVisible());
        QVERIFY(Capture(*menu_).buttons.isEmpty());
    }

    // Out of sight, the modal menu would leave the main window locked.
    void TheMenuRefusesToBeMinimised() {
        // Starts as true so that the test fails if the callback never runs.
        bool minimised = true;
        WhenModalOpens([&minimised](QWidget* modal) {
            modal->setWindowState(Qt::WindowMinimized);
            minimised = modal->isMinimized();
            // Without this the menu would stay open and the click below would not return.
            modal->close();
        });
        ClickAt(*form_, Find<QWidget>(*form_, "BEat").geometry().center());
        QVERIFY(!minimised);
    }

private:
    void OpenAndClose(const char* groupButton) {
        WhenModalOpens([](QWidget* modal) { modal->close(); });
        ClickAt(*form_, Find<QWidget>(*form_, groupButton).geometry().center());
    }

    // Declared before form_ and so destroyed after it; the form works on this folder's path.
    ProgramFolderForTest folder_;
    std::unique_ptr<TForm1> form_;
    TForm2* menu_ = nullptr;
};

PUKH_WINDOWS_TEST_MAIN(MenuWindowTest)

#include "MenuWindowTest.moc"
