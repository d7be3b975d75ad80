#include <QEvent>
#include <QShowEvent>

#include "tests/windows/WindowTesting.h"
#include "ui/DesktopRules.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/WindowSystem.h"

Q_DECLARE_METATYPE(WindowSystem)

namespace {

// A frameless window that follows the rules of the given window system, as
// the main window does, and has no tray.
class RuledWindow : public QWidget {
public:
    explicit RuledWindow(WindowSystem system)
        : QWidget(nullptr, Qt::FramelessWindowHint), rules_(*this, system) {
        resize(100, 80);
    }
    DesktopRules& Rules() { return rules_; }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            rules_.WindowStateChanged();
        }
        QWidget::changeEvent(event);
    }
    void showEvent(QShowEvent* event) override {
        rules_.WindowAboutToShow();
        QWidget::showEvent(event);
    }

private:
    DesktopRules rules_;
};

}  // namespace

class DesktopRulesTest : public QObject {
    Q_OBJECT

private slots:
    void PlatformNamesTellTheWindowSystem_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<WindowSystem>("system");
        QTest::newRow("xcb") << "xcb" << WindowSystem::X11;
        QTest::newRow("wayland") << "wayland" << WindowSystem::Wayland;
        QTest::newRow("wayland-egl") << "wayland-egl" << WindowSystem::Wayland;
        QTest::newRow("offscreen") << "offscreen" << WindowSystem::Other;
        QTest::newRow("a name that only starts alike") << "waylandish" << WindowSystem::Other;
        QTest::newRow("empty") << "" << WindowSystem::Other;
    }

    void PlatformNamesTellTheWindowSystem() {
        QFETCH(QString, platform);
        QFETCH(WindowSystem, system);
        QCOMPARE(WindowSystemOf(platform), system);
    }

    // Without a tray only the taskbar of an X11 desktop brings a minimised
    // window back; elsewhere the triangle and the window system's minimise
    // leave it shown.
    void WithoutATrayMinimisingNeedsAWayBack_data() {
        QTest::addColumn<WindowSystem>("system");
        QTest::addColumn<bool>("minimises");
        QTest::newRow("X11") << WindowSystem::X11 << true;
        QTest::newRow("Wayland") << WindowSystem::Wayland << false;
        QTest::newRow("other") << WindowSystem::Other << true;
    }

    void WithoutATrayMinimisingNeedsAWayBack() {
        QFETCH(WindowSystem, system);
        QFETCH(bool, minimises);
        RuledWindow window(system);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Rules().CanMinimise(), minimises);

        window.Rules().Minimise();
        QCOMPARE(window.isMinimized(), minimises);
        QVERIFY(window.isVisible());

        window.showNormal();
        window.setWindowState(Qt::WindowMinimized);
        QCOMPARE(window.isMinimized(), minimises);
        QVERIFY(window.isVisible());
    }

    // On Wayland the mask only takes the input; the corners must be
    // see-through in the picture. X11 cuts the window as it is shown, in
    // device pixels where the server can, else (as here, with no server)
    // with the same mask.
    void TheOutlineCutsInputEverywhereAndThePictureOnWayland_data() {
        QTest::addColumn<WindowSystem>("system");
        QTest::addColumn<bool>("translucent");
        QTest::newRow("X11") << WindowSystem::X11 << false;
        QTest::newRow("Wayland") << WindowSystem::Wayland << true;
    }

    void TheOutlineCutsInputEverywhereAndThePictureOnWayland() {
        QFETCH(WindowSystem, system);
        QFETCH(bool, translucent);
        RuledWindow window(system);
        const QPolygon outline({{0, 10}, {10, 0}, {100, 0}, {100, 80}, {0, 80}});
        window.Rules().SetOutline(outline);
        window.show();
        QCOMPARE(window.mask(), QRegion(outline, Qt::WindingFill));
        QCOMPARE(window.testAttribute(Qt::WA_TranslucentBackground), translucent);
        QCOMPARE(window.Rules().PaintsOutlineOnly(), translucent);
    }

    // The menu and the About window stay with the main window, also after
    // the main window's flags have changed.
    void TheDialogsAreTransientForTheMainWindow() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        form.SetActionClock(false);
        form.SetLifeClock(false);
        TForm2 menu(form.State(), &form);
        TForm3 about(&form);
        form.SetDialogs(&menu, &about);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (int opening = 0; opening < 2; ++opening) {
            for (const char* button : {"BEat", "BAbout"}) {
                QWindow* parent = nullptr;
                WhenModalOpens([&parent](QWidget* modal) {
                    parent = modal->windowHandle()->transientParent();
                    modal->close();
                });
                ClickAt(form, Find<QWidget>(form, button).geometry().center());
                QVERIFY2(parent != nullptr, button);
                QCOMPARE(parent, form.windowHandle());
            }
            form.setWindowFlags(form.windowFlags() ^ Qt::WindowStaysOnTopHint);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        }
    }
};

PUKH_WINDOWS_TEST_MAIN(DesktopRulesTest)

#include "DesktopRulesTest.moc"
