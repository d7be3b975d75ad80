#pragma once

#include <QIcon>
#include <array>

#include "ui/art/PetFace.h"

// The icon sides the desktop entry installs.
inline constexpr std::array<int, 8> kIconSides{16, 22, 24, 32, 48, 64, 128, 256};

// The sides the icon offers the windows and the tray: what panels and title
// bars show, drawn quickly and sent to the window system in a small property.
// Larger pictures come from the installed icons.
inline constexpr std::array<int, 6> kOfferedSides{16, 22, 24, 32, 48, 64};

// The pet's face as an icon that draws itself at whatever size is asked,
// so no picture is ever scaled.
QIcon PetIcon(Face face);
