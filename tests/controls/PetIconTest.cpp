/*
 * Draws the pet's icons and judges them by their pixels: transparent corner, opaque body, faces
 * that differ, a grey ended life and the sizes offered. Drawn turns a face and a side into an
 * image in one fixed pixel format, and DifferingPixels compares two such images. The thread test
 * uses the same drawing path but looks at the process instead of the picture.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <vector>

#include "ui/art/PetIcon.h"

namespace {

const std::vector<Face> kFaces{Face::Content, Face::NeedsCare, Face::Neglected, Face::Asleep,
                               Face::Ended};

QImage Drawn(Face face, int side) {
    return PetIcon(face).pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Adds up the four channel differences of a pixel and counts it when the sum passes 96, so faint
// edge shading does not count: 32 in each of three channels gives 96 and is left out, 33 gives 99
// and counts. Both images must have the same size, because b is read at a's coordinates.
int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            differing += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) +
                             qAbs(qBlue(p) - qBlue(q)) + qAbs(qAlpha(p) - qAlpha(q)) >
                         96;
        }
    }
    return differing;
}

TEST(PetIcon, EveryFaceIsDrawnAtEveryInstalledSide) {
    for (const Face face : kFaces) {
        for (const int side : kIconSides) {
            const QImage image = Drawn(face, side);
            // QIcon may return a smaller pixmap than asked for, so the size is settled before
            // pixels are read by position.
            ASSERT_EQ(image.size(), QSize(side, side));
            EXPECT_EQ(qAlpha(image.pixel(0, side - 1)), 0) << side;
            EXPECT_EQ(qAlpha(image.pixel(side / 2, side * 3 / 5)), 255) << side;
        }
    }
}

// Each face must read differently even in the smallest tray.
TEST(PetIcon, FacesAreDistinctAtTheSmallestAndLargestSides) {
    for (const int side : {16, 256}) {
        for (std::size_t i = 0; i < kFaces.size(); ++i) {
            for (std::size_t j = i + 1; j < kFaces.size(); ++j) {
                // More than a fortieth of the pixels must differ: over 6 of 256 at side 16, over
                // 1638 of 65536 at side 256.
                EXPECT_GT(DifferingPixels(Drawn(kFaces[i], side), Drawn(kFaces[j], side)),
                          side * side / 40)
                    << "faces " << i << " and " << j << " at " << side;
            }
        }
    }
}

// Linux lists each thread of the process as a folder there, so counting folders counts threads.
int Threads() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// Qt's painter would spread large fills over a pool of threads that lingers
// for half a minute; the faces are drawn so that it never starts.
TEST(PetIcon, DrawingStartsNoThreads) {
    // Compared with a count taken beforehand, not with 1, because the process may already run
    // other threads.
    const int before = Threads();
    for (const Face face : kFaces) {
        for (const int side : kIconSides) {
            Drawn(face, side);
        }
    }
    EXPECT_EQ(Threads(), before);
}

TEST(PetIcon, AnEndedLifeIsGrey) {
    const QImage ended = Drawn(Face::Ended, 64);
    const QColor belly = ended.pixelColor(50, 40);
    EXPECT_LT(belly.hsvSaturation(), 40);
    EXPECT_GT(Drawn(Face::Content, 64).pixelColor(50, 40).hsvSaturation(), 60);
}

TEST(PetIcon, OffersTheWindowsTheSidesPanelsShow) {
    const QList<QSize> sides = PetIcon(Face::Content).availableSizes();
    // Must stop the test on a mismatch, since the loop indexes sides by the length of
    // kOfferedSides.
    ASSERT_EQ(sides.size(), static_cast<qsizetype>(kOfferedSides.size()));
    for (std::size_t i = 0; i < kOfferedSides.size(); ++i) {
        EXPECT_EQ(sides[static_cast<qsizetype>(i)], QSize(kOfferedSides[i], kOfferedSides[i]));
        EXPECT_LE(kOfferedSides[i], 64);
    }
}

}  // namespace
