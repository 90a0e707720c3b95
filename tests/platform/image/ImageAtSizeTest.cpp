// Decoding a picture at the size it will be shown: JPEGs through the decoder's own downscaling, other files whole.
#include "ImageBytes.h"

#include "platform/image/ImageFile.h"

#include <gtest/gtest.h>

using namespace tw::image;
using namespace tw::image::test;

namespace {

// Two flat halves with one vertical seam at w / 2, so a scaled copy can be checked by sampling far
// from the seam.
QImage blueAndRed(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    return image;
}

TEST(ImageAtSize, ALargeJpegIsDecodedStraightToTheShownSize)
{
    const QByteArray jpeg = qtEncode(blueAndRed(800, 400), "JPEG");
    QSize askedFrom;
    // The callback gets the size from the file header and answers with the size wanted. Recording
    // it proves the question was asked with the full 800 x 400.
    const auto loaded = loadImageFromDataAtSize(jpeg, [&](const HeaderInfo& header) {
        askedFrom = QSize(int(header.width), int(header.height));
        return QSize(200, 100);
    });
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(askedFrom, QSize(800, 400));
    EXPECT_EQ(loaded->image.size(), QSize(200, 100));
    EXPECT_EQ(loaded->fileSize, QSize(800, 400));
    // After scaling, the seam lies at x = 100, so both samples are 80 pixels away from it. JPEG is
    // lossy, hence bounds instead of exact colours.
    EXPECT_LT(qRed(loaded->image.pixel(20, 50)), 40);
    EXPECT_GT(qBlue(loaded->image.pixel(20, 50)), 200);
    EXPECT_GT(qRed(loaded->image.pixel(180, 50)), 200);
}

TEST(ImageAtSize, NearlyFullSizeJpegsAndOtherFormatsDecodeWhole)
{
    // 500 is more than half of 800, and such a JPEG is expected whole. The PNG below stays whole
    // even for an eighth of its size.
    const auto small = [](const HeaderInfo&) { return QSize(500, 250); };
    const auto jpeg = loadImageFromDataAtSize(qtEncode(blueAndRed(800, 400), "JPEG"), small);
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->image.size(), QSize(800, 400));

    const auto png = loadImageFromDataAtSize(qtEncode(blueAndRed(800, 400), "PNG"),
                                             [](const HeaderInfo&) { return QSize(100, 50); });
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->image.size(), QSize(800, 400));
    EXPECT_EQ(png->fileSize, QSize(800, 400));
}

TEST(ImageAtSize, ACutJpegStillDoesNotLoad)
{
    const QByteArray jpeg = qtEncode(blueAndRed(800, 400), "JPEG");
    // The cut removes the end of the scan and the end marker. Asking for a small size must not let
    // such a file through.
    EXPECT_FALSE(loadImageFromDataAtSize(jpeg.left(jpeg.size() / 2), [](const HeaderInfo&) { return QSize(100, 50); })
                     .has_value());
}

} // namespace
