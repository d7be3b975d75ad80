/*
 * Checks the looks of the windows by building them and reading back pixels, fonts and label sizes.
 * CheckGradient compares chosen pixels of a grabbed picture, and CheckLabelsFit measures label
 * texts against their boxes. The measured widths depend on the font in use, so the tests run under
 * the program's own application object.
 */
#include <QFontInfo>
#include <QLabel>

#include "tests/windows/WindowTesting.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/WindowFont.h"

namespace {

struct GradientPixel {
    int x;
    int y;
    int green;
};

// Rows of the shared background where no control covers them: top, the five
// full-green middle rows, bottom.
void CheckGradient(QWidget& window, std::initializer_list<GradientPixel> pixels) {
    // grab() paints the children too, so the points must avoid them. Window coordinates match
    // picture pixels only at a device pixel ratio of 1.
    const QImage image = window.grab().toImage();
    for (const GradientPixel& pixel : pixels) {
        const QColor colour = image.pixelColor(pixel.x, pixel.y);
        // Only green varies: a row ending in 253 expects the colour 0, 253, 200. A failure returns
        // from this helper alone, and the calling test goes on to its next window.
        QVERIFY2(colour == QColor(0, pixel.green, 200),
                 qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                .arg(window.metaObject()->className())
                                .arg(pixel.x)
                                .arg(pixel.y)
                                .arg(colour.name())));
    }
}

// Measures each text as a single line, so a label meant to wrap would count as too wide.
void CheckLabelsFit(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width() &&
                     metrics.height() <= label->height(),
                 qPrintable(label->objectName() + u' ' + label->text()));
    }
}

}  // namespace

class WindowsLookTest : public QObject {
    Q_OBJECT

private slots:
    void AllThreeWindowsPaintTheGradient() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        // Made after the form and so destroyed before it; a parent that went first would try to
        // delete these stack objects.
        TForm2 menu(form.State(), &form);
        TForm3 about(&form);
        // Rows 164 and 168 are the ends of the full-green band, and 169 is the first row past it,
        // already down to 253.
        CheckGradient(form, {{180, 0, 0},
                             {290, 164, 255},
                             {290, 166, 255},
                             {290, 168, 255},
                             {290, 169, 253},
                             {180, 331, 4}});
        CheckGradient(menu, {{112, 0, 0}, {112, 82, 255}, {112, 86, 255}, {112, 167, 6}});
        CheckGradient(about, {{463, 0, 0}, {463, 112, 255}, {463, 116, 255}, {463, 227, 5}});
    }

    void WindowFontStandsInForMsSansSerif() {
        // QFontInfo gives the font really used, while QFont would only repeat the family asked
        // for.
        const QString family = QFontInfo(WindowFont()).family();
        QVERIFY2(family == QStringLiteral("Liberation Sans"), qPrintable(family));
    }

    void NoCaptionIsClipped() {
        ProgramFolderForTest folder;
        TForm1 form(folder.Path(), TestDesktop());
        TForm3 about(&form);
        CheckLabelsFit(form);
        CheckLabelsFit(about);
    }

    void AboutWindowDescribesThePet() {
        TForm3 about;
        QCOMPARE(about.windowTitle(), QStringLiteral("Автор"));
        QCOMPARE(about.size(), TForm3::kClientSize);
        QCOMPARE(about.pos(), TForm3::kPosition);
        QCOMPARE(
            Find<QLabel>(about, "Label1").text(),
            QStringLiteral("Пухлёныш - это виртуальный любимец. Имеет целую систему показателей"));
        QCOMPARE(Find<QLabel>(about, "Label3").geometry(), QRect(8, 40, 123, 13));
        for (int i = 4; i <= 14; ++i) {
            // Find ends the run with qFatal when a name is absent, so a gap between Label4 and
            // Label14 is caught as well.
            const auto& label = Find<QLabel>(about, qPrintable(QStringLiteral("Label%1").arg(i)));
            QVERIFY(!label.text().isEmpty());
            QCOMPARE(label.height(), 13);
        }
        QCOMPARE(Find<QWidget>(about, "dxfColorButton1").geometry(), TForm3::kButtonPlace);
    }
};

PUKH_WINDOWS_TEST_MAIN(WindowsLookTest)

#include "WindowsLookTest.moc"
