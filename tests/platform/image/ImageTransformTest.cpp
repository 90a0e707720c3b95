// Turning images: bounding box, fill colour, direction, exact quarter turns.
#include "ImageBytes.h"

#include "platform/image/ImageTransform.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tw::image;
using namespace tw::image::test;

namespace {

struct BoxCase {
    // Angle in hundredths of a degree: 3000 is 30 degrees. Values beyond a full turn are allowed,
    // so 39000 must give the same box as 3000.
    int hundredths;
    QSize expected;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.hundredths << " hundredths"; }

class ImageRotationBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ImageRotationBox, HoldsTheTurnedImageRoundedUp)
{
    // The smallest step already grows the box: at 0.01 degrees the width is 100.009 and the height
    // 50.017, hence 101 x 51. Quarter turns must stay exact all the same. A computed cosine of 90
    // degrees is not quite zero, and rounding up on that trace could turn 50 into 51.
    EXPECT_EQ(rotatedBoundingSize(QSize(100, 50), GetParam().hundredths), GetParam().expected);
    // The turned picture must have the very size that the separate calculation promises, so
    // callers can use that to plan the space.
    const QImage turned = rotateHundredths(gradientImage(100, 50), GetParam().hundredths, Qt::white);
    EXPECT_EQ(turned.size(), GetParam().expected);
}

// 30 degrees: 100 cos 30 + 50 sin 30 = 111.60 -> 112; 100 sin 30 + 50 cos 30 = 93.30 -> 94.
// 45 degrees: 150 x 0.7071 = 106.07 -> 107 both ways.
INSTANTIATE_TEST_SUITE_P(Angles, ImageRotationBox,
                         ::testing::Values(BoxCase{0, {100, 50}}, BoxCase{9000, {50, 100}},
                                           BoxCase{-9000, {50, 100}}, BoxCase{18000, {100, 50}},
                                           BoxCase{27000, {50, 100}}, BoxCase{3000, {112, 94}},
                                           BoxCase{-3000, {112, 94}}, BoxCase{39000, {112, 94}},
                                           BoxCase{4500, {107, 107}}, BoxCase{1, {101, 51}}));

TEST(ImageRotation, EmptySizeHasEmptyBox)
{
    EXPECT_TRUE(rotatedBoundingSize(QSize(0, 10), 3000).isEmpty());
    EXPECT_TRUE(rotateHundredths(QImage(), 3000, Qt::white).isNull());
}

TEST(ImageRotation, UncoveredCornersTakeTheFillColourAndTheCentreStays)
{
    QImage source(100, 50, QImage::Format_RGB32);
    source.fill(qRgb(0, 0, 128));
    // A deep copy with pixels of its own, which cannot follow a change made to the source.
    const QImage before = source.copy();
    const QColor fill(255, 255, 0);
    const QImage turned = rotateHundredths(source, 3000, fill);
    ASSERT_EQ(turned.size(), QSize(112, 94));
    // At 30 degrees the turned rectangle touches each side of its box at a single point, so all
    // four corners of the box are uncovered.
    for (const QPoint corner : {QPoint(0, 0), QPoint(111, 0), QPoint(0, 93), QPoint(111, 93)})
        EXPECT_EQ(turned.pixel(corner), fill.rgb()) << corner.x() << "," << corner.y();
    // The middle of the 112 x 94 box, where the middle of the source must land.
    EXPECT_EQ(turned.pixel(56, 47), qRgb(0, 0, 128));
    EXPECT_EQ(source, before); // the source is untouched
}

TEST(ImageRotation, PositiveAnglesTurnCounterClockwiseOnScreen)
{
    // A wide bar whose right end is red: after a counter-clockwise turn the red end lies up
    // and to the right of the centre.
    QImage source(60, 10, QImage::Format_RGB32);
    source.fill(Qt::black);
    {
        QPainter painter(&source);
        painter.fillRect(50, 0, 10, 10, Qt::red);
    }
    const QImage turned = rotateHundredths(source, 4500, Qt::white);
    // Sums the positions of the red pixels, so that their average gives the centre of the red end.
    qint64 sumX = 0;
    qint64 sumY = 0;
    int count = 0;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            if (turned.pixel(x, y) == qRgb(255, 0, 0)) {
                sumX += x;
                sumY += y;
                ++count;
            }
    // The red block has 100 pixels. Only pure red is counted, so pixels mixed with a neighbour at
    // the edges may drop out, but enough must remain for a meaningful average.
    ASSERT_GT(count, 50);
    // The block's centre lies 25 pixels right of the bar's centre. Turned by 45 degrees that
    // becomes 25 x 0.7071 = 17.7 to the right and as much upwards, so a margin of 10 leaves room
    // for resampling. Upwards means a smaller y.
    EXPECT_GT(double(sumX) / count, turned.width() / 2.0 + 10);
    EXPECT_LT(double(sumY) / count, turned.height() / 2.0 - 10);
}

TEST(ImageRotation, NinetyDegreesMovesPixelsExactly)
{
    const QImage source = gradientImage(7, 3);
    // Equality with quarterTurn allows no resampling: a single blended or shifted pixel would fail
    // it.
    EXPECT_EQ(rotateHundredths(source, 9000, Qt::white), quarterTurn(source, 90));
    EXPECT_EQ(rotateHundredths(source, -9000, Qt::white), quarterTurn(source, 270));
}

