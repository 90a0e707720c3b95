// 24-bit BMP files read from disk a band of rows at a time: the same picture Qt's decoder gives.
#include "ImageBytes.h"

#include "platform/image/BmpRows.h"
#include "platform/image/ImageFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace tw::image;
using namespace tw::image::test;

namespace {

// Byte offsets from the start of the file; both fields are 32-bit little-endian.
constexpr int kInfoHeight = 22;
constexpr int kPixelOffset = 10;

// Each byte goes through uchar first, since a plain char of 0x80 or more could be sign-extended
// and spoil the higher bytes. The caller must make sure that four bytes exist from `at`.
qint32 le32At(const QByteArray& bytes, int at)
{
    return qint32(quint32(uchar(bytes[at])) | quint32(uchar(bytes[at + 1])) << 8 | quint32(uchar(bytes[at + 2])) << 16
                  | quint32(uchar(bytes[at + 3])) << 24);
}

// Overwrites four bytes in place, so the array keeps its length. The unsigned cast gives negative
// values their two's complement form: -6 is stored as FA FF FF FF.
void putLe32At(QByteArray& bytes, int at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((quint32(value) >> (8 * i)) & 0xFF);
}

// The same BMP with its rows stored from the top (a negative height), as some programs write them.
QByteArray topDown(const QByteArray& bottomUp)
{
    QByteArray out = bottomUp;
    const int width = le32At(bottomUp, 18);
    const int height = le32At(bottomUp, kInfoHeight);
    const int offset = le32At(bottomUp, kPixelOffset);
    // Rows are padded to a multiple of four bytes: at width 5, (120 + 31) / 32 = 4 words, so 16
    // bytes for 15 bytes of pixels.
    const int rowBytes = ((width * 24 + 31) / 32) * 4;
    // Rows are taken from the untouched input, because `out` is already partly overwritten. With 6
    // rows, row 0 receives row 5 and row 5 receives row 0.
    for (int r = 0; r < height; ++r)
        out.replace(offset + r * rowBytes, rowBytes, bottomUp.mid(offset + (height - 1 - r) * rowBytes, rowBytes));
    putLe32At(out, kInfoHeight, -height);
    return out;
}

// The reference decode. Naming the format keeps Qt from choosing a decoder by itself; a failed
// read gives a null image, which the caller checks for.
QImage qtDecoded(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

// The bytes come from a function so that each file is built when its test runs, not when the cases
// are registered.
struct BmpCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

// GoogleTest picks this up by argument lookup and prints the case name in place of the struct's
// raw bytes.
void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.name; }

class BmpRowsRead : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpRowsRead, GivesThePictureQtDecodesWithItsResolution)
{
    QTemporaryDir dir;
    const QByteArray bytes = GetParam().bytes();
    const std::optional<LoadAttempt> read = tryLoadRgbBmp(writeFile(dir.path(), "store.bmp", bytes));
    // Two levels are checked: an empty optional means the reader does not take this kind of file,
    // while an attempt without `loaded` means it took the file and failed.
    ASSERT_TRUE(read && read->loaded);
    const QImage expected = qtDecoded(bytes);
    ASSERT_FALSE(expected.isNull());
    const QImage& image = read->loaded->image;
    EXPECT_EQ(image.format(), expected.format());
    EXPECT_EQ(image, expected);
    // Compared separately, because QImage's equality looks at the picture and not at its
    // resolution.
    EXPECT_EQ(image.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(image.dotsPerMeterY(), expected.dotsPerMeterY());
    // And what the loader reports of it is what it reports of the same bytes decoded by Qt.
    const std::optional<LoadedImage> viaQt = loadImageFromData(bytes);
    ASSERT_TRUE(viaQt);
    EXPECT_EQ(read->loaded->dpi, viaQt->dpi);
    EXPECT_EQ(read->loaded->fileSize, viaQt->fileSize);
    EXPECT_EQ(read->loaded->bitsPerPixel, 24);
    EXPECT_FALSE(read->loaded->grey);
    EXPECT_EQ(read->loaded->format, QByteArray("bmp"));
}

// The cases vary row padding, row order, band count and the resolution fields. 11811 pixels per
// metre times 0.0254 is 299.9994, hence 300 dots per inch; the negative and zero values check that
// both routes treat such fields alike.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpRowsRead,
    ::testing::Values(
        // Odd widths pad each row to four bytes.
        BmpCase{"BottomUpOddWidth", [] { return qtEncode(gradientImage(7, 5), "bmp"); }},
        BmpCase{"TopDown", [] { return topDown(qtEncode(gradientImage(5, 6), "bmp")); }},
        BmpCase{"OnePixel", [] { return qtEncode(gradientImage(1, 1), "bmp"); }},
        // More rows than one band holds.
        BmpCase{"ManyBands", [] { return qtEncode(gradientImage(1203, 1100), "bmp"); }},
        BmpCase{"ThreeHundredDpi", [] { return withBmpPixelsPerMetre(qtEncode(gradientImage(4, 3), "bmp"), 11811, 11811); }},
        BmpCase{"NegativePixelsPerMetre", [] { return withBmpPixelsPerMetre(qtEncode(gradientImage(4, 3), "bmp"), -5, -7); }},
        BmpCase{"NoPixelsPerMetre", [] { return withBmpPixelsPerMetre(qtEncode(gradientImage(4, 3), "bmp"), 0, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpRows, OtherKindsOfBmpAreLeftToTheGeneralLoader)
{
    QTemporaryDir dir;
    QImage grey = gradientImage(6, 4, QImage::Format_Grayscale8);
    const QString eightBit = writeFile(dir.path(), "grey.bmp", qtEncode(grey, "bmp"));
    // No value at all, as opposed to a failed attempt, so that the general loader still gets its
    // turn; loadImage below then reads the same file at 8 bits.
    EXPECT_FALSE(tryLoadRgbBmp(eightBit).has_value());
    const auto loaded = loadImage(eightBit);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->bitsPerPixel, 8);
    // The content is PNG under a .bmp name, so a decision made from the name would show up here.
    EXPECT_FALSE(tryLoadRgbBmp(writeFile(dir.path(), "png.bmp", qtEncode(gradientImage(3, 3), "png"))).has_value());
    EXPECT_FALSE(tryLoadRgbBmp(dir.path() + "/absent.bmp").has_value());
}

TEST(BmpRows, AFileShorterThanItsRowsIsDamagedAndAHugeOneTooLarge)
{
    QTemporaryDir dir;
    const QByteArray bmp = qtEncode(gradientImage(9, 9), "bmp");
    // A 9-pixel row takes 28 bytes, 27 of pixels and 1 of padding, so nine rows need 252 bytes
    // after the header. Dropping 3 leaves the last stored row incomplete.
    const LoadAttempt cut = tryLoadImage(writeFile(dir.path(), "cut.bmp", bmp.left(bmp.size() - 3)));
    EXPECT_FALSE(cut.loaded);
    EXPECT_EQ(cut.failure, LoadFailure::Damaged);

    // 10000 × 6711 pixels (more than the decode limit) in a file holding all their rows: refused
    // from the header, before any row is read.
    QByteArray huge = bmp;
    // 10000 × 6711 is 67,110,000 pixels, just above the 67,108,864 that 8192 × 8192 gives; one row
    // fewer would be within the limit.
    putLe32At(huge, 18, 10000);
    putLe32At(huge, kInfoHeight, 6711);
    const QString hugePath = writeFile(dir.path(), "huge.bmp", huge.left(54));
    QFile file(hugePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A row of 10000 pixels is exactly 30000 bytes and needs no padding. The file must have its
    // full length, or it could be reported as damaged instead of too large.
    ASSERT_TRUE(file.resize(qint64(54) + qint64(30000) * 6711)); // sparse: no disk space is used
    file.close();
    const std::optional<LoadAttempt> tooLarge = tryLoadRgbBmp(hugePath);
    ASSERT_TRUE(tooLarge);
    EXPECT_FALSE(tooLarge->loaded);
    EXPECT_EQ(tooLarge->failure, LoadFailure::TooLarge);
    EXPECT_EQ(tooLarge->declaredWidth, 10000);
    EXPECT_EQ(tooLarge->declaredHeight, 6711);
}

} // namespace
