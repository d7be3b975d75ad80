#pragma once

#include <QFont>

// The windows ask for "MS Sans Serif", which Linux lacks; these substitutes
// have close metrics, so no caption is clipped at 96 dpi.
void InstallFontSubstitutions();

// "MS Sans Serif" at a character height of 11 pixels (8 point at 96 dpi),
// laid out without shaping where the script allows.
QFont WindowFont(bool bold = false);
