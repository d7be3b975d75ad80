#pragma once

#include <QIcon>
#include <array>

#include "ui/art/PetFace.h"

// The icon sides the desktop entry installs and the windows offer.
inline constexpr std::array<int, 8> kIconSides{16, 22, 24, 32, 48, 64, 128, 256};

// The pet's face as an icon that draws itself at whatever size is asked,
// so no picture is ever scaled.
QIcon PetIcon(Face face);
