// Loading picture files: resolution carried by the file, file depth, refusal of bad or huge files.
#include "ImageBytes.h"

#include "platform/image/FileBytes.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageType.h"

#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace tw::image;
using namespace tw::image::test;

namespace {

// A 2 × 2 RGB picture with two equal rows; its second column is 40 50 60, which a test below reads
// back.
QByteArray rgbPng(const QList<QByteArray>& extraChunks = {})
{
    const QByteArray row("\x10\x20\x30" "\x40\x50\x60", 6);
    return makePng(2, 2, 8, 2, {row, row}, extraChunks);
}

// The default 7 × 5 picture has 24-byte rows (21 of pixels, 3 of padding), so 120 bytes of pixels
// follow the header.
QByteArray qtBmp(const QImage& image = gradientImage(7, 5))
{
    return qtEncode(image, "bmp");
}

// An expected value of {0, 0} stands for a file that carries no resolution. The bytes are built
// only when the test body calls the function.
struct ResolutionCase {
    const char* name;
    std::function<QByteArray()> bytes;
    Dpi expected;
};

// Failure messages then show the case name and not a dump of the struct.
void PrintTo(const ResolutionCase& c, std::ostream* os) { *os << c.name; }

class ImageLoadResolution : public ::testing::TestWithParam<ResolutionCase> {};

// The axes are compared one by one, so a failure tells which of them is wrong.
TEST_P(ImageLoadResolution, ReportsOnlyTheResolutionTheFileCarries)
{
    const auto loaded = loadImageFromData(GetParam().bytes());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->dpi.x, GetParam().expected.x);
    EXPECT_EQ(loaded->dpi.y, GetParam().expected.y);
}

