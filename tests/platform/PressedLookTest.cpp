/*
 * Checks the sunken look a widget takes on while pressed: a one-pixel shift down and right, and a
 * two-pixel edge, black at the top and left, white at the bottom and right. The tests build real
 * windows and compare positions and grabbed pixels around presses and releases. One widget at a
 * time can have the look, and the mark for it is shared between tests, so a test has to end with
 * the mark cleared, by a release or by the widget's destruction.
 */
#include "platform/PressedLook.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tw::platform;

namespace {

// A grey 30 × 30 picture box in a window of its own, placed by hand.
struct PictureBox {
    QWidget window;
    // Owned by the window as its child, so it is destroyed together with the PictureBox.
    QLabel* box = new QLabel(&window);
    PictureBox(QPoint at = {20, 20})
    {
        window.resize(120, 120);
        box->setGeometry(QRect(at, QSize(30, 30)));
        // Makes the label paint its own palette colour; the pixel checks rely on that grey.
        box->setAutoFillBackground(true);
        QPalette grey = box->palette();
        grey.setColor(QPalette::Window, QColor(192, 192, 192));
        box->setPalette(grey);
        window.show();
    }
    // Pixel coordinates count from the box's own corner, so moving the box does not shift them.
    QImage pixels() const { return box->grab().toImage(); }
};

} // namespace

TEST(PressedLook, TwoBlackAndTwoWhiteEdgesAndAOnePixelMove)
{
    PictureBox pb;
    EXPECT_EQ(pb.pixels().pixel(0, 0), qRgb(192, 192, 192));
    PressButtonLook(*pb.box);
    EXPECT_EQ(pb.box->pos(), QPoint(21, 21));
    EXPECT_EQ(pressedLookControl(), pb.box);
    const QImage look = pb.pixels();
    for (int inset : {0, 1}) {
        SCOPED_TRACE(inset);
        EXPECT_EQ(look.pixel(15, inset), qRgb(0, 0, 0));            // top
        EXPECT_EQ(look.pixel(inset, 15), qRgb(0, 0, 0));            // left
        EXPECT_EQ(look.pixel(15, 29 - inset), qRgb(255, 255, 255)); // bottom
        EXPECT_EQ(look.pixel(29 - inset, 15), qRgb(255, 255, 255)); // right
    }
    EXPECT_EQ(look.pixel(15, 15), qRgb(192, 192, 192)); // the face itself is untouched
    EXPECT_EQ(look.pixel(2, 15), qRgb(192, 192, 192));

    ReleaseButtonLook(*pb.box);
    EXPECT_EQ(pb.box->pos(), QPoint(20, 20));
    EXPECT_EQ(pressedLookControl(), nullptr);
    EXPECT_EQ(pb.pixels().pixel(15, 0), qRgb(192, 192, 192));
}

TEST(PressedLook, OneControlAtATime)
{
    PictureBox first;
    PictureBox second({50, 50});
    PressButtonLook(*first.box);
    PressButtonLook(*second.box); // ignored while the first looks pressed
    EXPECT_EQ(second.box->pos(), QPoint(50, 50));
    EXPECT_EQ(second.pixels().pixel(15, 0), qRgb(192, 192, 192));
    ReleaseButtonLook(*second.box); // not the pressed one: nothing moves
    EXPECT_EQ(second.box->pos(), QPoint(50, 50));
    EXPECT_EQ(first.box->pos(), QPoint(21, 21));
    ReleaseButtonLook(*first.box);
    ReleaseButtonLook(*first.box); // a second release does nothing
    EXPECT_EQ(first.box->pos(), QPoint(20, 20));
}

TEST(PressedLook, AControlThatGoesAwayTakesTheMarkWithIt)
{
    {
        // Leaving this block destroys the box while it still looks pressed, with no release.
        PictureBox pb;
        PressButtonLook(*pb.box);
    }
    EXPECT_EQ(pressedLookControl(), nullptr);
    PictureBox next;
    PressButtonLook(*next.box);
    EXPECT_EQ(next.box->pos(), QPoint(21, 21));
    ReleaseButtonLook(*next.box);
}