TEST(ImageRotation, GreyStaysGreyAndAlphaFillGivesAlpha)
{
    // A white fill can be expressed in grey, so the format need not widen.
    const QImage grey = rotateHundredths(gradientImage(20, 10, QImage::Format_Grayscale8), 3000, Qt::white);
    EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(grey.pixel(0, 0)), 255);

    EXPECT_EQ(rotateHundredths(gradientImage(20, 10), 3000, Qt::white).format(), QImage::Format_RGB32);
    // The fill colour decides the format: the same source gives RGB32 with opaque white, but needs
    // an alpha channel once the corners are to be clear.
    const QImage clear = rotateHundredths(gradientImage(20, 10), 3000, Qt::transparent);
    EXPECT_EQ(clear.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0);
    // Only the uncovered area is clear. The picture itself stays opaque.
    EXPECT_EQ(qAlpha(clear.pixel(clear.width() / 2, clear.height() / 2)), 255);
}

// ---- quarter turns

QImage landscapeWithRedTopLeft(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    // The table matters for the palette formats: it holds white and red exactly, so neither colour
    // is approximated. In Grayscale8 the red turns into a grey.
    return image.convertToFormat(format, {qRgb(255, 255, 255), qRgb(255, 0, 0)});
}

struct QuarterCase {
    int degrees;
    QSize size;
    // Where the source's top-left pixel must lie, in coordinates of the turned picture.
    QPoint redCorner;
};

void PrintTo(const QuarterCase& c, std::ostream* os) { *os << c.degrees << " degrees"; }

class ImageQuarterTurn : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(ImageQuarterTurn, MovesTheMarkedCornerAndSwapsTheSides)
{
    // The formats cover 1, 8, 24 and 32 bits per pixel, so moving pixels is tested for packed bits
    // as well as for whole bytes.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Mono,
                                  QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        const QImage source = landscapeWithRedTopLeft(format);
        const QImage turned = quarterTurn(source, GetParam().degrees);
        ASSERT_EQ(turned.size(), GetParam().size) << "format " << format;
        EXPECT_EQ(turned.format(), source.format());
        // Read from the source and not written as red, because in Grayscale8 the mark is no longer
        // red.
        const QRgb marked = source.pixel(0, 0);
        int markedCount = 0;
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x)
                markedCount += turned.pixel(x, y) == marked ? 1 : 0;
        // Exactly one marked pixel: it was neither lost nor copied to a second place.
        EXPECT_EQ(markedCount, 1) << "format " << format;
        // For 90 degrees, source pixel (x, y) goes to (y, 4 - x), which takes (0, 0) to (0, 4).
        // For 270 it goes to (2 - y, x), which gives (2, 0).
        EXPECT_EQ(turned.pixel(GetParam().redCorner), marked) << "format " << format;
    }
}

// 90 turns counter-clockwise: the top-left corner goes to the bottom left; 270 and -90 turn
// clockwise: it goes to the top right.
INSTANTIATE_TEST_SUITE_P(Angles, ImageQuarterTurn,
                         ::testing::Values(QuarterCase{90, {3, 5}, {0, 4}}, QuarterCase{270, {3, 5}, {2, 0}},
                                           QuarterCase{-90, {3, 5}, {2, 0}}, QuarterCase{180, {5, 3}, {4, 2}},
                                           QuarterCase{450, {3, 5}, {0, 4}}));

TEST(ImageQuarterTurn, NinetyAndTwoSeventyUndoEachOther)
{
    const QImage source = gradientImage(6, 4);
    EXPECT_EQ(quarterTurn(quarterTurn(source, 90), 270), source);
    EXPECT_EQ(quarterTurn(quarterTurn(source, 270), 90), source);
    EXPECT_EQ(quarterTurn(source, -90), quarterTurn(source, 270));
    // Swapping rows and columns for both angles would also undo itself and pass the checks above.
    // Only this one shows that the two directions differ.
    EXPECT_NE(quarterTurn(source, 90), quarterTurn(source, 270));
}

TEST(ImageQuarterTurn, PortraitBecomesLandscape)
{
    EXPECT_EQ(quarterTurn(gradientImage(4, 9), 90).size(), QSize(9, 4));
    EXPECT_EQ(quarterTurn(gradientImage(4, 9), -90).size(), QSize(9, 4));
}

TEST(ImageQuarterTurn, OtherAnglesGiveNothing)
{
    // Only multiples of 90 are quarter turns. Another angle gives a null image, not the nearest
    // turn.
    EXPECT_TRUE(quarterTurn(gradientImage(4, 4), 45).isNull());
    EXPECT_TRUE(quarterTurn(QImage(), 90).isNull());
}

TEST(ImageQuarterTurn, ResolutionAxesSwap)
{
    QImage source = gradientImage(4, 2);
    // About 300 dpi across and 150 dpi down. The axes must differ for the swap to be visible, and
    // without it the turned picture would have the wrong physical proportions.
    source.setDotsPerMeterX(11811);
    source.setDotsPerMeterY(5906);
    const QImage turned = quarterTurn(source, 90);
    EXPECT_EQ(turned.dotsPerMeterX(), 5906);
    EXPECT_EQ(turned.dotsPerMeterY(), 11811);
}

} // namespace
