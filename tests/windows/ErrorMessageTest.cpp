/*
 * Checks how errors reach the user: the text of the message, the box after a failed save, and the
 * box for an exception that leaves an event handler. Message boxes are modal, so a handler given
 * to WhenModalOpens beforehand reads and closes them while the failing call is still running.
 */
#include <QMessageBox>
#include <QTemporaryFile>
#include <stdexcept>

#include "tests/windows/WindowTesting.h"
#include "ui/ErrorMessage.h"

namespace {

// An object whose every event handler fails.
class FailingObject : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("Сбой"); }
};

// Runs `act` and returns "title|text" of the message box it opens. The result is empty when no
// window opens or when the modal window is not a QMessageBox.
QString ShownMessage(const std::function<void()>& act) {
    QString text;
    WhenModalOpens([&text](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->windowTitle() + u'|' + box->text();
        }
        // Closed whatever its type, since `act` cannot return while a modal window is open.
        modal->close();
    });
    act();
    return text;
}

}  // namespace

class ErrorMessageTest : public QObject {
    Q_OBJECT

private slots:
    void DotIsAppendedAfterCharactersThatSortAfterIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char* name, const QString& text, const QString& shown) {
            QTest::newRow(name) << text << shown;
        };
        // The last character is compared with the dot, code 46. Slash (47), digits, Latin and
        // Cyrillic letters sort after it and get a dot; space (32), exclamation mark (33), comma
        // (44), hyphen (45) and the dot itself do not. Empty text stays empty.
        row("letter", "Unable to write to /p/file.ini", "Unable to write to /p/file.ini.");
        row("Cyrillic", "Ошибка", "Ошибка.");
        row("digit", "code 0", "code 0.");
        row("slash", "/p/", "/p/.");
        row("dot", "Done.", "Done.");
        row("exclamation", "Stop!", "Stop!");
        row("comma", "a,", "a,");
        row("hyphen", "a-", "a-");
        row("space", "a ", "a ");
        row("empty", "", "");
    }

    void DotIsAppendedAfterCharactersThatSortAfterIt() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ErrorMessageText(text), shown);
    }

    // A failed save ends its click with an error box, and the program goes on.
    void FailedSaveShowsTheErrorAndTheProgramGoesOn() {
        // A folder inside a regular file can never come to exist, whatever else runs.
        QTemporaryFile notAFolder;
        // The file gets its name on disk only when it is opened, and the path below is built from
        // that name.
        QVERIFY(notAFolder.open());
        const QString folder = notAFolder.fileName() + u'/';
        TForm1 form(folder, TestDesktop());
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const PetState before = form.State();
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModalOpens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box != nullptr) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
            }
            modal->close();
        });
        ClickAt(form, Find<QWidget>(form, "dxfColorButton2").geometry().center());
        QCOMPARE(title, QStringLiteral("Пухлёныш"));
        // The error text ends in the letter "i", so it gets its dot by the rule tested above.
        QCOMPARE(text,
                 QStringLiteral("Unable to write to ") + folder + QStringLiteral("file.ini."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(form.State().Life, before.Life);

        // A later click still works: the talk button sets its action, 10, as usual.
        ClickAt(form, Find<QWidget>(form, "BFri").geometry().center());
        QCOMPARE(form.State().PendingAction, 10);
    }

    void AnErrorEscapingAnyHandlerIsShownByTheApplication() {
        FailingObject object;
        // The event is sent and not posted, so the handler throws within this call and the box has
        // been shown and closed before ShownMessage returns.
        const QString shown = ShownMessage([&object] {
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&object, &event);
        });
        QCOMPARE(shown, QStringLiteral("Пухлёныш|Сбой."));
    }
};

PUKH_WINDOWS_TEST_MAIN(ErrorMessageTest)

#include "ErrorMessageTest.moc"
