// Brightness and contrast on pixel arrays: the arithmetic, the area, and the image copies.
#include "formimage/PixelAdjustment.h"

#include <gtest/gtest.h>

using namespace tw::formimage;

namespace {

// Packs the bytes in the order of QRgb. The casts come before the shifts because 0xff shifted by
// 24 does not fit a signed int. Arguments must be 0 to 255, or they spill into the next byte.
quint32 pixel(int fourth, int red, int green, int blue)
{
    return (quint32(fourth) << 24) | (quint32(red) << 16) | (quint32(green) << 8) | quint32(blue);
}

// Keeps the rule that pixels holds exactly width * height values; alpha stays at its default.
PixelArray filled(int width, int height, quint32 value)
{
    PixelArray array;
    array.width = width;
    array.height = height;
    array.pixels.assign(size_t(width) * size_t(height), value);
    return array;
}

// One value sent through the adjustment. Negative contrast pulls it towards 170 by that
// percentage, so -30 moves 0 by 170 * 0.3 = 51; positive contrast pushes it away from 170, which
// itself stays put.
struct AdjustCase {
    const char* what;
    int contrast;
    int brightness;
    int value;
    int expected;
};

// Worked by hand from the rule; the first ones are the values the adjustment's description gives.
const AdjustCase kCases[] = {
    {"contrast 0 leaves the value", 0, 0, 123, 123},
    {"contrast 0 only adds brightness", 0, 20, 100, 120},
    {"contrast -100 turns black into 170", -100, 0, 0, 170},
    {"contrast -100 turns white into 170", -100, 0, 255, 170},
    {"contrast -100 turns any value into 170", -100, 0, 37, 170},
    {"contrast 70 keeps 170", 70, 0, 170, 170},
    {"contrast 70 takes 200 to 268, cut to 255", 70, 0, 200, 255},
    {"contrast 70 takes 150 to 104", 70, 0, 150, 104},
    {"contrast 70 takes 100 below 0, cut to 0", 70, 0, 100, 0},
    {"brightness 100 keeps white at 255", 0, 100, 255, 255},
    {"brightness -100 on 50 gives 0", 0, -100, 50, 0},
    {"contrast -50 rounds 86.5 to the even 86", -50, 0, 3, 86},
    {"contrast -30 moves 0 by 51", -30, 0, 0, 51},
    {"contrast 50 rounds m = 212.5 to the even 212, so f = 2", 50, 0, 100, 30},
    {"contrast 100 keeps 170", 100, 0, 170, 170},
    {"contrast 100 sends 171 to white", 100, 0, 171, 255},
    {"contrast 100 sends 169 to black", 100, 0, 169, 0},
    {"contrast above 100 is cut to 100", 150, 0, 169, 0},
    {"contrast below -100 is cut to -100", -250, 0, 0, 170},
    {"brightness above 100 is cut to 100", 0, 300, 100, 200},
    {"brightness below -100 is cut to -100", 0, -300, 150, 50},
    {"the contrast result is cut before brightness is added", 70, -100, 200, 155},
};

} // namespace

TEST(AdjustPixels, WorkedValuesOnEveryColourByte)
{
    for (const AdjustCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // The fourth byte gets a value of its own, 0x5a, so a calculation that touched it would
        // show. The three colour bytes are equal and must all reach the same result.
        PixelArray array = filled(1, 1, pixel(0x5a, c.value, c.value, c.value));
        AdjustPixels(array, c.contrast, c.brightness);
        EXPECT_EQ(array.at(0, 0), pixel(0x5a, c.expected, c.expected, c.expected));
    }
}

TEST(AdjustPixels, SealContrastChangesEachColourOnItsOwnAndKeepsTheFourthByte)
{
    // The two pixels hold the same three values in different places, so a result that depended on
    // the channel or on its neighbours would differ. Fourth bytes of 0x80 and 0x00 must not scale
    // the colours either.
    PixelArray array = filled(2, 1, pixel(0x80, 170, 200, 150));
    array.at(1, 0) = pixel(0x00, 150, 170, 200);
    AdjustPixels(array, 70, 0);
    EXPECT_EQ(array.at(0, 0), pixel(0x80, 170, 255, 104));
    EXPECT_EQ(array.at(1, 0), pixel(0x00, 104, 170, 255));
}

TEST(AdjustPixels, ZeroWidthAndHeightReachTheArraysEnd)
{
    const quint32 grey = pixel(0xff, 100, 100, 100);
    PixelArray array = filled(4, 3, grey);
    // The last four arguments are left, top, width and height, and a length of 0 means up to the
    // end. From (1, 1) in a 4 by 3 array that is 3 columns and 2 rows.
    AdjustPixels(array, 0, 10, 1, 1, 0, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const int expected = (x >= 1 && y >= 1) ? 110 : 100;
            EXPECT_EQ(array.at(x, y), pixel(0xff, expected, expected, expected));
        }
    }
}