// Values are converted to dots per inch and rounded. Per metre, 3780 × 0.0254 = 96.01 gives 96 and
// 7874 gives 200. Per centimetre, 118 × 2.54 = 299.72 gives 300, 79 gives 200.66 and so 201, and
// 40 gives 101.6 and so 102. EXIF values are fractions: 600/2 is 300. A JFIF density with a real
// unit wins over EXIF; with unit 0 it is only an aspect ratio and EXIF is used. Each axis is cut
// separately.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageLoadResolution,
    ::testing::Values(
        ResolutionCase{"PngWithoutPhysHasNoResolution", [] { return rgbPng(); }, {0, 0}},
        ResolutionCase{"PngPhysInMetres", [] { return rgbPng({physChunk(11811, 11811, 1)}); }, {300, 300}},
        ResolutionCase{"PngPhysPerAxis", [] { return rgbPng({physChunk(3780, 7874, 1)}); }, {96, 200}},
        ResolutionCase{"PngPhysAspectOnlyIsNone", [] { return rgbPng({physChunk(2, 1, 0)}); }, {0, 0}},
        ResolutionCase{"JpegJfifDotsPerInch", [] { return withJfifDensity(qtJpeg(), 1, 300, 300); }, {300, 300}},
        ResolutionCase{"JpegJfifDotsPerCentimetre", [] { return withJfifDensity(qtJpeg(), 2, 118, 79); }, {300, 201}},
        ResolutionCase{"JpegJfifUnitsZeroIsNone", [] { return withJfifDensity(qtJpeg(), 0, 1, 1); }, {0, 0}},
        ResolutionCase{"JpegJfifUnitsZeroFallsBackToExif",
                       [] { return withExifResolution(withJfifDensity(qtJpeg(), 0, 1, 1), 200, 1, 200, 1, 2); },
                       {200, 200}},
        ResolutionCase{"JpegJfifDensityWinsOverExif",
                       [] { return withExifResolution(withJfifDensity(qtJpeg(), 1, 300, 300), 72, 1, 72, 1, 2); },
                       {300, 300}},
        ResolutionCase{"JpegExifWithoutJfifInches",
                       [] { return withExifResolution(withoutJfif(qtJpeg()), 600, 2, 400, 1, 2); }, {300, 400}},
        ResolutionCase{"JpegExifBigEndianCentimetres",
                       [] { return withExifResolution(withoutJfif(qtJpeg()), 40, 1, 40, 1, 3, true); }, {102, 102}},
        ResolutionCase{"JpegExifUnitNoneIsNone",
                       [] { return withExifResolution(withoutJfif(qtJpeg()), 300, 1, 300, 1, 1); }, {0, 0}},
        ResolutionCase{"JpegWithoutAnyDensityIsNone", [] { return withoutJfif(qtJpeg()); }, {0, 0}},
        ResolutionCase{"BmpPixelsPerMetre", [] { return withBmpPixelsPerMetre(qtBmp(), 11811, 11811); }, {300, 300}},
        ResolutionCase{"BmpZeroPixelsPerMetreIsNone", [] { return withBmpPixelsPerMetre(qtBmp(), 0, 0); }, {0, 0}},
        ResolutionCase{"BmpNegativePixelsPerMetreIsNone", [] { return withBmpPixelsPerMetre(qtBmp(), -5, -5); }, {0, 0}},
        ResolutionCase{"GifNeverCarriesOne", [] { return tinyGif(-1, 0); }, {0, 0}},
        // Resolutions beyond any device are cut to the largest one taken, on every axis.
        ResolutionCase{"JpegExifBillionInchesIsCut",
                       [] { return withExifResolution(withoutJfif(qtJpeg()), 1000000000, 1, 300, 1, 2); },
                       {kMaxDpi, 300}},
        ResolutionCase{"JpegExifLargestRationalIsCut",
                       [] { return withExifResolution(withoutJfif(qtJpeg()), 0xFFFFFFFFu, 1, 0xFFFFFFFFu, 1, 2); },
                       {kMaxDpi, kMaxDpi}},
        ResolutionCase{"JpegExifNineHundredMillionPerCentimetreIsCut",
                       [] { return withExifResolution(withoutJfif(qtJpeg()), 900000000, 1, 900000000, 1, 3); },
                       {kMaxDpi, kMaxDpi}},
        ResolutionCase{"PngPhysLargestIsCut", [] { return rgbPng({physChunk(0x7FFFFFFF, 0xFFFFFFFFu, 1)}); },
                       {kMaxDpi, kMaxDpi}},
        ResolutionCase{"BmpLargestPixelsPerMetreIsCut",
                       [] { return withBmpPixelsPerMetre(qtBmp(), 0x7FFFFFFF, 39370079); }, {kMaxDpi, kMaxDpi}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever resolution a caller sets, the pixels per metre stored with the image (and written into
// BMP and PNG files) stay positive and within their 32-bit fields.
TEST(ImageResolution, AnyResolutionConvertsToPixelsPerMetreWithoutOverflow)
{
    // 300 / 0.0254 = 11811.02, rounded to 11811.
    EXPECT_EQ(pixelsPerMetreFromDpi(300), 11811);
    EXPECT_EQ(pixelsPerMetreFromDpi(0), 0);
    EXPECT_EQ(pixelsPerMetreFromDpi(-5), 0);
    EXPECT_EQ(pixelsPerMetreFromDpi(kMaxDpi), 39370079);
    // The same result as for kMaxDpi: the value is cut before converting. Uncut, the largest int
    // divided by 0.0254 would not fit a signed 32-bit field.
    EXPECT_EQ(pixelsPerMetreFromDpi(std::numeric_limits<int>::max()), 39370079);
    // NaN compares false with everything, so a plain range check could let it through; it must
    // count as no resolution, while infinity is cut like any large value.
    EXPECT_EQ(dpiInRange(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(dpiInRange(std::numeric_limits<double>::infinity()), kMaxDpi);

    auto loaded = loadImageFromData(qtBmp());
    ASSERT_TRUE(loaded.has_value());
    // One axis is out of range and the other normal, to show that cutting the first leaves the
    // second alone.
    setDpi(*loaded, Dpi(1000000000, 300));
    EXPECT_EQ(loaded->image.dotsPerMeterX(), 39370079);
    EXPECT_EQ(loaded->image.dotsPerMeterY(), 11811);
}

// `bitsPerPixel` is the depth stored in the file, which can differ from that of the decoded image.
// `grey` is true here only for 8-bit files whose colours are all grey.
struct DepthCase {
    const char* name;
    std::function<QByteArray()> bytes;
    int bitsPerPixel;
    bool grey;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class ImageLoadDepth : public ::testing::TestWithParam<DepthCase> {};

// Goes through imageType instead of the loaded fields, so the type derived from a loaded picture
// is what gets checked.
TEST_P(ImageLoadDepth, ReportsTheFilesOwnDepthAndGreyFlag)
{
    const auto loaded = loadImageFromData(GetParam().bytes());
    ASSERT_TRUE(loaded.has_value());
    const ImageType type = imageType(*loaded);
    EXPECT_EQ(type.bitsPerPixel, GetParam().bitsPerPixel);
    EXPECT_EQ(type.grey, GetParam().grey);
}

// Entry i is the grey of level i, which makes an 8-bit palette equivalent to plain grey levels.
QList<QRgb> greyRamp()
{
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, i, i));
    return table;
}

// Grey at 16 bits and black-and-white at 1 bit are expected with the grey flag off. The GIF is
// expected at 8 bits although its table has only four entries.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageLoadDepth,
    ::testing::Values(
        DepthCase{"PngGrey8", [] { return makePng(2, 1, 8, 0, {QByteArray("\x00\xFF", 2)}); }, 8, true},
        DepthCase{"PngGrey16", [] { return makePng(1, 1, 16, 0, {QByteArray("\x12\x34", 2)}); }, 16, false},
        DepthCase{"PngRgb8", [] { return rgbPng(); }, 24, false},
        DepthCase{"PngRgba8", [] { return makePng(1, 1, 8, 6, {QByteArray("\x01\x02\x03\x04", 4)}); }, 32, false},
        DepthCase{"PngPalette4",
                  [] {
                      // Two 4-bit pixels share one byte, high half first: 0x01 is index 0 followed
                      // by index 1.
                      return makePng(2, 1, 4, 3, {QByteArray("\x01", 1)},
                                     {pngChunk("PLTE", QByteArray("\xFF\x00\x00\x00\xFF\x00", 6))});
                  },
                  4, false},
        DepthCase{"PngPalette8AllGreyCountsAsGrey",
                  [] {
                      // Both palette entries have equal red, green and blue, so a palette file can
                      // count as grey as well.
                      return makePng(2, 1, 8, 3, {QByteArray("\x00\x01", 2)},
                                     {pngChunk("PLTE", QByteArray("\x10\x10\x10\x80\x80\x80", 6))});
                  },
                  8, true},
        DepthCase{"JpegColour", [] { return qtJpeg(false); }, 24, false},
        DepthCase{"JpegGrey", [] { return qtJpeg(true); }, 8, true},
        DepthCase{"BmpMono", [] { return qtBmp(gradientImage(9, 3, QImage::Format_Mono)); }, 1, false},
        DepthCase{"BmpFourBitPalette",
                  [] {
                      // Qt has no 4-bit image format; it writes an indexed image with 16 colours
                      // or fewer as a 4-bit BMP, and this table has three.
                      return qtBmp(gradientImage(9, 3).convertToFormat(
                          QImage::Format_Indexed8, {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)}));
                  },
                  4, false},
        DepthCase{"BmpEightBitGreyPalette",
                  [] { return qtBmp(gradientImage(9, 3).convertToFormat(QImage::Format_Indexed8, greyRamp())); },
                  8, true},
        DepthCase{"BmpEightBitColourPalette",
                  [] {
                      QList<QRgb> table = greyRamp();
                      // One coloured entry among 256 is enough to make the file count as colour.
                      table[7] = qRgb(255, 0, 0);
                      return qtBmp(gradientImage(9, 3).convertToFormat(QImage::Format_Indexed8, table));
                  },
                  8, false},
        DepthCase{"Bmp24", [] { return qtBmp(); }, 24, false},
        DepthCase{"Gif", [] { return tinyGif(-1, 0); }, 8, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bad files

struct BadFileCase {
    const char* name;
    std::function<QByteArray()> bytes;
    // The default reason, so the truncated and corrupt cases below name one only when it differs.
    LoadFailure failure = LoadFailure::Damaged;
    qint64 declaredWidth = 0; // what the header declares, for an oversize file
    qint64 declaredHeight = 0;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class ImageLoadRefusal : public ::testing::TestWithParam<BadFileCase> {};

// Runs over the same cases as the next test but through the call that returns no reason, so both
// entry points must refuse each file.
TEST_P(ImageLoadRefusal, GivesNothing)
{
    EXPECT_FALSE(loadImageFromData(GetParam().bytes()).has_value());
}

TEST_P(ImageLoadRefusal, SaysWhy)
{
    const LoadAttempt attempt = tryLoadImageFromData(GetParam().bytes());
    EXPECT_FALSE(attempt.loaded.has_value());
    EXPECT_EQ(attempt.failure, GetParam().failure);
    // The declared size is compared only for oversize files; the other cases leave these fields at
    // zero and expect nothing of them.
    if (GetParam().failure == LoadFailure::TooLarge) {
        EXPECT_EQ(attempt.declaredWidth, GetParam().declaredWidth);
        EXPECT_EQ(attempt.declaredHeight, GetParam().declaredHeight);
    }
}

QByteArray cut(const QByteArray& bytes, qsizetype keep) { return bytes.left(keep); }

// Only the frame header is altered; the compressed data still belongs to the 16 × 8 picture.
QByteArray jpegWithOversizeFrame()
{
    QByteArray jpeg = qtJpeg();
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    QByteArray size;
    appendBe16(size, 60000); // height
    appendBe16(size, 60000); // width
    // The marker takes two bytes, the segment length two and the sample precision one, so the size
    // starts 5 bytes in, height before width.
    jpeg.replace(sof + 5, 4, size);
    return jpeg;
}

// Width and height are neighbouring 32-bit fields at 18 and 22, so one 8-byte replacement sets
// both.
QByteArray bmpWithOversizeHeader()
{
    QByteArray bmp = qtBmp();
    QByteArray size;
    appendLe32(size, 40000);
    appendLe32(size, 40000);
    bmp.replace(18, 8, size);
    return bmp;
}

QByteArray gifWithOversizeScreen()
{
    QByteArray gif = tinyGif(-1, 0);
    // Bytes 6 to 9 are the logical screen's width and height, 16 bits each; FF FF is 65535. The
    // image block itself still says 2 × 2.
    gif.replace(6, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
    return gif;
}

// The chunk CRCs are computed over the claimed size and so are correct, which leaves the size as
// the thing to refuse.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // A valid chunk sequence whose IHDR claims a huge picture; the IDAT is tiny.
    return makePng(int(width), int(height), 8, 2, {QByteArray(3, '\0')});
}

// Offsets used here: in the PNG, 29 is the first CRC byte of IHDR (8 + 8 + 13). In the BMP, 28 is
// the bit count, and 12 is the third byte of the pixel offset, so 0x7F there points more than 8
// million bytes in. In the GIF, 25 is the image separator. Dropping two bytes removes the JPEG's
// end marker, or the GIF's block terminator and trailer.
INSTANTIATE_TEST_SUITE_P(
    TruncatedOrCorrupt, ImageLoadRefusal,
    ::testing::Values(
        BadFileCase{"Empty", [] { return QByteArray(); }, LoadFailure::NotAPicture},
        BadFileCase{"NotAPicture", [] { return QByteArray("just some text, not a picture"); },
                    LoadFailure::NotAPicture},
        BadFileCase{"PngHalf", [] { const QByteArray b = rgbPng(); return cut(b, b.size() / 2); }},
        BadFileCase{"PngWithoutIendCrc", [] { const QByteArray b = rgbPng(); return cut(b, b.size() - 1); }},
        BadFileCase{"PngSignatureOnly", [] { return cut(rgbPng(), 8); }},
        BadFileCase{"PngBadHeaderCrc", [] { QByteArray b = rgbPng(); b[29] = char(b[29] ^ 0x55); return b; }},
        BadFileCase{"PngGarbledImageData",
                    [] {
                        QByteArray b = rgbPng();
                        const qsizetype idat = b.indexOf("IDAT");
                        // The first byte after the chunk type starts the zlib stream. The chunk's
                        // CRC is left as it was, so it no longer matches either.
                        b[idat + 4] = 0x00; // zlib header byte
                        return b;
                    }},
        BadFileCase{"PngBadColourType", [] { return makePng(1, 1, 8, 5, {QByteArray(3, '\0')}); }},
        BadFileCase{"JpegHalf", [] { const QByteArray b = qtJpeg(); return cut(b, b.size() / 2); }},
        BadFileCase{"JpegWithoutEndMarker", [] { const QByteArray b = qtJpeg(); return cut(b, b.size() - 2); }},
        BadFileCase{"JpegHeaderOnly", [] { return cut(qtJpeg(), 20); }},
        BadFileCase{"JpegBrokenMarkerChain",
                    [] {
                        QByteArray b = qtJpeg();
                        const qsizetype sof = b.indexOf("\xFF\xC0");
                        // Breaks the FF that starts the frame marker, so a reader stepping from
                        // segment to segment finds no marker where the previous length leads.
                        b[sof] = 0x12;
                        return b;
                    }},
        BadFileCase{"BmpHalf", [] { const QByteArray b = qtBmp(); return cut(b, b.size() / 2); }},
        BadFileCase{"BmpOneByteShort", [] { const QByteArray b = qtBmp(); return cut(b, b.size() - 1); }},
        BadFileCase{"BmpHeaderOnly", [] { return cut(qtBmp(), 30); }},
        BadFileCase{"BmpBadBitCount", [] { QByteArray b = qtBmp(); b[28] = 7; return b; }},
        BadFileCase{"BmpPixelOffsetPastEnd", [] { QByteArray b = qtBmp(); b[12] = 0x7F; return b; }},
        BadFileCase{"GifHalf", [] { const QByteArray b = tinyGif(1, 3); return cut(b, b.size() / 2); }},
        BadFileCase{"GifImageDataCut", [] { const QByteArray b = tinyGif(1, 3); return cut(b, b.size() - 2); }},
        BadFileCase{"GifUnknownBlock", [] { QByteArray b = tinyGif(-1, 0); b[25] = 0x77; return b; }}),
    [](const auto& info) { return std::string(info.param.name); });

// 8193 × 8192 is one column over the limit. The BMP shows the order of the checks: 40000 rows of
// 120000 bytes cannot be in so small a file, so the missing data is reported before the size.
INSTANTIATE_TEST_SUITE_P(
    Oversize, ImageLoadRefusal,
    ::testing::Values(BadFileCase{"PngClaiming40000Square", [] { return pngClaiming(40000, 40000); },
                                  LoadFailure::TooLarge, 40000, 40000},
                      BadFileCase{"PngJustOverTheLimit", [] { return pngClaiming(8193, 8192); },
                                  LoadFailure::TooLarge, 8193, 8192},
                      BadFileCase{"JpegFrame60000Square", [] { return jpegWithOversizeFrame(); },
                                  LoadFailure::TooLarge, 60000, 60000},
                      // Uncompressed, it lacks the rows its header declares: damaged first.
                      BadFileCase{"BmpHeader40000Square", [] { return bmpWithOversizeHeader(); },
                                  LoadFailure::Damaged},
                      BadFileCase{"GifScreen65535Square", [] { return gifWithOversizeScreen(); },
                                  LoadFailure::TooLarge, 65535, 65535}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
    qint64 width;
    qint64 height;
    bool exceeds;
};

class ImageLoadLimit : public ::testing::TestWithParam<LimitCase> {};

// 256 MiB at 4 bytes each is 67,108,864 pixels, exactly 8192 × 8192. That count is still accepted;
// one pixel more is not.
TEST_P(ImageLoadLimit, RefusesMoreThan256MiBAtFourBytesPerPixel)
{
    EXPECT_EQ(exceedsDecodeLimit(GetParam().width, GetParam().height), GetParam().exceeds);
}

// The limit depends on the pixel count and not on the shape, hence the one-pixel-wide cases. In
// the last case the pixel count fits 64 signed bits, but four times that count does not, so the
// check must hold without overflowing.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageLoadLimit,
                         ::testing::Values(LimitCase{8192, 8192, false}, LimitCase{8193, 8192, true},
                                           LimitCase{8192, 8193, true}, LimitCase{4960, 7016, false},
                                           LimitCase{40000, 40000, true}, LimitCase{1, 67108864, false},
                                           LimitCase{1, 67108865, true},
                                           LimitCase{0x7FFFFFFF, 0x7FFFFFFF, true}));

// A blank 1-bit picture: tiny as a file, 1 bit per pixel once Qt decodes it. With Qt's own
// allocation limit switched off, only the loader's header check (4 bytes per pixel) stands
// between an oversize one and a successful decode.
QByteArray blankOneBitPng(int width, int height)
{
    // Rows are whole bytes: 8192 pixels take 1024 bytes and 8193 take 1025.
    const QList<QByteArray> rows(height, QByteArray((width + 7) / 8, '\0'));
    return makePng(width, height, 1, 0, rows);
}

TEST(ImageLoadLimit, HeaderCheckRefusesBeforeDecoding)
{
    const int qtLimit = QImageReader::allocationLimit();
    // Zero switches Qt's limit off. The setting is global to the process, so the guard puts it
    // back even when an ASSERT leaves the test early.
    QImageReader::setAllocationLimit(0);
    const auto restore = qScopeGuard([qtLimit] { QImageReader::setAllocationLimit(qtLimit); });
    // At one bit per pixel this would decode into roughly 8 MiB, so without the header check it
    // would succeed.
    EXPECT_FALSE(loadImageFromData(blankOneBitPng(8193, 8192)).has_value());
    const auto atLimit = loadImageFromData(blankOneBitPng(8192, 8192));
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->image.size(), QSize(8192, 8192));
    EXPECT_EQ(atLimit->bitsPerPixel, 1);
}

// ---- files on disk

TEST(ImageLoad, FileAndMemoryGiveTheSamePicture)
{
    QTemporaryDir dir;
    const QByteArray bytes = rgbPng({physChunk(11811, 11811, 1)});
    const QString path = writeFile(dir.path(), "form.png", bytes);
    const auto fromFile = loadImage(path);
    const auto fromMemory = loadImageFromData(bytes);
    ASSERT_TRUE(fromFile && fromMemory);
    EXPECT_EQ(fromFile->image, fromMemory->image);
    EXPECT_EQ(fromFile->dpi, fromMemory->dpi);
    // Guards against both routes being wrong in the same way: this is the second pixel that rgbPng
    // writes.
    EXPECT_EQ(fromFile->image.pixel(1, 0), qRgb(0x40, 0x50, 0x60));
}

TEST(ImageLoad, FormatComesFromTheContentNotTheName)
{
    QTemporaryDir dir;
    // A loader that trusted the extension would pick the JPEG decoder here.
    const QString path = writeFile(dir.path(), "really-a-png.jpg", rgbPng());
    const auto loaded = loadImage(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->format, QByteArray("png"));
    EXPECT_EQ(loaded->image.size(), QSize(2, 2));
}

TEST(ImageLoad, MissingFileGivesNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(loadImage(dir.path() + "/absent.png").has_value());
    EXPECT_FALSE(loadImage(dir.path()).has_value()); // a folder
}

TEST(ImageLoad, RefusedFilesSayWhy)
{
    QTemporaryDir dir;
    // A missing path and a folder give different reasons, although loadImage returns nothing for
    // both.
    EXPECT_EQ(tryLoadImage(dir.path() + "/absent.png").failure, LoadFailure::Unreadable);
    EXPECT_EQ(tryLoadImage(dir.path()).failure, LoadFailure::NotAFile); // a folder

    // A tiny file whose header declares 60000 x 60000 pixels.
    const LoadAttempt huge = tryLoadImage(writeFile(dir.path(), "huge.png", pngClaiming(60000, 60000)));
    EXPECT_FALSE(huge.loaded.has_value());
    EXPECT_EQ(huge.failure, LoadFailure::TooLarge);
    // The declared size is filled in even though nothing was loaded, so a caller can tell the user
    // what was refused.
    EXPECT_EQ(huge.declaredWidth, 60000);
    EXPECT_EQ(huge.declaredHeight, 60000);

    const QByteArray png = rgbPng();
    // Five bytes less leaves the closing 12-byte IEND chunk incomplete, while the pixel data is
    // still whole.
    EXPECT_EQ(tryLoadImage(writeFile(dir.path(), "cut.png", png.left(png.size() - 5))).failure,
              LoadFailure::Damaged);

    // A file above the byte limit is not read at all (a sparse file: no disk space is used).
    QFile big(dir.filePath(QStringLiteral("big.png")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The file begins with a good picture, so its length is the reason for the refusal.
    big.write(png);
    // One byte above the limit, the smallest size that must be refused.
    ASSERT_TRUE(big.resize(kMaxImageFileBytes + 1));
    big.close();
    EXPECT_EQ(tryLoadImage(big.fileName()).failure, LoadFailure::FileTooLarge);

    const LoadAttempt good = tryLoadImage(writeFile(dir.path(), "good.png", png));
    ASSERT_TRUE(good.loaded.has_value());
    EXPECT_EQ(good.loaded->image.size(), QSize(2, 2));
    // The declared size is reported for a picture that loads, too.
    EXPECT_EQ(good.declaredWidth, 2);
}

TEST(ImageLoad, GifDecodesWithItsTransparentPixel)
{
    // Flag bit 0 turns transparency on and index 3 selects the white entry, which only the bottom
    // right pixel uses.
    const auto loaded = loadImageFromData(tinyGif(1, 3));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->format, QByteArray("gif"));
    const QImage& image = loaded->image;
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    // Only the alpha is checked, as the colour behind a fully transparent pixel does not matter.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
}

TEST(ImageLoad, SetDpiChangesTheSavedResolutionAndTheImage)
{
    auto loaded = loadImageFromData(rgbPng());
    ASSERT_TRUE(loaded.has_value());
    // The resolution must reach both the `dpi` field and the image's own fields: 200 / 0.0254 =
    // 7874.02, stored as 7874.
    setDpi(*loaded, Dpi(200, 0));
    EXPECT_EQ(loaded->dpi, Dpi(200, 200)); // a missing axis takes the other's value
    EXPECT_EQ(loaded->image.dotsPerMeterX(), 7874);
    EXPECT_EQ(loaded->image.dotsPerMeterY(), 7874);
    // With both axes missing there is no value to copy across, so the picture goes back to having
    // no resolution.
    setDpi(*loaded, Dpi());
    EXPECT_TRUE(loaded->dpi.isNone());
}

} // namespace
