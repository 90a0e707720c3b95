// The quick PNG writer of scratch files: exact pixels back, 24-bit colour, whole files only.
#include "platform/image/ImageFile.h"
#include "platform/image/PngChunks.h"
#include "platform/image/QuickPng.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tw::image;

namespace {

// Every pixel a different mix, so that any lost or shifted byte shows.
QImage mixedColours(int width, int height)
{
    // The mask keeps each sample in one byte by wrapping round: at (40, 3) red is 283 & 255 = 27,
    // green 39 and blue 120.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 13) & 255, (x * y) & 255));
    return image;
}

} // namespace

TEST(QuickPng, PixelsComeBackExactlyFromA24BitColourFile)
{
    // A row of 301 pixels takes 903 bytes, which is no multiple of 4, so row padding written by
    // mistake would shift the pixels that follow.
    const QImage image = mixedColours(301, 77);
    const QByteArray png = encodeQuickPng(image);
    ASSERT_FALSE(png.isEmpty());
    const auto chunks = pngChunks(png);
    ASSERT_TRUE(chunks.has_value());
    const auto header = pngChunkData(png, *chunks, "IHDR");
    ASSERT_TRUE(header.has_value());
    // The header chunk starts with width and height at four bytes each, which puts the bit depth
    // at offset 8 and the colour type at offset 9.
    EXPECT_EQ(header->at(8), 8); // bits a sample
    EXPECT_EQ(header->at(9), 2); // RGB without alpha
    EXPECT_FALSE(pngChunkData(png, *chunks, "tRNS").has_value());

    const auto loaded = loadImageFromData(png);
    ASSERT_TRUE(loaded.has_value());
    // QImage's comparison also looks at the format, so the loaded image is brought to RGB32 first.
    EXPECT_EQ(loaded->image.convertToFormat(QImage::Format_RGB32), image);
}

TEST(QuickPng, AlphaIsLaidOverWhite)
{
    QImage image(4, 1, QImage::Format_ARGB32);
    // Clear black is the telling input: dropping alpha would leave black, while laying it over
    // white gives white.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));
    image.setPixel(2, 0, qRgba(0, 0, 255, 255));
    image.setPixel(3, 0, qRgba(0, 0, 0, 0));
    const auto loaded = loadImageFromData(encodeQuickPng(image));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_FALSE(loaded->image.hasAlphaChannel());
    EXPECT_EQ(loaded->image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(loaded->image.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(loaded->image.pixel(2, 0), qRgb(0, 0, 255));
}

TEST(QuickPng, NothingIsWrittenForANullImage)
{
    QTemporaryDir dir;
    EXPECT_TRUE(encodeQuickPng(QImage()).isEmpty());
    EXPECT_FALSE(saveQuickPng(dir.path() + "/none.png", QImage()));
    // Neither the target nor a part file may remain, so the whole folder is listed and not just
    // the one name.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(QuickPng, ASaveReplacesTheFileAndLeavesNoPartBehind)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/scratch.png";
    ASSERT_TRUE(saveQuickPng(path, mixedColours(20, 10)));
    // The second picture has another size, so reading back the first one could not pass the
    // comparison.
    const QImage second = mixedColours(33, 5);
    ASSERT_TRUE(saveQuickPng(path, second));
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), second);
    // An exact listing also catches a leftover part file under any name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"scratch.png"});
}

TEST(QuickPng, AFailedSaveSaysSo)
{
    QTemporaryDir dir;
    // A folder where the file should go, and a folder that is not there.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.png"));
    // A folder already holds the target name, so the finished data cannot take its place. The save
    // must report that, leave the folder alone and remove its own part file.
    EXPECT_FALSE(saveQuickPng(dir.path() + "/taken.png", mixedColours(5, 5)));
    EXPECT_TRUE(QFileInfo(dir.path() + "/taken.png").isDir());
    EXPECT_FALSE(QFile::exists(dir.path() + "/taken.png.part"));
    // A missing folder is a failure for the caller to handle; the save is not expected to create
    // it.
    EXPECT_FALSE(saveQuickPng(dir.path() + "/missing/file.png", mixedColours(5, 5)));
}
