// Saving BMP, JPEG and PNG files: depth kept, resolution written or left out, transparency, failures.
#include "ImageBytes.h"

#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"
#include "platform/image/ImageType.h"
#include "platform/image/PngTransparency.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace tw::image;
using namespace tw::image::test;

namespace {

QList<QRgb> greyRamp()
{
    // The index equals the brightness it stands for: entry 0 is black, entry 128 is mid grey,
    // entry 255 is white. Indexed8 pictures built on this table are expected to count as grey,
    // just as Grayscale8 ones do.
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, i, i));
    return table;
}

// The hole at (2, 1) has black colour channels under an alpha of 0. A saver that merely dropped
// the alpha would leave black there, while one that lays the picture over white leaves white, so
// the two results can be told apart.
QImage argbWithTransparentHole()
{
    QImage image = gradientImage(6, 4, QImage::Format_ARGB32);
    image.setPixel(2, 1, qRgba(0, 0, 0, 0));
    return image;
}

// ---- BMP depth

struct BmpDepthCase {
    const char* name;
    // A factory rather than a finished picture: the image is built inside the running test, not
    // while gtest registers the cases.
    std::function<QImage()> image;
    // Depth and greyness as loadImage must report them after saving, which can differ from the
    // source: an ARGB32 picture has 32 bits and is expected back with 24.
    int bitsPerPixel;
    bool grey;
};

// gtest finds this overload by argument-dependent lookup and prints the case name in failure
// messages. Without it the parameter would be shown as raw bytes.
void PrintTo(const BmpDepthCase& c, std::ostream* os) { *os << c.name; }

class ImageSaveBmpDepth : public ::testing::TestWithParam<BmpDepthCase> {};

TEST_P(ImageSaveBmpDepth, KeepsTheDepthQtCanWriteAndThePixels)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bmp");
    const QImage image = GetParam().image();
    ASSERT_TRUE(saveBmp(path, image));
    const auto loaded = loadImage(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->bitsPerPixel, GetParam().bitsPerPixel);
    EXPECT_EQ(loaded->grey, GetParam().grey);
    // Has to stop the test on a mismatch, because the loop below reads both pictures with the
    // source's coordinates, which must be valid in each.
    ASSERT_EQ(loaded->image.size(), image.size());
    // Both sides are rebuilt with qRgb, which sets alpha to 255. Only the colours are compared, so
    // the ARGB32 case can pass although its alpha is gone from the file.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qRgb(qRed(loaded->image.pixel(x, y)), qGreen(loaded->image.pixel(x, y)),
                           qBlue(loaded->image.pixel(x, y))),
                      qRgb(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)), qBlue(image.pixel(x, y))))
                << "at " << x << "," << y;
}

// The file is written straight from the picture, without its bytes in memory first: the same bytes.
TEST_P(ImageSaveBmpDepth, TheFileHoldsTheBytesEncodeBmpGives)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bmp");
    const QImage image = GetParam().image();
    // Both passes write to the same path, so the second also shows that the file from the first is
    // replaced and not added to.
    for (const Dpi dpi : {Dpi(200, 400), Dpi()}) {
        ASSERT_TRUE(saveBmp(path, image, dpi));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray expected = encodeBmp(image, dpi);
        // If encoding failed and the file were empty too, the comparison below would pass with
        // nothing compared.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(file.readAll(), expected) << dpi.x;
    }
}

