/*
 * Builds the About window from a table of text lines, each becoming a label with the entry's name,
 * place and colour, and adds one button that closes it. ShowSaveFile later finds the file line by
 * its object name, so the table must keep an entry called Label7. The first showing puts the
 * window at its place, and placed_ stops later ones from moving it.
 */
#include "ui/Unit3.h"

#include <QDir>
#include <QLabel>

#include "ui/WindowFont.h"
#include "ui/controls/FittedFont.h"
#include "ui/controls/TdxfColorButton.h"

namespace {

// Table lines start at least 16 pixels apart, so a label this high leaves 3 pixels or more before
// the next.
constexpr int kLabelHeight = 13;
const QColor kNavy(0, 0, 128);
// The file line ends a little before the button beside it.
constexpr int kFileLineWidth = 310;

struct Line {
    const char* name;
    QPoint place;
    int width;  // 0: as wide as its text
    const char* text;
    QColor color;
};

const Line kLines[] = {
    {"Label1",
     {8, 8},
     451,
     "Пухлёныш - это виртуальный любимец. Имеет целую систему показателей",
     Qt::black},
    {"Label2",
     {8, 24},
     446,
     "жизнедеятельности. Все показатели взаимозависимы. Уход за зверем - ",
     Qt::black},
    {"Label3", {8, 40}, 123, "не простое занятие.", Qt::black},
    {"Label4", {184, 64}, 0, "Пухлёныш v1.1", Qt::black},
    {"Label5", {5, 88}, 0, "Год:", Qt::black},
    {"Label6", {45, 88}, 0, "75 минут работы программы", kNavy},
    {"Label7", {45, 104}, 0, "file.ini", kNavy},
    {"Label8", {5, 104}, 0, "Файл:", Qt::black},
    {"Label9",
     {5, 128},
     0,
     "Кормите, лечите, играйте и разговаривайте с ним кнопками главного окна.",
     Qt::black},
    {"Label10",
     {5, 144},
     0,
     "Пока зверь занят делом, работают только «Выход» и «Автор».",
     Qt::black},
    {"Label11",
     {5, 160},
     0,
     "Без ухода показатели падают, и зверь теряет жизненные силы.",
     Qt::black},
    {"Label12", {5, 176}, 0, "Жизнь кончается в двадцать лет, а без ухода - раньше.", Qt::black},
    {"Label13", {5, 192}, 0, "«Записать» сохраняет зверя, «Новая» заводит нового.", Qt::black},
    {"Label14", {5, 208}, 0, "Незаписанное при выходе пропадает.", Qt::black},
};

}  // namespace

TForm3::TForm3(QWidget* parent) : TDialogWindow(QStringLiteral("Автор"), kClientSize, parent) {
    move(kPosition);

    for (const Line& line : kLines) {
        const QString text = QString::fromUtf8(line.text);
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(line.name));
        // A line as wide as its text still ends inside the window.
        const int room = line.width > 0 ? line.width : kClientSize.width() - 1 - line.place.x();
        // Label9, at x 5 with width 0, has room for 466 - 1 - 5 = 460 pixels; Label1 brings its
        // own 451. The font is set before the width is measured below, because fontMetrics()
        // follows the label's font.
        label->setFont(FittedFont(WindowFont(true), text, room));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, line.color);
        label->setPalette(palette);
        const int width =
            line.width > 0 ? line.width : label->fontMetrics().horizontalAdvance(label->text());
        label->setGeometry({line.place, QSize(width, kLabelHeight)});
    }

    auto* button = new TdxfColorButton(this);
    button->setObjectName(QStringLiteral("dxfColorButton1"));
    button->setGeometry(kButtonPlace);
    button->SetCaption(QStringLiteral("Выход"));
    button->SetColor(Qt::blue);
    button->SetTextColor(Qt::yellow);
    button->setFont(WindowFont(true));
    connect(button, &TdxfColorButton::Click, this, &TForm3::dxfColorButton1Click);
}

void TForm3::ShowSaveFile(const QString& path) {
    // The closing slash makes only whole folder names match: with a home of /home/ann, a path
    // under /home/anna is shown unshortened.
    const QString home = QDir::homePath() + u'/';
    // Cutting at size - 1 keeps the slash: "/home/ann/" has 10 characters, so mid(9) of
    // "/home/ann/file.ini" is "/file.ini" and the line reads "~/file.ini".
    const QString shown = path.startsWith(home) ? u'~' + path.mid(home.size() - 1) : path;
    auto* label = findChild<QLabel*>(QStringLiteral("Label7"));
    // The line starts at x 45, so at 310 pixels it ends at 355, short of the button's left edge at
    // 360.
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideMiddle, kFileLineWidth));
    label->setToolTip(path);
    // The constructor sized the label to its first text and no layout resizes it, so a longer path
    // would be clipped without this.
    label->resize(label->fontMetrics().horizontalAdvance(label->text()), label->height());
}

void TForm3::dxfColorButton1Click() {
    close();
}

// The window opens at its place the first time; afterwards it stays where
// the user leaves it.
void TForm3::showEvent(QShowEvent* event) {
    if (!placed_) {
        PlaceFrameAt(kPosition);
        placed_ = true;
    }
    TDialogWindow::showEvent(event);
}
