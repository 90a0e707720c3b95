/*
 * Checks the pictures, hot spots and caching of the numbered tool cursors. The table of numbers
 * and hot spots drives the tests made for one cursor at a time, while the separate tests compare
 * pictures with each other or try numbers that have none. Pictures are converted to ARGB32 before
 * their pixels are compared, so differences in storage format do not count.
 */
#include "app/Cursors.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using namespace tw::app;

namespace {

struct CursorCase {
    int number;
    QPoint hotSpot;
};

// GoogleTest finds this by its name and prints the cursor number for a failing case instead of raw
// bytes.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << "cursor " << c.number; }

// 129 and 130 act at (7, 7), the others at the top left corner. The numbers have gaps, such as 118
// to 120, which the arrow test at the end draws on.
const CursorCase kCursors[] = {
    {101, {0, 0}}, {102, {0, 0}}, {103, {0, 0}}, {104, {0, 0}}, {105, {0, 0}}, {106, {0, 0}},
    {107, {0, 0}}, {108, {0, 0}}, {109, {0, 0}}, {110, {0, 0}}, {111, {0, 0}}, {112, {0, 0}},
    {113, {0, 0}}, {114, {0, 0}}, {115, {0, 0}}, {116, {0, 0}}, {117, {0, 0}}, {121, {0, 0}},
    {122, {0, 0}}, {123, {0, 0}}, {125, {0, 0}}, {126, {0, 0}}, {128, {0, 0}}, {129, {7, 7}},
    {130, {7, 7}}, {131, {0, 0}},
};

// QRect's right() and bottom() are the last column and row inside the area, hence the <= in both
// loops. A pixel counts as opaque from alpha 129 upwards.
int opaquePixels(const QImage& image, QRect area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}

class ToolCursorPicture : public ::testing::TestWithParam<CursorCase> {};

} // namespace

TEST_P(ToolCursorPicture, IsA32By32BitmapCursorWithItsHotSpot)
{
    const CursorCase c = GetParam();
    const QCursor cursor = toolCursor(c.number);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
    EXPECT_EQ(toolCursorHotSpot(c.number), c.hotSpot);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(toolCursorPicture(c.number).size(), QSize(32, 32));
}

TEST_P(ToolCursorPicture, DrawsOnTheHotSpotAndLeavesTheFreeCornersTransparent)
{
    const CursorCase c = GetParam();
    const QImage image = toolCursorPicture(c.number).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(image.hasAlphaChannel());
    // The point that acts lies on the picture, so the user sees where a click lands.
    EXPECT_GT(qAlpha(image.pixel(c.hotSpot)), 128);
    // Together with the upper bound below, 32 * 32 * 3 / 5 = 614, the opaque count has to lie
    // between 61 and 613 of 1024 pixels.
    EXPECT_GT(opaquePixels(image, image.rect()), 60);
    // The top left corner is left out because cursors with hot spot (0, 0) must be opaque there.
    for (QPoint corner : {QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // Most of the sheet stays see-through so the form under the pointer shows.
    EXPECT_LT(opaquePixels(image, image.rect()), 32 * 32 * 3 / 5);
}

INSTANTIATE_TEST_SUITE_P(AllNumbers, ToolCursorPicture, ::testing::ValuesIn(kCursors));

TEST(ToolCursor, EveryNumberHasItsOwnPicture)
{
    QSet<QByteArray> seen;
    for (const CursorCase& c : kCursors) {
        const QImage image = toolCursorPicture(c.number).toImage().convertToFormat(QImage::Format_ARGB32);
        // A row of 32 ARGB32 pixels takes 128 bytes and needs no padding, so equal pictures give
        // equal byte arrays of 4096 bytes.
        const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(seen.contains(pixels)) << c.number;
        seen.insert(pixels);
    }
}

TEST(ToolCursor, CopyPicturesAddAPlusSignToTheMovePictures)
{
    // 116 and 130 are 115 and 129 with a plus sign: the same except in the sign's corner.
    const auto image = [](int number) {
        return toolCursorPicture(number).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto differingPixels = [](const QImage& a, const QImage& b, QRect area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return count;
    };
    const QImage move = image(115), copy = image(116);
    // Columns 14 to 31 must match over the full height; the sign is looked for in columns 0 to 12
    // of rows 19 to 31. The strip between the two areas is not compared.
    EXPECT_EQ(differingPixels(move, copy, QRect(14, 0, 18, 32)), 0);
    EXPECT_GT(differingPixels(move, copy, QRect(0, 19, 13, 13)), 40);

    const QImage hand = image(129), handCopy = image(130);
    // For this pair the sign sits at the bottom right, in columns and rows 18 to 31, while the
    // square of columns and rows 0 to 17 must match.
    EXPECT_EQ(differingPixels(hand, handCopy, QRect(0, 0, 18, 18)), 0);
    EXPECT_GT(differingPixels(hand, handCopy, QRect(18, 18, 14, 14)), 40);
}

TEST(ToolCursor, RepeatedCallsGiveTheCachedCursor)
{
    // Copies of one pixmap share a cache key, while a newly drawn pixmap gets a new one even if it
    // looks the same.
    EXPECT_EQ(toolCursor(117).pixmap().cacheKey(), toolCursor(117).pixmap().cacheKey());
}

TEST(ToolCursor, NumbersWithoutAPictureGiveTheStandardArrow)
{
    // 100 and 132 lie just outside the range of pictures; 118, 120, 124 and 127 are gaps within
    // it.
    for (int number : {0, 100, 118, 120, 124, 127, 132}) {
        EXPECT_EQ(toolCursor(number).shape(), Qt::ArrowCursor) << number;
        EXPECT_TRUE(toolCursorPicture(number).isNull()) << number;
        EXPECT_EQ(toolCursorHotSpot(number), QPoint(0, 0)) << number;
    }
}