TEST(AdjustPixels, OnlyTheGivenAreaChanges)
{
    PixelArray array = filled(5, 4, pixel(0xff, 100, 100, 100));
    AdjustPixels(array, 0, -10, 1, 2, 3, 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Left 1 with width 3 covers x 1 to 3, and top 2 with height 1 covers only row 2. The
            // check below reads just the lowest byte, blue.
            const int expected = (x >= 1 && x < 4 && y == 2) ? 90 : 100;
            EXPECT_EQ(array.at(x, y) & 0xffu, quint32(expected));
        }
    }
}

TEST(AdjustPixels, AreaOutsideTheArrayIsCutToIt)
{
    PixelArray array = filled(4, 3, pixel(0xff, 100, 100, 100));
    AdjustPixels(array, 0, 5, -2, -1, 4, 3); // covers x -2..1 and y -1..1
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // The part outside uses up its share of the lengths: 4 columns from -2 leave two, and
            // 3 rows from -1 leave two. Moving the start to 0 with the full width would wrongly
            // reach x = 2 and 3.
            const int expected = (x < 2 && y < 2) ? 105 : 100;
            EXPECT_EQ(array.at(x, y) & 0xffu, quint32(expected));
        }
    }

    PixelArray wide = filled(3, 2, pixel(0xff, 100, 100, 100));
    AdjustPixels(wide, 0, 5, 1, 0, 1000000, 2147483647); // lengths past the end do not overflow
    EXPECT_EQ(wide.at(0, 0) & 0xffu, 100u);
    EXPECT_EQ(wide.at(2, 1) & 0xffu, 105u);
}

TEST(AdjustPixels, AreaBeyondTheArrayOrOfNegativeSizeChangesNothing)
{
    const PixelArray original = filled(4, 3, pixel(0xff, 100, 100, 100));
    struct Area {
        int left, top, width, height;
    };
    // The first two areas start just past the last column or row, so a length of 0 has nothing
    // left to cover. The third ends at x = -1, right before the array. A negative length is not
    // read as "to the end" like 0, but as no area.
    for (const Area area : {Area{4, 0, 0, 0}, Area{0, 3, 0, 0}, Area{-5, 0, 5, 0}, Area{0, 0, -1, 0},
                            Area{0, 0, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << area.left << "," << area.top << "," << area.width << "," << area.height);
        PixelArray array = original;
        AdjustPixels(array, 0, 50, area.left, area.top, area.width, area.height);
        EXPECT_EQ(array.pixels, original.pixels);
    }
    PixelArray empty;
    AdjustPixels(empty, 70, 10); // nothing to change, nothing read
    EXPECT_TRUE(empty.pixels.empty());
}

TEST(ReadPixels, OpaqueImageGivesRowsFromTheTopWithAFullFourthByte)
{
    // This format has three bytes per pixel and no alpha, so reading has to widen each pixel and
    // set the fourth byte to 0xff.
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(Qt::white);
    // Marks at (2, 0) and (0, 1) reveal rows read from the bottom or swapped axes, which a
    // symmetric image would hide.
    image.setPixelColor(2, 0, QColor(10, 20, 30));
    image.setPixelColor(0, 1, QColor(200, 150, 100));
    const PixelArray array = ReadPixels(image);
    ASSERT_EQ(array.width, 3);
    ASSERT_EQ(array.height, 2);
    EXPECT_FALSE(array.alpha);
    EXPECT_EQ(array.at(2, 0), pixel(0xff, 10, 20, 30));
    EXPECT_EQ(array.at(0, 1), pixel(0xff, 200, 150, 100));
    EXPECT_EQ(array.at(1, 1), pixel(0xff, 255, 255, 255));
}

TEST(ReadPixels, AlphaStaysInTheFourthByteThroughAdjustAndWrite)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    // ARGB32 is not premultiplied, so the colours may be larger than the alpha of 0x40 and must
    // enter the adjustment as stored. Going through a premultiplied format would lose precision
    // and change the results.
    image.setPixel(0, 0, pixel(0x40, 170, 200, 150));
    image.setPixel(1, 0, pixel(0xff, 0, 0, 0));
    PixelArray array = ReadPixels(image);
    ASSERT_TRUE(array.alpha);
    AdjustPixels(array, 70, 0);
    const QImage written = WritePixels(array);
    // The alpha flag set by ReadPixels travels with the array and decides the format written;
    // without it the result is RGB32.
    ASSERT_EQ(written.format(), QImage::Format_ARGB32);
    EXPECT_EQ(written.pixel(0, 0), pixel(0x40, 170, 255, 104));
    EXPECT_EQ(written.pixel(1, 0), pixel(0xff, 0, 0, 0));
}

TEST(WritePixels, GivesBackTheImageReadAndRefusesAMismatchedArray)
{
    QImage image(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, pixel(0xff, x * 60, y * 100, 7));
    const QImage back = WritePixels(ReadPixels(image));
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
    EXPECT_EQ(back, image);

    PixelArray broken = ReadPixels(image);
    // Leaves 11 values for a 4 by 3 array. WritePixels has to compare the count with the size and
    // return a null image, since copying the last row would read past the end.
    broken.pixels.pop_back();
    EXPECT_TRUE(WritePixels(broken).isNull());
    EXPECT_TRUE(WritePixels(PixelArray{}).isNull());
    EXPECT_EQ(ReadPixels(QImage()).width, 0);
}