// The width of 11 makes rows end unevenly. At 1 bit a row needs 2 bytes with 5 bits unused, and at
// 24 bits it needs 33 bytes, which BMP pads to 36, so a wrong row length shows up as wrong pixels.
// The last lambda turns each case name into the test's suffix, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageSaveBmpDepth,
    ::testing::Values(
        BmpDepthCase{"MonoStaysOneBit", [] { return gradientImage(11, 3, QImage::Format_Mono); }, 1, false},
        BmpDepthCase{"FewColoursBecomeFourBit",
                     [] {
                         // Three colours do not fit the two entries of a 1-bit palette but do fit
                         // the sixteen of a 4-bit one. The reduced picture is itself the
                         // reference, so colours lost in this conversion do not count against the
                         // saver.
                         return gradientImage(11, 3).convertToFormat(
                             QImage::Format_Indexed8, {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)});
                     },
                     4, false},
        BmpDepthCase{"GreyPaletteStaysEightBitGrey",
                     [] { return gradientImage(11, 3).convertToFormat(QImage::Format_Indexed8, greyRamp()); }, 8,
                     true},
        BmpDepthCase{"Grayscale8BecomesEightBitGrey",
                     [] { return gradientImage(11, 3, QImage::Format_Grayscale8); }, 8, true},
        BmpDepthCase{"Rgb32BecomesTwentyFourBit", [] { return gradientImage(11, 3); }, 24, false},
        BmpDepthCase{"Rgb888BecomesTwentyFourBit", [] { return gradientImage(11, 3, QImage::Format_RGB888); }, 24,
                     false},
        BmpDepthCase{"AlphaIsDroppedToTwentyFourBit", [] { return gradientImage(11, 3, QImage::Format_ARGB32); },
                     24, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- resolution written with each format

enum class Format { Bmp, Jpeg, Png };

// Gives the three savers one signature, so that a parametrised test can run the same body for each
// format. JPEG quality is fixed at 90, and PNG takes its resolution through the options.
bool saveAs(Format format, const QString& path, const QImage& image, Dpi dpi)
{
    switch (format) {
    case Format::Bmp: return saveBmp(path, image, dpi);
    case Format::Jpeg: return saveJpeg(path, image, 90, dpi);
    case Format::Png: {
        PngSaveOptions options;
        options.dpi = dpi;
        return savePng(path, image, options);
    }
    }
    // Each enumerator returns inside the switch, so only a value outside the enum gets here, and
    // it counts as a failed save.
    return false;
}

struct DpiCase {
    const char* name;
    Format format;
    // Written goes to the saver and read is what loading must report. They are separate because
    // they can differ: PNG given {0, 72} reads back as {72, 72}. A lone 300 in the table converts
    // to a Dpi and is expected on both axes.
    Dpi written;
    Dpi read;
};

void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }

class ImageSaveResolution : public ::testing::TestWithParam<DpiCase> {};

