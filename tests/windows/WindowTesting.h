#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "ui/Application.h"
#include "ui/Unit1.h"

// Runs a Qt Test class under the program's own application object, so error
// messages, fonts and the title are those of the program.
#define PUKH_WINDOWS_TEST_MAIN(TestClass)       \
    int main(int argc, char** argv) {           \
        TApplication application(argc, argv);   \
        TestClass test;                         \
        return QTest::qExec(&test, argc, argv); \
    }

// Whether the desktop has a notification area, as the tests say.
inline bool trayPresentForTest = false;
inline bool TestTrayProbe() {
    return trayPresentForTest;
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
