// Large images on their own mapping behave as ordinary images: drawn on, copied, kept after copies go.
#include "platform/image/LargeImage.h"

#include <QPainter>

#include <gtest/gtest.h>

using tw::image::allocateLargeImage;

TEST(LargeImage, ALargeImageHoldsItsPixelsAndOutlivesItsCopies)
{
    // Declared outside the block so that it outlives the image that made the mapping; the reads
    // after the block fail if the pixels go away with that first image.
    QImage copy;
    {
        QImage image = allocateLargeImage(1000, 1000, QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(1000, 1000));
        // 1000 pixels of 4 bytes fill the row exactly, with no padding.
        EXPECT_EQ(image.bytesPerLine(), 4000);
        image.fill(Qt::white);
        // The last pixel of the last row lies at the far end of the mapping, so this write needs
        // the full size to be there.
        image.setPixel(999, 999, qRgb(10, 20, 30));
        {
            // The painter must be gone before the assignment below: QImage makes a deep copy while
            // a painter is active, and then nothing would be shared.
            QPainter painter(&image);
            painter.fillRect(QRect(100, 100, 10, 10), Qt::black);
        }
        copy = image; // shares the pixels
    }
    EXPECT_EQ(copy.pixel(999, 999), qRgb(10, 20, 30));
    EXPECT_EQ(copy.pixel(105, 105), qRgb(0, 0, 0));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 255, 255));
    QImage changed = copy;
    changed.setPixel(0, 0, qRgb(1, 2, 3)); // writes to a copy leave the other alone
    EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(LargeImage, SmallOddAndEmptySizesGiveOrdinaryImages)
{
    EXPECT_TRUE(allocateLargeImage(0, 10, QImage::Format_RGB32).isNull());
    EXPECT_TRUE(allocateLargeImage(10, -1, QImage::Format_RGB32).isNull());
    const QImage small = allocateLargeImage(7, 3, QImage::Format_RGB888);
    EXPECT_EQ(small.size(), QSize(7, 3));
    EXPECT_GE(small.bytesPerLine(), 21);
    const QImage odd = allocateLargeImage(1001, 999, QImage::Format_RGB888);
    EXPECT_EQ(odd.bytesPerLine() % 4, 0);
    // 1001 pixels of 3 bytes need 3003 bytes, which is no multiple of 4, so the row has to be
    // padded to 3004 or more.
    EXPECT_GE(odd.bytesPerLine(), 3003);
}
