// Writes the windows' sizes, places and captions as JSON, for the acceptance
// harness, which looks at the real windows through the screen.
//
//     pukh_window_geometry OUT.json

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "sim/Actions.h"
#include "ui/MainWindowLayout.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QJsonArray Pair(int a, int b) {
    return {a, b};
}

// Gives width and height rather than the far corner, since QRect's right() is x + width - 1: a box
// at x 10 with width 30 has right() 39.
QJsonArray Box(const QRect& box) {
    return {box.x(), box.y(), box.width(), box.height()};
}

// These strings are written to the JSON, so changing one changes what its reader must match.
const char* KindName(MainWindowLayout::Kind kind) {
    using Kind = MainWindowLayout::Kind;
    // Without a default case, a compiler can warn when a new Kind has no name here.
    switch (kind) {
        case Kind::Image:
            return "image";
        case Kind::Title:
            return "title";
        case Kind::Label:
            return "label";
        case Kind::Gauge:
            return "gauge";
        case Kind::Stage:
            return "stage";
        case Kind::CommandButton:
            return "command button";
        case Kind::Separator:
            return "separator";
        case Kind::CareButton:
            return "care button";
    }
    // Reached when the value matches no case above.
    return "";
}

QJsonObject MainWindow() {
    QJsonArray outline;
    for (const QPoint& point : MainWindowLayout::kOutline) {
        outline.append(Pair(point.x(), point.y()));
    }
    QJsonArray controls;
    for (const MainWindowLayout::Control& control : MainWindowLayout::kControls) {
        QJsonObject entry{{"name", QString::fromLatin1(control.name)},
                          {"kind", KindName(control.kind)},
                          {"box", Box(control.box)}};
        // The caption key is present for the two button kinds alone; other controls have no such
        // key rather than an empty one.
        if (control.kind == MainWindowLayout::Kind::CommandButton ||
            control.kind == MainWindowLayout::Kind::CareButton) {
            entry.insert("caption", Text(MainWindowLayout::ButtonCaption(control)));
        }
        controls.append(entry);
    }
    const QPoint position = MainWindowLayout::kStartPosition;
    const QSize size = MainWindowLayout::kClientSize;
    return {{"position", Pair(position.x(), position.y())},
            {"size", Pair(size.width(), size.height())},
            {"outline", outline},
            {"controls", controls}};
}

QJsonObject MenuWindow() {
    QJsonArray groups;
    // The largest number of rows any group needs, gathered across the groups, because the slots
    // are listed once for all of them.
    int rows = 0;
    for (const ActionGroup& group : kActionGroups) {
        QJsonArray captions;
        for (const Action& action : kActions) {
            // Captions keep the order of kActions within their group. A group without actions is
            // still written, with an empty list.
            if (action.group == group.number) {
                captions.append(Text(action.caption));
                // MenuRow counts from 0, so the + 1 turns an index into a count: a highest row of
                // 4 gives 5 rows, and slots 0 to 4 are written below.
                rows = std::max(rows, MenuRow(action) + 1);
            }
        }
        groups.append(QJsonObject{{"button", Text(group.caption)}, {"actions", captions}});
    }
    QJsonArray places;
    for (int row = 0; row < rows; ++row) {
        places.append(Box(TForm2::ButtonPlace(row)));
    }
    const QSize size = TForm2::kClientSize;
    return {{"size", Pair(size.width(), size.height())},
            {"offset", TForm2::kOffsetFromMainWindow},
            {"slots", places},
            {"groups", groups}};
}

QJsonObject AboutWindow() {
    const QSize size = TForm3::kClientSize;
    const QPoint position = TForm3::kPosition;
    return {{"size", Pair(size.width(), size.height())},
            {"position", Pair(position.x(), position.y())},
            {"button", Box(TForm3::kButtonPlace)}};
}

}  // namespace

// Exits with 0 on success, 1 when the output cannot be written and 2 for a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: pukh_window_geometry OUT.json\n", stderr);
        return 2;
    }
    const QJsonObject geometry{
        {"main", MainWindow()}, {"menu", MenuWindow()}, {"about", AboutWindow()}};
    QFile out(QString::fromLocal8Bit(argv[1]));
    // The order matters: each step runs only if the one before it succeeded. QFile buffers its
    // writes, so the flush brings a late failure to light while the exit code can still report it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(QJsonDocument(geometry).toJson()) < 0 || !out.flush()) {
        std::fprintf(stderr, "pukh_window_geometry: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