TEST_P(ImageSaveResolution, ReloadsWithTheResolutionWritten)
{
    QTemporaryDir dir;
    // The extension names no image format, so the format written depends on the saver called, and
    // loading cannot go by the name.
    const QString path = dir.filePath("out.img");
    QImage image = gradientImage(8, 8);
    // 3780 dots per metre is about 96 dpi (3780 x 0.0254 = 96.01). A leak would therefore read
    // back as 96 where the cases without a resolution expect 0.
    image.setDotsPerMeterX(3780); // what the image says must not leak into a file saved without one
    image.setDotsPerMeterY(3780);
    ASSERT_TRUE(saveAs(GetParam().format, path, image, GetParam().written));
    const auto loaded = loadImage(path);
    ASSERT_TRUE(loaded.has_value());
    // BMP and PNG store whole dots per metre. 300 dpi is 11811.02, and the rounded 11811 comes
    // back as 299.9994, so equality needs rounding to whole dpi when loading.
    EXPECT_EQ(loaded->dpi.x, GetParam().read.x);
    EXPECT_EQ(loaded->dpi.y, GetParam().read.y);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImageSaveResolution,
    ::testing::Values(DpiCase{"Bmp300", Format::Bmp, 300, {300, 300}},
                      DpiCase{"BmpPerAxis", Format::Bmp, {200, 400}, {200, 400}},
                      DpiCase{"BmpNone", Format::Bmp, {}, {0, 0}},
                      DpiCase{"Jpeg300", Format::Jpeg, 300, {300, 300}},
                      DpiCase{"JpegPerAxis", Format::Jpeg, {150, 600}, {150, 600}},
                      DpiCase{"JpegNone", Format::Jpeg, {}, {0, 0}},
                      DpiCase{"Png300", Format::Png, 300, {300, 300}},
                      DpiCase{"PngOneAxisGivenFillsBoth", Format::Png, {0, 72}, {72, 72}},
                      DpiCase{"PngNone", Format::Png, {}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageSave, PngWithoutResolutionHasNoPhysChunk)
{
    const QByteArray png = encodePng(gradientImage(4, 4));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_FALSE(pngHasChunk(png, "pHYs"));
    // The counterpart with 300 dpi shows that pngHasChunk does find the chunk when it is there.
    // The braces fill the options in order: transparent colour, text, resolution.
    EXPECT_TRUE(pngHasChunk(encodePng(gradientImage(4, 4), {std::nullopt, {}, 300}), "pHYs"));
}

TEST(ImageSave, JpegWithoutResolutionWritesAspectOnlyDensity)
{
    const QByteArray jpeg = encodeJpeg(gradientImage(4, 4), 80);
    // The density fields end at byte 17, so 18 bytes are the least that keeps the reads below in
    // range.
    ASSERT_GE(jpeg.size(), 18);
    // The length is given because the literal holds a zero byte, at which a QByteArray built from
    // the pointer alone would stop.
    EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    EXPECT_EQ(int(jpeg[13]), 0);                    // units: aspect ratio only
    EXPECT_EQ(jpeg.mid(14, 4), QByteArray("\x00\x01\x00\x01", 4)); // 1:1
}

// Compares whole encodings byte for byte, which relies on the encoder giving the same output for
// the same picture and quality.
TEST(ImageSave, JpegQualityIsClampedToZeroToHundred)
{
    const QImage image = gradientImage(32, 32);
    EXPECT_EQ(encodeJpeg(image, 250), encodeJpeg(image, 100));
    EXPECT_EQ(encodeJpeg(image, -7), encodeJpeg(image, 0));
    // Without this check, an encoder that ignored the quality altogether would pass the two above.
    EXPECT_NE(encodeJpeg(image, 0), encodeJpeg(image, 100));
}

TEST(ImageSave, GreyImagesBecomeGreyJpegs)
{
    QTemporaryDir dir;
    // Two ways to hold the same kind of picture: real grey samples, and palette indices whose
    // colours are all grey. Both must end up as 8-bit grey, not as colour.
    for (const QImage& image : {gradientImage(8, 8, QImage::Format_Grayscale8),
                                gradientImage(8, 8).convertToFormat(QImage::Format_Indexed8, greyRamp())}) {
        const QString path = dir.filePath("grey.jpg");
        ASSERT_TRUE(saveJpeg(path, image, 90));
        const auto loaded = loadImage(path);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->bitsPerPixel, 8);
        EXPECT_TRUE(loaded->grey);
    }
}

TEST(ImageSave, OpaquePngLaysAlphaOverWhite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("flat.png");
    // Default options name no transparent colour, and this is what makes the PNG opaque.
    ASSERT_TRUE(savePng(path, argbWithTransparentHole()));
    const auto loaded = loadImage(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->bitsPerPixel, 24);
    EXPECT_FALSE(loaded->image.hasAlphaChannel());
    EXPECT_EQ(loaded->image.pixel(2, 1), qRgb(255, 255, 255));
    // A pixel outside the hole keeps its colour, so the white at (2, 1) comes from the
    // transparency and not from a blanked picture.
    EXPECT_EQ(loaded->image.pixel(0, 0), gradientImage(6, 4).pixel(0, 0));
}

TEST(ImageSave, OpaquePngKeepsGreyAndPaletteDepths)
{
    // Goes through memory only, with encodePng feeding loadImageFromData. Grey must stay at 8 bits
    // and mono at 1 instead of being widened to 24.
    const auto grey = loadImageFromData(encodePng(gradientImage(5, 5, QImage::Format_Grayscale8)));
    ASSERT_TRUE(grey.has_value());
    EXPECT_EQ(grey->bitsPerPixel, 8);
    EXPECT_TRUE(grey->grey);
    const auto mono = loadImageFromData(encodePng(gradientImage(5, 5, QImage::Format_Mono)));
    ASSERT_TRUE(mono.has_value());
    EXPECT_EQ(mono->bitsPerPixel, 1);
}

TEST(ImageSave, TransparentPngRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("seal.png");
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(200, 0, 0));
    image.setPixel(2, 1, qRgb(0, 0, 0));
    // One step of red away from the key colour, so any tolerance in the matching would make this
    // pixel transparent and fail the test.
    image.setPixel(1, 1, qRgb(254, 255, 255)); // nearly white stays opaque
    PngSaveOptions options;
    options.transparentColour = QColor(255, 255, 255);
    options.text = QStringLiteral("電子印鑑 seal");
    ASSERT_TRUE(savePng(path, image, options));

    const auto loaded = loadImage(path);
    ASSERT_TRUE(loaded.has_value());
    // Brings the decoded picture to one layout with an explicit alpha channel, whatever format the
    // loader chose for it.
    const QImage argb = loaded->image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The untouched source decides what to expect: (1, 0), (2, 0) and (0, 1) are pure
            // white and must be clear, the other three pixels opaque.
            const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
            EXPECT_EQ(qAlpha(argb.pixel(x, y)), white ? 0 : 255) << x << "," << y;
            // Colour is compared for opaque pixels only, since under an alpha of 0 it has no
            // visible effect.
            if (!white) {
                EXPECT_EQ(argb.pixel(x, y), image.pixel(x, y)) << x << "," << y;
            }
        }
    }
    QImageReader reader(path);
    EXPECT_EQ(reader.text(QString::fromLatin1(kPngTextKey)), options.text);
    EXPECT_EQ(pngTransparentColour(path), QColor(255, 255, 255));
    EXPECT_FALSE(pngAlphaMask(path).has_value()); // one key colour is not an alpha channel
}

