// Image types: which images may be written as JPEG, and the bitmap header fields callers read.
#include "ImageBytes.h"

#include "platform/image/ImageFile.h"
#include "platform/image/ImageType.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tw::image;
using namespace tw::image::test;

namespace {

// The type is held as a function, not a value, so the image behind it is built or decoded inside
// the running test and not while the case list is put together.
struct JpegCase {
    const char* name;
    std::function<ImageType()> type;
    int bitsPerPixel;
    bool grey;
    bool mayBeJpeg;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.name; }

class ImageTypeJpeg : public ::testing::TestWithParam<JpegCase> {};

TEST_P(ImageTypeJpeg, OnlyTwentyFourBitColourOrEightBitGreyMayBeJpeg)
{
    const ImageType type = GetParam().type();
    EXPECT_EQ(type.bitsPerPixel, GetParam().bitsPerPixel);
    EXPECT_EQ(type.grey, GetParam().grey);
    EXPECT_EQ(mayBeSavedAsJpeg(type), GetParam().mayBeJpeg);
}

// The table decides the result here: the same gradient is mapped to the nearest entries of
// whichever colours are given. The two palette cases differ only in their middle entry,
// 128,128,128 against 255,0,0, and that alone must turn grey from true to false.
QImage indexed(const QList<QRgb>& table)
{
    return gradientImage(4, 4).convertToFormat(QImage::Format_Indexed8, table);
}

// A failed load yields a default ImageType, so the optional is never dereferenced when empty and
// the case goes on to its comparisons.
ImageType loadedType(const QByteArray& bytes)
{
    const auto loaded = loadImageFromData(bytes);
    return loaded ? imageType(*loaded) : ImageType{};
}

// The numbers in each case are the expected bits per pixel, then grey, then the JPEG answer. Eight
// bits alone are not enough: a palette with one red entry is refused, while an all-grey one
// passes.
INSTANTIATE_TEST_SUITE_P(
    Images, ImageTypeJpeg,
    ::testing::Values(
        JpegCase{"Rgb32IsTwentyFourBit", [] { return imageType(gradientImage(4, 4)); }, 24, false, true},
        JpegCase{"Rgb888IsTwentyFourBit", [] { return imageType(gradientImage(4, 4, QImage::Format_RGB888)); }, 24,
                 false, true},
        JpegCase{"Grayscale8IsEightBitGrey", [] { return imageType(gradientImage(4, 4, QImage::Format_Grayscale8)); },
                 8, true, true},
        JpegCase{"GreyPaletteIsEightBitGrey",
                 [] { return imageType(indexed({qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)})); }, 8,
                 true, true},
        JpegCase{"ColourPaletteIsNot",
                 [] { return imageType(indexed({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(255, 255, 255)})); }, 8, false,
                 false},
        JpegCase{"OneBitIsNot", [] { return imageType(gradientImage(4, 4, QImage::Format_Mono)); }, 1, false, false},
        JpegCase{"ThirtyTwoBitWithAlphaIsNot", [] { return imageType(gradientImage(4, 4, QImage::Format_ARGB32)); },
                 32, false, false},
        JpegCase{"Rgb16IsNot", [] { return imageType(gradientImage(4, 4, QImage::Format_RGB16)); }, 16, false, false},
        JpegCase{"LoadedRgbaPngIsNot",
                 [] { return loadedType(makePng(1, 1, 8, 6, {QByteArray("\x01\x02\x03\xFF", 4)})); }, 32, false,
                 false},
        JpegCase{"LoadedFourBitPaletteIsNot",
                 [] {
                     // At four bits a pixel both pixels share one byte: 0x01 is index 0 in the
                     // high half and index 1 in the low half. Both palette entries are grey, yet
                     // grey is expected false because only the eight-bit form counts.
                     return loadedType(makePng(2, 1, 4, 3, {QByteArray("\x01", 1)},
                                               {pngChunk("PLTE", QByteArray("\x00\x00\x00\x80\x80\x80", 6))}));
                 },
                 4, false, false},
        JpegCase{"LoadedGreyJpegIs", [] { return loadedType(qtJpeg(true)); }, 8, true, true},
        JpegCase{"LoadedSixteenBitGreyIsNot", [] { return loadedType(makePng(1, 1, 16, 0, {QByteArray(2, '\x7F')})); },
                 16, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageType, LoadedTypeCarriesTheImageSize)
{
    // Width and height differ, so swapped fields would show. Each of the two rows holds three
    // one-byte grey samples.
    const auto loaded = loadImageFromData(makePng(3, 2, 8, 0, {QByteArray(3, '\0'), QByteArray(3, '\0')}));
    ASSERT_TRUE(loaded.has_value());
    const ImageType type = imageType(*loaded);
    EXPECT_EQ(type.width, 3);
    EXPECT_EQ(type.height, 2);
}

TEST(ImageType, NullImageHasNoType)
{
    // A null image must be accepted and give zero bits, which matches neither 24-bit colour nor
    // 8-bit grey.
    const ImageType type = imageType(QImage());
    EXPECT_EQ(type.bitsPerPixel, 0);
    EXPECT_FALSE(mayBeSavedAsJpeg(type));
}

TEST(ImageType, BitmapHeaderGivesSizeAndBitCount)
{
    const BitmapHeader colour = bitmapHeader(gradientImage(640, 480));
    EXPECT_EQ(colour.width, 640);
    EXPECT_EQ(colour.height, 480);
    EXPECT_EQ(colour.bitCount, 24);
    // The count describes one pixel, not the stored row: three one-bit pixels still report 1,
    // whatever padding the row has.
    EXPECT_EQ(bitmapHeader(gradientImage(3, 5, QImage::Format_Mono)).bitCount, 1);
    EXPECT_EQ(bitmapHeader(gradientImage(3, 5, QImage::Format_ARGB32)).bitCount, 32);
    EXPECT_EQ(bitmapHeader(QImage()).width, 0);
}

} // namespace
