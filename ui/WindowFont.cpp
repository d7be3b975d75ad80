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
    // Russian and Latin captions need no shaping. Without it Qt never loads
    // the fonts' layout tables through HarfBuzz: a faster start and about
    // 0.8 MB less memory, for a letter pair here and there a pixel apart from
    // where the font's kerning puts it. Scripts that need shaping (a folder
    // name in Arabic, say) still get it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}
