#include <QFontInfo>
#include <QLabel>
#include <cmath>

#include "tests/windows/WindowTesting.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/WindowFont.h"

// Every caption fits its control in the font the environment names
// (PUKH_FONT_FAMILY), as on a desktop that has only that one of the window
// font's substitutes.

namespace {

// Clear space between a caption's ink and its oval, left and right.
constexpr double kButtonMargin = 2;

QString Family() {
    return qEnvironmentVariable("PUKH_FONT_FAMILY");
}

QString Describe(const QWidget& control, const QString& text, const QFont& font) {
    return QStringLiteral("%1 \"%2\" in %3 %4 px, %5 x %6")
        .arg(control.objectName(), text, QFontInfo(font).family())
        .arg(font.pixelSize())
        .arg(control.width())
        .arg(control.height());
}

// A label shows its whole text within its box and within its window.
void CheckLabels(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        const QString what = Describe(*label, label->text(), label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(what));
        QVERIFY2(metrics.height() <= label->height(), qPrintable(what));
        QVERIFY2(label->geometry().right() < window.width(), qPrintable(what));
    }
}

// A button's caption, centred, keeps clear of its oval: the corners of the
// caption's ink, widened by the margin, lie inside the ellipse.
void CheckButtons(const QWidget& window) {
    for (const TdxfColorButton* button : window.findChildren<TdxfColorButton*>()) {
        const QFontMetrics metrics(button->CaptionFont());
        const QRect ink = metrics.tightBoundingRect(button->Caption());
        const double halfWidth = ink.width() / 2.0 + kButtonMargin;
        const double halfHeight = ink.height() / 2.0;
        const double a = button->width() / 2.0;
        const double b = button->height() / 2.0;
        const double reach = std::pow(halfWidth / a, 2) + std::pow(halfHeight / b, 2);
        QVERIFY2(reach <= 1.0,
                 qPrintable(Describe(*button, button->Caption(), button->font()) +
                            QStringLiteral(", ink %1 x %2").arg(ink.width()).arg(ink.height())));
    }
}

}  // namespace

class FontFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!Family().isEmpty(), "PUKH_FONT_FAMILY names the font to try");
        QFont::removeSubstitutions(WindowFont().family());
        QFont::insertSubstitution(WindowFont().family(), Family());
        QCOMPARE(QFontInfo(WindowFont()).family(), Family());
        QCOMPARE(QFontInfo(WindowFont(true)).family(), Family());
    }

    void MainWindowCaptionsFit() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        CheckLabels(form);
        CheckButtons(form);
    }

    void MenuCaptionsFit() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        TForm2 menu(form.State(), &form);
        CheckButtons(menu);
    }

    void AboutWindowCaptionsFit() {
        TForm3 about;
        CheckLabels(about);
        CheckButtons(about);
    }
};

PUKH_WINDOWS_TEST_MAIN(FontFitTest)

#include "FontFitTest.moc"
