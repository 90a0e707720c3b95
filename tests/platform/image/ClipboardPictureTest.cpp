// The clipboard's picture: none, one put there here, bytes offered by another program, and one declaring a size beyond the limit.
#include "ImageBytes.h"

#include "platform/image/Clipboard.h"
#include "platform/image/ImageFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace tw::image;
using namespace tw::image::test;
using Status = ClipboardPicture::Status;

namespace {

// The clipboard belongs to the application and outlives a single test, so each test clears it
// afterwards and the next one does not see the picture left behind.
class ClipboardPictureTest : public ::testing::Test {
protected:
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // Stores encoded bytes under a format name, unlike setImage, which hands over a QImage. The
    // clipboard takes ownership of the QMimeData, so it must not be deleted here.
    static void offer(const QString& format, const QByteArray& bytes)
    {
        auto* mime = new QMimeData;
        mime->setData(format, bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
    }
};

TEST_F(ClipboardPictureTest, AnEmptyClipboardOrOneWithTextHoldsNoPicture)
{
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(clipboardPicture().status, Status::None);
    QGuiApplication::clipboard()->setText(QStringLiteral("画像ではない"));
    EXPECT_EQ(clipboardPicture().status, Status::None);
}

TEST_F(ClipboardPictureTest, APictureCopiedHereIsTakenAsItIs)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QGuiApplication::clipboard()->setImage(image);
    const ClipboardPicture picture = clipboardPicture();
    ASSERT_EQ(picture.status, Status::Ok);
    EXPECT_EQ(picture.image.size(), QSize(30, 20));
    EXPECT_EQ(picture.image.pixel(5, 5), qRgb(10, 200, 30));
}

TEST_F(ClipboardPictureTest, PictureBytesOfferedByAnotherProgramAreDecoded)
{
    // One row of two RGB pixels, red then blue, so pixel (1, 0) must come out blue. Swapped
    // channels or pixels would show.
    offer(QStringLiteral("image/png"), makePng(2, 1, 8, 2, {QByteArray("\xFF\x00\x00" "\x00\x00\xFF", 6)}));
    const ClipboardPicture picture = clipboardPicture();
    ASSERT_EQ(picture.status, Status::Ok);
    EXPECT_EQ(picture.image.size(), QSize(2, 1));
    EXPECT_EQ(picture.image.pixel(1, 0), qRgb(0, 0, 255));
}

TEST_F(ClipboardPictureTest, APictureDeclaringASizeBeyondTheLimitIsRefusedBeforeDecoding)
{
    // 20000 × 20000 pixels: the header alone says so; the pixel data is not even there.
    offer(QStringLiteral("image/png"), makePng(20000, 20000, 8, 2, {}));
    // At 4 bytes per pixel this is 1.6 billion bytes, far above 256 MiB. The assertion ties the
    // refusal below to the limit.
    ASSERT_TRUE(exceedsDecodeLimit(20000, 20000));
    const ClipboardPicture picture = clipboardPicture();
    EXPECT_EQ(picture.status, Status::TooLarge);
    EXPECT_EQ(picture.declaredSize, QSize(20000, 20000));
    EXPECT_TRUE(picture.image.isNull());
}

TEST_F(ClipboardPictureTest, CorruptPictureBytesHoldNoPicture)
{
    // The signature and IHDR chunk take 33 bytes, so a cut at 40 leaves a valid header and breaks
    // off inside the type name of the IDAT chunk.
    offer(QStringLiteral("image/png"), makePng(2, 1, 8, 2, {QByteArray(6, '\x10')}).left(40));
    EXPECT_EQ(clipboardPicture().status, Status::None);
}

} // namespace
