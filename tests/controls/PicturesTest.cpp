/*
 * Draws each listed picture and checks its size, its transparent lower-left pixel and that no
 * opaque white is left in it. The application icon is checked at side 32 for a transparent corner
 * and an opaque middle.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ui/art/Pictures.h"

namespace {

TEST(Pictures, SizesAndSeeThroughWhite) {
    const struct {
        Picture picture;
        QSize size;
    } cases[] = {{Picture::Mood, {20, 20}},  {Picture::Health, {20, 20}},
                 {Picture::Food, {33, 20}},  {Picture::Company, {41, 25}},
                 {Picture::Sleep, {41, 20}}, {Picture::Hygiene, {28, 20}},
                 {Picture::Need, {25, 20}},  {Picture::Hide, {17, 25}}};
    for (const auto& c : cases) {
        const QImage image =
            DrawPicture(c.picture).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0) << "lower-left pixel";
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                EXPECT_NE(pixel, 0xFFFFFFFFu) << "opaque white at " << x << "," << y;
                // The comparison adds 1 for each fully opaque pixel.
                opaque += qAlpha(pixel) == 255;
            }
        }
        // Keeps an empty drawing from passing the white check: a 20 by 20 picture needs more than
        // 50 opaque pixels.
        EXPECT_GT(opaque, image.width() * image.height() / 8);
    }
}

TEST(Pictures, ApplicationIconIsTheRoundFace) {
    const QImage icon = ApplicationIcon().pixmap(32, 32).toImage();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(16, 18)), 255);
}

}  // namespace
