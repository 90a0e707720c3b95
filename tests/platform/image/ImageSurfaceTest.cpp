// Capturing areas of a surface and drawing images into one at size, stretched or into a rectangle.
#include "ImageBytes.h"

#include "platform/image/ImageSurface.h"
#include "platform/image/ImageType.h"

#include <gtest/gtest.h>

using namespace tw::image;
using namespace tw::image::test;

namespace {

// White is the colour of "nothing drawn here". Two calls with the same size give equal pictures,
// so a test can compare its surface with a fresh one to prove that it was left alone. The fill is
// needed because a new QImage has undefined contents.
QImage whiteSurface(int width = 40, int height = 30)
{
    QImage surface(width, height, QImage::Format_RGB32);
    surface.fill(Qt::white);
    return surface;
}

// 2 x 2: red, green / blue, black.
QImage quadrants()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(0, 0, 0));
    return image;
}

TEST(ImageCapture, TwentyFourBitsCopiesTheArea)
{
    const QImage surface = gradientImage(30, 20);
    // The arguments are left, top, width, height and depth.
    const QImage area = capture(surface, 5, 4, 10, 6, 24);
    ASSERT_EQ(area.size(), QSize(10, 6));
    EXPECT_EQ(imageType(area).bitsPerPixel, 24);
    // Area pixel (0, 0) is surface pixel (5, 4), and the last one, (9, 5), is (14, 9).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(area.pixel(x, y), surface.pixel(x + 5, y + 4));
}

TEST(ImageCapture, EightBitsGivesGrey)
{
    QImage surface = whiteSurface();
    // One black pixel on white gives both ends of the grey scale to check, and shows that the area
    // keeps its position.
    surface.setPixel(1, 1, qRgb(0, 0, 0));
    const QImage area = capture(surface, 0, 0, 4, 4, 8);
    const ImageType type = imageType(area);
    EXPECT_EQ(type.bitsPerPixel, 8);
    EXPECT_TRUE(type.grey);
    EXPECT_EQ(qGray(area.pixel(0, 0)), 255);
    EXPECT_EQ(qGray(area.pixel(1, 1)), 0);
}

