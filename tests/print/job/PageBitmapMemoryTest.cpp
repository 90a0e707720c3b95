// The page bitmap's own memory: white, paintable, and alive for as long as a copy of the image is.
#include "print/job/PageBitmapMemory.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tw::print;

TEST(PageBitmapMemory, PageBitmapIsWhiteRgb32OfTheAskedSize)
{
    const QImage bitmap = allocatePageBitmap(QSize(37, 11));
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(37, 11));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.pixel(36, 10), qRgb(255, 255, 255));
}

TEST(PageBitmapMemory, CopyKeepsThePaintedPixelsAfterTheFirstImageIsGone)
{
    QImage copy;
    {
        QImage bitmap = allocatePageBitmap(QSize(20, 20));
        QPainter painter(&bitmap);
        painter.fillRect(QRect(5, 5, 3, 3), Qt::black);
        painter.end();
        copy = bitmap;
    }
    EXPECT_EQ(copy.pixel(6, 6), qRgb(0, 0, 0));
    EXPECT_EQ(copy.pixel(4, 4), qRgb(255, 255, 255));
    QImage detached = copy; // writing to a shared copy makes a copy of its own
    detached.setPixel(0, 0, qRgb(0, 0, 255));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(PageBitmapMemory, EmptySizeGivesNoBitmap)
{
    EXPECT_TRUE(allocatePageBitmap(QSize(0, 10)).isNull());
    EXPECT_TRUE(allocatePageBitmap(QSize(10, -1)).isNull());
}