TEST(ImageSave, PngTextIsStoredAsLatin1OrUtf8Chunk)
{
    // Each character of this text, é included, exists in Latin-1, so a tEXt chunk can hold it. The
    // Japanese text below does not fit and needs the UTF-8 chunk iTXt.
    const QByteArray latin = encodePng(gradientImage(2, 2), {std::nullopt, QStringLiteral("Form café"), {}});
    EXPECT_TRUE(pngHasChunk(latin, "tEXt"));
    EXPECT_FALSE(pngHasChunk(latin, "iTXt"));
    const QByteArray japanese = encodePng(gradientImage(2, 2), {std::nullopt, QStringLiteral("書式"), {}});
    EXPECT_TRUE(pngHasChunk(japanese, "iTXt"));
    for (const QByteArray& png : {latin, japanese}) {
        // Declared before the reader, so it is destroyed after it: QImageReader only borrows the
        // device.
        QBuffer buffer;
        buffer.setData(png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        EXPECT_FALSE(reader.text(QString::fromLatin1(kPngTextKey)).isEmpty());
        // Decoding the pixels as well shows that the added text chunk leaves the PNG readable.
        EXPECT_FALSE(reader.read().isNull());
    }
}

TEST(ImageSave, TextOfTheSourceImageIsNotWritten)
{
    QImage image = gradientImage(4, 4);
    // Qt's own PNG and JPEG writers store text set on a QImage, so it has to be kept from them for
    // the search below to find nothing.
    image.setText(QStringLiteral("Author"), QStringLiteral("someone"));
    for (const QByteArray& bytes : {encodePng(image), encodeJpeg(image, 80), encodeBmp(image)}) {
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_FALSE(bytes.contains("someone"));
    }
}

// ---- failures leave the target alone

struct FailureCase {
    const char* name;
    Format format;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ImageSaveFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ImageSaveFailure, IntoMissingFolderReturnsFalse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no-such-folder/out.img");
    EXPECT_FALSE(saveAs(GetParam().format, path, gradientImage(4, 4), {}));
    // The missing folder must not be created on the way to a failure.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_P(ImageSaveFailure, OntoAFolderReturnsFalseAndKeepsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(saveAs(GetParam().format, path, gradientImage(4, 4), {}));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_P(ImageSaveFailure, NullImageLeavesExistingFileUntouched)
{
    QTemporaryDir dir;
    const QByteArray old("the previous contents");
    const QString path = writeFile(dir.path(), "existing.img", old);
    EXPECT_FALSE(saveAs(GetParam().format, path, QImage(), {}));
    // The old bytes must survive, so the target may not be opened for truncating before the
    // picture has proved usable.
    EXPECT_EQ(readFile(path), old);
    // The folder listing would also reveal a temporary file left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"existing.img"}); // no leftovers
}

TEST_P(ImageSaveFailure, IntoReadOnlyFolderLeavesExistingFileUntouched)
{
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
#endif
    QTemporaryDir dir;
    const QByteArray old("the previous contents");
    const QString path = writeFile(dir.path(), "existing.img", old);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    // Without write permission no file can be created, renamed or removed in the folder. The
    // execute bit stays so that the path can still be entered and the old file read.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool saved = saveAs(GetParam().format, path, gradientImage(4, 4), {});
    // Write permission comes back before any expectation is checked, since QTemporaryDir needs it
    // to delete the folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(path), old);
}

TEST_P(ImageSaveFailure, SuccessReplacesTheWholeFile)
{
    QTemporaryDir dir;
    // Far larger than any encoding of a 4 x 4 picture. Writing over the start without truncating
    // would leave the size at 100000, which the check below rejects.
    const QString path = writeFile(dir.path(), "existing.img", QByteArray(100000, 'x'));
    ASSERT_TRUE(saveAs(GetParam().format, path, gradientImage(4, 4), {}));
    const QByteArray now = readFile(path);
    EXPECT_LT(now.size(), 100000);
    EXPECT_TRUE(loadImageFromData(now).has_value());
}

// The five tests above run once for each format, fifteen runs in all.
INSTANTIATE_TEST_SUITE_P(Formats, ImageSaveFailure,
                         ::testing::Values(FailureCase{"Bmp", Format::Bmp}, FailureCase{"Jpeg", Format::Jpeg},
                                           FailureCase{"Png", Format::Png}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
