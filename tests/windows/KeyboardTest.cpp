/*
 * Checks that the windows can be used with the keyboard alone: the order of Tab, pressing with
 * Space and Enter, Escape, and the mark on the focused control. Keys are sent with QTest to the
 * main window, a button or whatever has the focus, and the outcome is read from the focus, from
 * the pet's PendingAction or from pictures of the window. Menus and About are modal, so their keys
 * are sent from a handler set up before the press that opens them. The tests need an active
 * window, which init waits for, since the focus widget is asked of the application.
 */
#include <QImage>

#include "tests/windows/StillWindows.h"
#include "ui/controls/KeyboardUse.h"

namespace {

// Sends Tab `steps` times and notes the focused control after each one. The starting control is
// therefore missing from the front of the list, and a step that leaves nothing focused adds an
// empty name.
QStringList FocusWalk(QWidget& window, Qt::KeyboardModifiers modifiers, int steps) {
    QStringList walked;
    for (int step = 0; step < steps; ++step) {
        QTest::keyClick(&window, Qt::Key_Tab, modifiers);
        QWidget* focus = QApplication::focusWidget();
        walked << (focus != nullptr ? focus->objectName() : QString());
    }
    return walked;
}

QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

// The pixels where two pictures of one window differ.
QRect Difference(const QImage& a, const QImage& b) {
    QRect differs;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // Unites the pixel with those found so far, so the result is the bounding
                // rectangle: pixels (2, 3) and (5, 7) give x 2 to 5 and y 3 to 7. Both pictures
                // must have the same size; equal ones give an empty rectangle.
                differs |= QRect(x, y, 1, 1);
            }
        }
    }
    return differs;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The switch is not tied to a window, so a test that used keys would otherwise leave the
        // mark showing for the next one.
        ShowKeyboardCues(false);
        windows_ = std::make_unique<StillWindows>(folder_.Path());
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
    }

    void cleanup() { windows_.reset(); }

    // Top to bottom, left to right; the window opens with the focus on the first.
    void TabWalksTheButtonsInTheirPlaces() {
        const QStringList order{"BEat",  "BMed",   "BNastr",          "BFri",
                                "Bpotr", "BAbout", "dxfColorButton2", "dxfColorButton4",
                                "BExit", "Image8"};
        QCOMPARE(FocusName(), order.front());
        // Ten steps over ten buttons make one full round: the first Tab lands on BMed and the
        // tenth is back on BEat.
        QCOMPARE(FocusWalk(Form(), Qt::NoModifier, 10), order.mid(1) + order.mid(0, 1));
        QStringList backwards(order.rbegin(), order.rend());
        // Starts from BEat again, so the first step back wraps round to Image8 and the tenth ends
        // on BEat, which is the order reversed.
        QCOMPARE(FocusWalk(Form(), Qt::ShiftModifier, 10), backwards);
    }

    void SpaceAndEnterPressAndTheBusyLockHoldsForThem_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("pending");
        QTest::newRow("Space") << int(Qt::Key_Space) << false << 10;
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << 10;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << 10;
        QTest::newRow("Space, busy") << int(Qt::Key_Space) << true << 0;
        QTest::newRow("Enter, busy") << int(Qt::Key_Return) << true << 0;
        // A key that is no press key must leave the action at 0, also on an enabled button.
        QTest::newRow("another key") << int(Qt::Key_A) << false << 0;
    }

    void SpaceAndEnterPressAndTheBusyLockHoldsForThem() {
        QFETCH(int, key);
        QFETCH(bool, busy);
        QFETCH(int, pending);
        if (busy) {
            // Locks before the button is given the focus and the key, so neither Space nor Enter
            // may get through to it.
            Form().OtklBut();
        }
        auto& talk = Find<TdxfColorButton>(Form(), "BFri");
        talk.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&talk, Qt::Key(key));
        QCOMPARE(Form().State().PendingAction, pending);
    }

    // Space clicks on its release, and only on the button it went down on.
    void SpaceClicksOnRelease() {
        auto& talk = Find<TdxfColorButton>(Form(), "BFri");
        talk.setFocus(Qt::TabFocusReason);
        QTest::keyPress(&talk, Qt::Key_Space);
        QCOMPARE(Form().State().PendingAction, 0);
        QTest::keyRelease(&talk, Qt::Key_Space);
        QCOMPARE(Form().State().PendingAction, 10);
        Form().State().PendingAction = 0;
        // The key goes down on one button, Tab moves the focus on, and the release reaches the
        // next button. Neither may click: the first never got the release, the second never got
        // the press.
        QTest::keyPress(&talk, Qt::Key_Space);
        QTest::keyClick(&Form(), Qt::Key_Tab);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(Form().State().PendingAction, 0);
    }

    // Feeding porridge with the keyboard alone: the menu opens on its first
    // button, Tab reaches "Каша", Space chooses it and the focus comes back.
    void TheMenuTakesTheFocusAndGivesItBack() {
        QString first;
        QString name;
        WhenModalOpens([&](QWidget* modal) {
            first = FocusName();
            name = modal->accessibleName();
            // Two Tabs from the first button, "Курица", pass "Сок" and reach "Каша". Space then
            // chooses it, which ends the modal window, so the handler does not have to close it.
            QTest::keyClick(modal, Qt::Key_Tab);
            QTest::keyClick(modal, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        });
        QTest::keyClick(&Find<TdxfColorButton>(Form(), "BEat"), Qt::Key_Return);
        QCOMPARE(first, QStringLiteral("BMChik"));
        QCOMPARE(name, QStringLiteral("Меню «Накормить»"));
        // 3 is the action of the porridge button; another value would mean that Tab stopped
        // elsewhere.
        QCOMPARE(Form().State().PendingAction, 3);
        QCOMPARE(Form().focusWidget()->objectName(), QStringLiteral("BEat"));
    }

    void EscapeClosesTheMenuAndAbout_data() {
        QTest::addColumn<QString>("opener");
        QTest::newRow("menu") << "Bpotr";
        QTest::newRow("About") << "BAbout";
    }

    void EscapeClosesTheMenuAndAbout() {
        QFETCH(QString, opener);
        auto& button = Find<TdxfColorButton>(Form(), opener.toLatin1());
        button.setFocus(Qt::TabFocusReason);
        bool closed = false;
        WhenModalOpens([&](QWidget* modal) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // Read inside the handler, right after the key, so it is Escape that closed the window
            // and not something later.
            closed = !modal->isVisible();
        });
        QTest::keyClick(&button, Qt::Key_Space);
        QVERIFY(closed);
        // Escape must leave without choosing: no action is pending, and the focus is back on the
        // button that opened the window.
        QCOMPARE(Form().State().PendingAction, 0);
        QCOMPARE(Form().focusWidget(), &button);
    }

    void AboutsButtonClosesItFromTheKeyboard() {
        bool closed = false;
        WhenModalOpens([&](QWidget* modal) {
            QCOMPARE(FocusName(), QStringLiteral("dxfColorButton1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            closed = !modal->isVisible();
        });
        QTest::keyClick(&Find<TdxfColorButton>(Form(), "BAbout"), Qt::Key_Return);
        QVERIFY(closed);
    }

    // A mouse user's clicks move the focus, yet the window's pixels stay as
    // they were; the first key shows the mark, on the focused oval only.
    void TheFocusMarkShowsOnlyOnceTheKeyboardIsUsed() {
        const QImage before = Form().grab().toImage();
        ClickAt(Form(), Find<QWidget>(Form(), "BFri").geometry().center());
        QCOMPARE(FocusName(), QStringLiteral("BFri"));
        QCOMPARE(Form().State().PendingAction, 10);
        // An empty rectangle means that not one pixel changed, although the focus has moved from
        // BEat to BFri.
        QCOMPARE(Difference(Form().grab().toImage(), before), QRect());

        // BFri has the focus from the click, so Tab goes on to Bpotr, the next in order.
        QTest::keyClick(&Form(), Qt::Key_Tab);
        const QRect next = Find<QWidget>(Form(), "Bpotr").geometry();
        const QRect marked = Difference(Form().grab().toImage(), before);
        QVERIFY(!marked.isEmpty());
        // The bounding rectangle of the changes lies within the new button, so nothing else in the
        // window was redrawn differently.
        QVERIFY(next.contains(marked));
    }

    void TheTriangleTakesTheKeyboardToo() {
        auto& triangle = Find<QWidget>(Form(), "Image8");
        triangle.setFocus(Qt::TabFocusReason);
        const QImage marked = triangle.grab().toImage();
        // The focus stays on the triangle while the cues are switched off, so a difference between
        // the two pictures can only come from the mark.
        ShowKeyboardCues(false);
        QVERIFY(triangle.grab().toImage() != marked);
        QTest::keyClick(&triangle, Qt::Key_Return);
        // Either outcome counts: the window may be hidden or minimised, and it may take the event
        // loop a moment to get there.
        QTRY_VERIFY(!Form().isVisible() || Form().isMinimized());
    }

private:
    TForm1& Form() const { return *windows_->main; }

    // Comes before windows_ because members are destroyed in reverse order, and the windows use
    // this folder's path.
    ProgramFolderForTest folder_;
    std::unique_ptr<StillWindows> windows_;
};

PUKH_WINDOWS_TEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
