#include "ui/WindowFont.h"

#include <QStringList>

namespace {
const QString kWindowFontFamily = QStringLiteral("MS Sans Serif");
}

void InstallFontSubstitutions() {
    QFont::insertSubstitutions(kWindowFontFamily,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont WindowFont(bool bold) {
    QFont font(kWindowFontFamily);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}
