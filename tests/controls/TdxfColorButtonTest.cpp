/*
 * Drives a colour button with hand-made mouse events and checks its oval hit area, when it clicks,
 * how it behaves when disabled and how its face is coloured. The fixture puts the button on a
 * PressRecorder, so a press the button does not accept passes on to the window and shows up in its
 * count. Clicks are counted with a signal spy, and looks are compared through grabbed images.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "tests/controls/PressRecorder.h"
#include "ui/controls/TdxfColorButton.h"

namespace {

class ColorButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(200, 100);
        // The window is the button's parent and deletes it, so the fixture must not.
        button_ = new TdxfColorButton(&window_);
        button_->setGeometry(50, 30, 90, 25);
        button_->SetCaption(QStringLiteral("Накормить"));
        window_.show();
    }

    // Hands the event straight to the button without a hit test, so a release can lie outside it,
    // as it does when the mouse is dragged off. A release reports no button as held; a press or
    // double click reports its own.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, at, button_->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(button_, &event);
    }

    PressRecorder window_;
    TdxfColorButton* button_ = nullptr;
};

// The button is 90 by 25, so its last pixel is (89, 24). The inside points include places where
// the oval meets the top, left and right edges.
TEST_F(ColorButtonTest, CornersOutsideTheOvalBelongToTheWindow) {
    for (const QPoint corner : {QPoint(0, 0), QPoint(89, 0), QPoint(0, 24), QPoint(89, 24)}) {
        EXPECT_EQ(window_.childAt(button_->pos() + corner), nullptr)
            << corner.x() << "," << corner.y();
    }
    for (const QPoint inside : {QPoint(45, 12), QPoint(45, 0), QPoint(0, 12), QPoint(89, 12)}) {
        EXPECT_EQ(window_.childAt(button_->pos() + inside), button_)
            << inside.x() << "," << inside.y();
    }
}

// The release is judged by the rectangle, not the oval: (89, 24) is a corner outside the oval and
// still clicks, while x = 95 and y = -3 are off the button and do not.
TEST_F(ColorButtonTest, ClickOnLeftReleaseInsideOnly) {
    const struct {
        QPoint release;
        Qt::MouseButton button;
        int clicks;
    } cases[] = {{{45, 12}, Qt::LeftButton, 1},
                 {{89, 24}, Qt::LeftButton, 1},
                 {{95, 12}, Qt::LeftButton, 0},
                 {{45, -3}, Qt::LeftButton, 0},
                 {{45, 12}, Qt::RightButton, 0}};
    for (const auto& c : cases) {
        QSignalSpy clicks(button_, &TdxfColorButton::Click);
        Send(QEvent::MouseButtonPress, {45, 12}, c.button);
        Send(QEvent::MouseButtonRelease, c.release, c.button);
        EXPECT_EQ(clicks.count(), c.clicks) << c.release.x() << "," << c.release.y();
    }
    QSignalSpy clicks(button_, &TdxfColorButton::Click);
    Send(QEvent::MouseButtonRelease, {45, 12});
    EXPECT_EQ(clicks.count(), 0) << "a release without a press";
    EXPECT_EQ(window_.presses, 0);
}

// Qt sends a double-click event in place of the second press, so it has to arm the button just as
// a press does, or a fast second click would be lost.
TEST_F(ColorButtonTest, DoubleClickIsASecondClick) {
    QSignalSpy clicks(button_, &TdxfColorButton::Click);
    Send(QEvent::MouseButtonPress, {45, 12});
    Send(QEvent::MouseButtonRelease, {45, 12});
    Send(QEvent::MouseButtonDblClick, {45, 12});
    Send(QEvent::MouseButtonRelease, {45, 12});
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(window_.presses, 0);
}

TEST_F(ColorButtonTest, DisabledSwallowsThePressWithoutClicking) {
    button_->SetButtonEnabled(false);
    const QImage idle = button_->grab().toImage();
    QSignalSpy clicks(button_, &TdxfColorButton::Click);
    Send(QEvent::MouseButtonPress, {45, 12});
    EXPECT_EQ(button_->grab().toImage(), idle) << "no pressed face";
    Send(QEvent::MouseButtonRelease, {45, 12});
    Send(QEvent::MouseButtonDblClick, {45, 12});
    Send(QEvent::MouseButtonRelease, {45, 12});
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(window_.presses, 0);
    // Qt's own enabled flag stays on, because a widget disabled through it no longer handles mouse
    // events.
    EXPECT_TRUE(button_->isEnabled());

    button_->SetButtonEnabled(true);
    Send(QEvent::MouseButtonPress, {45, 12});
    EXPECT_NE(button_->grab().toImage(), idle) << "pressed face once enabled again";
    Send(QEvent::MouseButtonRelease, {45, 12});
    EXPECT_EQ(clicks.count(), 1);
}

// The darkest pixel well inside the oval: the outermost ellipse's colour.
QColor DarkestInside(const QImage& face) {
    // The half axes are shortened by 1.5 pixels to keep the blended edge out: 90 by 25 gives 43.5
    // and 11. Adding 0.5 to x and y measures from pixel centres.
    const double a = face.width() / 2.0 - 1.5;
    const double b = face.height() / 2.0 - 1.5;
    QColor darkest(Qt::white);
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const double dx = (x + 0.5 - face.width() / 2.0) / a;
            const double dy = (y + 0.5 - face.height() / 2.0) / b;
            const QColor pixel = face.pixelColor(x, y);
            if (dx * dx + dy * dy <= 1 && pixel.lightness() < darkest.lightness()) {
                darkest = pixel;
            }
        }
    }
    return darkest;
}

TEST_F(ColorButtonTest, FaceIsTheColourDarkenedToThreeFifths) {
    // Without a caption no text pixel can be taken for the darkest one.
    button_->SetCaption(QString());
    // Three fifths of 255 is 153, so blue gives a rim of (0, 0, 153); a channel at 0 stays 0.
    const struct {
        QColor color, rim;
    } cases[] = {{Qt::blue, QColor(0, 0, 153)}, {Qt::white, QColor(153, 153, 153)}};
    for (const auto& c : cases) {
        button_->SetColor(c.color);
        const QImage face = button_->grab().toImage();
        const QColor rim = DarkestInside(face);
        EXPECT_NEAR(rim.red(), c.rim.red(), 4);
        EXPECT_NEAR(rim.green(), c.rim.green(), 4);
        EXPECT_NEAR(rim.blue(), c.rim.blue(), 4);
        const QColor highlight = face.pixelColor(18, 5);
        EXPECT_GT(highlight.lightness(), rim.lightness() + 60);
        EXPECT_LT(highlight.red(), 255) << "the highlight never reaches white";
    }
}

}  // namespace
