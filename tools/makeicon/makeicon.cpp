// Writes the pet's face as PNG icons, one file per size, for the desktop
// entry and the icon theme. A build tool: it draws off screen, so the build
// needs no display.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "ui/art/PetFace.h"

namespace {

constexpr int kLargestSide = 1024;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s SIDE ICON.png [SIDE ICON.png]...\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; i += 2) {
        const int side = std::atoi(argv[i]);
        if (side < 1 || side > kLargestSide) {
            std::fprintf(stderr, "%s: no icon of side %s\n", argv[0], argv[i]);
            return 2;
        }
        const QImage icon = DrawPetFace(side);
        if (icon.isNull() || !icon.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