TEST(ImageCapture, OutsideTheSurfaceIsBlack)
{
    // The area runs from (8, 8) to (11, 11) on a 10 x 10 surface, so only its top-left 2 x 2
    // pixels are covered. Area pixel (3, 3) would be surface pixel (11, 11), which does not exist
    // and must come out black, with the size still as requested.
    const QImage area = capture(whiteSurface(10, 10), 8, 8, 4, 4, 24);
    ASSERT_EQ(area.size(), QSize(4, 4));
    EXPECT_EQ(area.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(area.pixel(3, 3), qRgb(0, 0, 0));
}

TEST(ImageCapture, BadRequestsGiveNothing)
{
    // The requests fail for different reasons: a depth other than 8 or 24, no width, a negative
    // height, no surface.
    EXPECT_TRUE(capture(whiteSurface(), 0, 0, 4, 4, 16).isNull());
    EXPECT_TRUE(capture(whiteSurface(), 0, 0, 0, 4, 24).isNull());
    EXPECT_TRUE(capture(whiteSurface(), 0, 0, 4, -1, 8).isNull());
    EXPECT_TRUE(capture(QImage(), 0, 0, 4, 4, 24).isNull());
    // Ten thousand million pixels, some 30 GB at three bytes each: the answer must be a null image
    // and not a crash.
    EXPECT_TRUE(capture(whiteSurface(), 0, 0, 100000, 100000, 24).isNull());
}

TEST(ImageDraw, DrawsTheSourceAreaAtItsSize)
{
    QImage surface = whiteSurface();
    const QImage source = gradientImage(10, 10);
    {
        // The inner scope destroys the painter, and so ends painting, before the surface is read.
        QPainter painter(&surface);
        ASSERT_TRUE(drawImage(painter, 20, 15, 3, 2, source, 4, 5));
    }
    EXPECT_EQ(surface.pixel(20, 15), source.pixel(4, 5));
    // The last pixel of the 3 x 2 area: an offset of (2, 1) from both origins, (20, 15) on the
    // surface and (4, 5) in the source.
    EXPECT_EQ(surface.pixel(22, 16), source.pixel(6, 6));
    // The neighbours just right of, below and left of the area must stay white.
    EXPECT_EQ(surface.pixel(23, 15), qRgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(20, 17), qRgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(19, 15), qRgb(255, 255, 255));
}

TEST(ImageDraw, RefusesWithoutPainterOrImage)
{
    QImage surface = whiteSurface();
    // Never begun on a device, so it is inactive and cannot draw.
    QPainter idle;
    EXPECT_FALSE(drawImage(idle, 0, 0, 2, 2, quadrants(), 0, 0));
    QPainter painter(&surface);
    EXPECT_FALSE(drawImage(painter, 0, 0, 2, 2, QImage(), 0, 0));
    EXPECT_FALSE(drawImage(painter, 0, 0, 0, 2, quadrants(), 0, 0));
}

TEST(ImageStretch, StretchesTheSourceRectangleIntoTheDestination)
{
    QImage surface = whiteSurface();
    {
        QPainter painter(&surface);
        // Each source pixel grows to 10 x 5. Red fills x 10 to 19 and y 10 to 14, so the checks
        // sit on both sides of those borders.
        ASSERT_TRUE(stretchImage(painter, QRect(10, 10, 20, 10), quadrants(), QRect(0, 0, 2, 2)));
    }
    EXPECT_EQ(surface.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(19, 14), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(20, 14), qRgb(0, 255, 0));
    EXPECT_EQ(surface.pixel(19, 15), qRgb(0, 0, 255));
    EXPECT_EQ(surface.pixel(29, 19), qRgb(0, 0, 0));
    // The destination ends at x 29 and y 19, so the next column and the next row stay white.
    EXPECT_EQ(surface.pixel(30, 19), qRgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(29, 20), qRgb(255, 255, 255));
}

TEST(ImageStretch, SourcePartOnly)
{
    QImage surface = whiteSurface();
    {
        QPainter painter(&surface);
        // Only the green pixel at (1, 0) is taken. Opposite corners of the result must both be
        // green, with nothing of its neighbours mixed in.
        ASSERT_TRUE(stretchImage(painter, QRect(0, 0, 8, 8), quadrants(), QRect(1, 0, 1, 1)));
    }
    EXPECT_EQ(surface.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(surface.pixel(7, 7), qRgb(0, 255, 0));
}

TEST(ImageStretch, SmoothBlendsNeighbours)
{
    QImage sharp = whiteSurface();
    QImage smooth = whiteSurface();
    {
        QPainter a(&sharp);
        QPainter b(&smooth);
        ASSERT_TRUE(stretchImage(a, QRect(0, 0, 20, 20), quadrants(), QRect(0, 0, 2, 2), false));
        ASSERT_TRUE(stretchImage(b, QRect(0, 0, 20, 20), quadrants(), QRect(0, 0, 2, 2), true));
    }
    // At a factor of 10, column 9 is the last red one and touches green. Without smoothing it
    // stays pure red.
    EXPECT_EQ(sharp.pixel(9, 5), qRgb(255, 0, 0));
    const QRgb blended = smooth.pixel(9, 5);
    // Only the direction of the blend is checked, some green in and some red out, because the
    // exact weights are the scaling filter's affair.
    EXPECT_GT(qGreen(blended), 0);
    EXPECT_LT(qRed(blended), 255);
}

TEST(ImageStretch, RefusesEmptyOrOutsideRectangles)
{
    QImage surface = whiteSurface();
    QPainter painter(&surface);
    EXPECT_FALSE(stretchImage(painter, QRect(0, 0, 0, 5), quadrants(), QRect(0, 0, 2, 2)));
    EXPECT_FALSE(stretchImage(painter, QRect(0, 0, 5, 5), quadrants(), QRect(0, 0, 0, 2)));
    // This source rectangle has a size but lies wholly outside the 2 x 2 picture.
    EXPECT_FALSE(stretchImage(painter, QRect(0, 0, 5, 5), quadrants(), QRect(5, 5, 2, 2)));
    EXPECT_FALSE(stretchImage(painter, QRect(0, 0, 5, 5), QImage(), QRect(0, 0, 2, 2)));
    // Ends painting before the surface is compared. The refused calls must have left every pixel
    // white.
    painter.end();
    EXPECT_EQ(surface, whiteSurface());
}

TEST(ImageOut, StretchesIntoTheRectangleWithExclusiveFarEdges)
{
    QImage surface = whiteSurface();
    {
        QPainter painter(&surface);
        // The numbers are two corners, not a corner and a size: from (10, 10) to (30, 20) is 20 x
        // 10 pixels. Column 29 and row 19 are the last ones drawn.
        ASSERT_TRUE(imageOut(painter, quadrants(), 10, 10, 30, 20));
    }
    EXPECT_EQ(surface.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(25, 12), qRgb(0, 255, 0));
    EXPECT_EQ(surface.pixel(15, 17), qRgb(0, 0, 255));
    EXPECT_EQ(surface.pixel(29, 19), qRgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(30, 15), qRgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(15, 20), qRgb(255, 255, 255));
    EXPECT_EQ(surface.pixel(9, 15), qRgb(255, 255, 255));
}

TEST(ImageOut, ReversedRectangleMirrors)
{
    QImage surface = whiteSurface();
    {
        QPainter painter(&surface);
        // The same rectangle with its corners exchanged, so width and height are negative.
        ASSERT_TRUE(imageOut(painter, quadrants(), 30, 20, 10, 10));
    }
    // Mirrored on both axes: black comes to the top left, red to the bottom right.
    EXPECT_EQ(surface.pixel(12, 12), qRgb(0, 0, 0));
    // Both samples lie well inside their quadrants, so the test does not depend on exactly where
    // the mirrored edges fall.
    EXPECT_EQ(surface.pixel(27, 17), qRgb(255, 0, 0));
}

TEST(ImageOut, FlatRectangleDrawsNothing)
{
    QImage surface = whiteSurface();
    {
        QPainter painter(&surface);
        // Left equals right, so the rectangle has no width although it is 10 high.
        EXPECT_FALSE(imageOut(painter, quadrants(), 10, 10, 10, 20));
        EXPECT_FALSE(imageOut(painter, QImage(), 10, 10, 20, 20));
    }
    EXPECT_EQ(surface, whiteSurface());
}

} // namespace
