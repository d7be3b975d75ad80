// Writes the pet's application icon as a PNG file, for the desktop entry.
// A build tool: it draws off screen, so the build needs no display.
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "ui/art/Pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ICON.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QPixmap icon = ApplicationIcon().pixmap(32, 32);
    if (icon.isNull() || !icon.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
