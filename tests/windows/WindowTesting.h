#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

#include "ui/Application.h"
#include "ui/Notifier.h"
#include "ui/TrayHost.h"
#include "ui/Unit1.h"

// Runs a Qt Test class under the program's own application object, so error
// messages, fonts and the title are those of the program.
#define PUKH_WINDOWS_TEST_MAIN(TestClass)       \
    int main(int argc, char** argv) {           \
        TApplication application(argc, argv);   \
        TestClass test;                         \
        return QTest::qExec(&test, argc, argv); \
    }

// A notification area the test switches on and off, counting what it is asked.
class FakeTrayHost : public TrayHost {
    Q_OBJECT
public:
    explicit FakeTrayHost(bool present) : present_(present) {}

    bool Present() const override { return present_; }
    void Show(const TrayLook& look) override {
        ++shows;
        holds = true;
        this->look = look;
    }
    void Update(const TrayLook& look) override {
        iconChanges += look.icon.cacheKey() != this->look.icon.cacheKey();
        this->look = look;
    }
    void Withdraw() override { holds = false; }

    // A host that comes, goes, or (when one is there) is replaced by a new one.
    void SetPresent(bool present) {
        const bool had = std::exchange(present_, present);
        holds = holds && present;
        if (present) {
            emit Appeared();
        } else if (had) {
            emit Vanished();
        }
    }
    void Press() { emit Activated(); }

    int shows = 0;
    int iconChanges = 0;
    bool holds = false;
    TrayLook look;

private:
    bool present_;
};

// A notifier that records the messages it is given.
class FakeNotifier : public TNotifier {
    Q_OBJECT
public:
    void Notify(const QString& text) override { messages.append(text); }
    void Click() { emit Clicked(); }

    QStringList messages;
};

// Whether the desktop has a notification area when a window starts, as the tests say.
inline bool trayPresentForTest = false;

inline DesktopServices TestDesktop() {
    return {[] {
                std::vector<std::unique_ptr<TrayHost>> hosts;
                hosts.push_back(std::make_unique<FakeTrayHost>(trayPresentForTest));
                return hosts;
            },
            [](const TTrayIcon&) -> std::unique_ptr<TNotifier> {
                return std::make_unique<FakeNotifier>();
            }};
}

inline FakeTrayHost& FakeTrayOf(const QObject& form) {
    return *form.findChild<FakeTrayHost*>();
}

inline FakeNotifier& FakeNotifierOf(const QObject& form) {
    return *form.findChild<FakeNotifier*>();
}

// A program folder of its own, optionally with a file.ini.
class ProgramFolderForTest {
public:
    explicit ProgramFolderForTest(const QByteArray& ini = {}) {
        if (!ini.isEmpty()) {
            QFile file(dir_.filePath(QStringLiteral("file.ini")));
            file.open(QIODevice::WriteOnly);
            file.write(ini);
        }
    }
    QString Path() const { return dir_.path() + u'/'; }

private:
    QTemporaryDir dir_;
};

// Acts on the next modal window once it is open, from inside its event loop.
inline void WhenModalOpens(std::function<void(QWidget*)> action) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start();
}

// A left click at a point of a window, delivered as the window system does.
inline void ClickAt(QWidget& window, const QPoint& point) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
}

template <typename Control>
Control& Find(const QObject& owner, const char* name) {
    auto* control = owner.findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr) {
        qFatal("no control %s", name);
    }
    return *control;
}
