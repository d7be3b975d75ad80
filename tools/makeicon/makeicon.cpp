// Writes the pet's face as PNG icons, one file per size, for the desktop
// entry and the icon theme, or as one Windows icon file of several sizes. A
// build tool: it draws off screen, so the build needs no display.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "IcoFile.h"
#include "ui/art/PetFace.h"

namespace {

constexpr int kLargestSide = 1024;

constexpr int kLargestIcoSide = 256;

// makeicon --ico ICON.ico SIDE...
int WriteIco(int argc, char** argv) {
    std::vector<QImage> images;
    for (int i = 3; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        if (side < 1 || side > kLargestIcoSide) {
            std::fprintf(stderr, "%s: no icon of side %s\n", argv[0], argv[i]);
            return 2;
        }
        images.push_back(DrawPetFace(side));
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(IcoFile(images)) < 0 || !file.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ico = argc >= 4 && std::strcmp(argv[1], "--ico") == 0;
    if (!ico && (argc < 3 || argc % 2 == 0)) {
        std::fprintf(stderr,
                     "usage: %s SIDE ICON.png [SIDE ICON.png]...\n"
                     "       %s --ico ICON.ico SIDE...\n",
                     argv[0], argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (ico) {
        return WriteIco(argc, argv);
    }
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
