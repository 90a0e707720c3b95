// Turning the form image within its own pixel size.
#include "formimage/FormImageTurn.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tw::formimage;

namespace {

// A new QImage has undefined pixels, so it is filled at once. RGB32 is also the format of a turned
// image, which lets the two be compared directly.
QImage blank(int width, int height, QColor colour = Qt::white)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(FormImageTurn, OneDegreeKeepsThePixelSizeAndResolution)
{
    QImage page = blank(827, 1169); // A4 at 100 dpi
    // 100 dots per inch times 39.37 inches per metre gives 3937.
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    // Angles are in hundredths of a degree, so 100 is one degree and 25 a quarter.
    for (int angle : {100, -100, 25, 4 * 25}) {
        SCOPED_TRACE(angle);
        const QImage turned = turnWithinSize(page, angle);
        EXPECT_EQ(turned.size(), page.size());
        EXPECT_EQ(turned.format(), QImage::Format_RGB32);
        EXPECT_EQ(turned.dotsPerMeterX(), 3937);
        EXPECT_EQ(turned.dotsPerMeterY(), 3937);
    }
}

TEST(FormImageTurn, NoTurnGivesThePixelsUnchanged)
{
    QImage image = blank(31, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 31; ++x)
            image.setPixel(x, y, qRgb(x * 8, y * 15, (x * y) % 256));
    // Red and green encode x and y, so no two pixels are equal and a shift by even one would show.
    // A full turn of 36000 must behave like 0.
    EXPECT_EQ(turnWithinSize(image, 0), image);
    EXPECT_EQ(turnWithinSize(image, 36000), image);
    EXPECT_TRUE(turnWithinSize(QImage(), 100).isNull());
}

TEST(FormImageTurn, PositiveAngleTurnsCounterClockwise)
{
    QImage image = blank(100, 100);
    QPainter(&image).fillRect(80, 5, 15, 15, Qt::black); // near the top-right corner
    // The block covers x 80 to 94 and y 5 to 19. A quarter turn to the left brings its centre from
    // (87, 12) to (12, 12), and one to the right to (87, 87).
    const QImage turned = turnWithinSize(image, 9000);
    EXPECT_EQ(qGray(turned.pixel(12, 12)), 0);   // now near the top-left corner
    EXPECT_EQ(qGray(turned.pixel(87, 12)), 255);
    const QImage back = turnWithinSize(image, -9000);
    EXPECT_EQ(qGray(back.pixel(87, 87)), 0);     // clockwise: near the bottom-right corner
}

TEST(FormImageTurn, UncoveredCornersAreWhite)
{
    const QImage turned = turnWithinSize(blank(200, 120, Qt::black), 1000); // 10 degrees
    for (QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 119), QPoint(199, 119)}) {
        SCOPED_TRACE(testing::Message() << corner.x() << "," << corner.y());
        EXPECT_EQ(turned.pixel(corner), qRgb(255, 255, 255));
    }
    // The centre stays covered at any angle, so black here shows that the image was drawn and not
    // just the white ground.
    EXPECT_EQ(turned.pixel(100, 60), qRgb(0, 0, 0));
}

TEST(FormImageTurn, EdgesAreInterpolatedNotPicked)
{
    QImage image = blank(200, 200);
    QPainter(&image).fillRect(0, 0, 100, 200, Qt::black); // a hard vertical edge at x = 100
    const QImage turned = turnWithinSize(image, 25);      // a quarter degree
    bool betweenFound = false;
    for (int x = 90; x < 110 && !betweenFound; ++x) {
        // Row 20 lies 80 rows above the centre, where a quarter degree shifts the edge by about 80
        // * 0.0044 = 0.35 pixel. Blending then gives a clear grey, while picking the nearest pixel
        // gives only 0 or 255.
        const int grey = qGray(turned.pixel(x, 20));
        betweenFound = grey > 20 && grey < 235;
    }
    EXPECT_TRUE(betweenFound) << "a bilinear turn leaves grey pixels along a turned edge";
}

TEST(FormImageTurn, TransparentPartsBecomeWhite)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    // Qt::transparent is black with alpha 0, so merely dropping the alpha would give black.
    image.fill(Qt::transparent);
    const QImage turned = turnWithinSize(image, 100);
    EXPECT_EQ(turned.pixel(20, 20), qRgb(255, 255, 255));
}
