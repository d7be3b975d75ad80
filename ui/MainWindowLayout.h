#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <array>
#include <string_view>

#include "sim/Actions.h"
#include "ui/art/Pictures.h"

// Where the main window opens, its size and outline, and its controls in
// creation order where the user sees them. The window builds itself from
// this table; the tests and the acceptance harness read their places here.
namespace MainWindowLayout {

inline constexpr QSize kClientSize(297, 332);
inline constexpr QPoint kStartPosition(368, 135);

// The cut-corner outline. It reaches beyond the window, whose own edges cut it.
inline constexpr std::array<QPoint, 8> kOutline{{
    {0, 20},
    {100, 0},
    {200, 0},
    {300, 20},
    {300, 320},
    {200, 340},
    {100, 340},
    {0, 320},
}};

// Once the window is shown, the separator line is cut down to this height.
inline constexpr int kSeparatorHeight = 2;

enum class Kind {
    Image,          // a picture; text is its tooltip
    Title,          // the white bold title; dragging it moves the window
    Label,          // a bold label that keeps presses; text is its text
    Gauge,          // a stat gauge; text is its tooltip
    Stage,          // the movie player
    CommandButton,  // a blue button with a yellow caption
    Separator,      // the thin black line
    CareButton,     // a white button; its caption comes from the action table
};

struct Control {
    Kind kind;
    const char* name;
    QRect box;
    const char* text = nullptr;  // UTF-8
    Picture picture = Picture::Mood;
    QRgb color = 0xffffffff;  // a label's text colour
};

inline constexpr QRgb kRed = 0xffff0000;

inline constexpr Control kControls[] = {
    {Kind::Image, "Image1", {136, 32, 20, 20}, nullptr, Picture::Mood},
    {Kind::Image, "Image2", {136, 56, 20, 20}, nullptr, Picture::Health},
    {Kind::Image, "Image3", {128, 80, 33, 20}, nullptr, Picture::Food},
    {Kind::Image, "Image4", {120, 104, 41, 20}, nullptr, Picture::Company},
    {Kind::Image, "Image5", {120, 128, 41, 20}, nullptr, Picture::Sleep},
    {Kind::Image, "Image6", {128, 152, 25, 20}, nullptr, Picture::Hygiene},
    {Kind::Image, "Image7", {128, 176, 25, 20}, nullptr, Picture::Need},
    {Kind::Image, "Image8", {138, 312, 17, 25}, "Свернуть окно", Picture::Hide},
    {Kind::Title, "Label1", {104, 8, 91, 13}, "Пухлёныш v1.1"},
    {Kind::Label, "Label2", {24, 304, 54, 13}, "Возраст:"},
    {.kind = Kind::Label,
     .name = "Label3",
     .box = {80, 312, 39, 13},
     .text = "Label3",
     .color = kRed},
    {Kind::Gauge, "ProcSmile", {160, 40, 124, 9}, "Настроение"},
    {Kind::Gauge, "ProcMedic", {160, 64, 124, 9}, "Здоровье"},
    {Kind::Gauge, "ProgEat", {160, 88, 124, 9}, "Голод"},
    {Kind::Gauge, "ProgFrien", {160, 112, 124, 9}, "Общение"},
    {Kind::Gauge, "ProgNight", {160, 136, 124, 9}, "Сон"},
    {Kind::Gauge, "ProgGig", {160, 160, 124, 9}, "Гигиена"},
    {Kind::Gauge, "Progpotr", {160, 184, 124, 9}, "Потребность"},
    {Kind::Stage, "ShockwaveFlash1", {96, 212, 100, 100}},
    {Kind::CommandButton, "BExit", {208, 264, 57, 40}, "Выход"},
    {Kind::CommandButton, "dxfColorButton2", {208, 216, 57, 40}, "Записать"},
    {Kind::CommandButton, "BAbout", {16, 216, 65, 40}, "Автор"},
    {Kind::CommandButton, "dxfColorButton4", {16, 264, 65, 40}, "Новая"},
    {Kind::Separator, "Edit1", {8, 200, 281, 19}},
    {Kind::CareButton, "BEat", {16, 32, 90, 25}},
    {Kind::CareButton, "BMed", {16, 64, 90, 25}},
    {Kind::CareButton, "BNastr", {16, 96, 90, 25}},
    {Kind::CareButton, "BFri", {16, 128, 90, 25}},
    {Kind::CareButton, "Bpotr", {16, 160, 90, 25}},
};

// The place of the control with the given name; an empty box when there is none.
constexpr QRect BoxOf(std::string_view name) {
    for (const Control& control : kControls) {
        if (control.name == name) {
            return control.box;
        }
    }
    return {};
}

// A button's caption: a care button takes its action group's, or for talk
// its action's, from the action table.
constexpr std::string_view ButtonCaption(const Control& control) {
    if (control.kind != Kind::CareButton) {
        return control.text != nullptr ? std::string_view(control.text) : std::string_view();
    }
    if (const ActionGroup* group = FindActionGroup(control.name)) {
        return group->caption;
    }
    if (const Action* action = FindActionByButton(control.name)) {
        return action->caption;
    }
    return {};
}

}  // namespace MainWindowLayout
