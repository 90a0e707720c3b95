// LoadSeal per kind of file: the seal's size on the page, the too-big limits, transparency made white, the contrast step; PDF seals through the real converter.
#include "ImageBytes.h"

#include "formimage/PixelAdjustment.h"
#include "formtools/ConverterSupport.h"
#include "inserts/SealLoading.h"
#include "platform/image/ImageSave.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace tw::inserts;
using namespace tw::image::test;

namespace {

// Builds small picture files in memory, writes them to a temporary folder and gives them to
// LoadSeal, then compares the status, the pixels kept, the box in twips and a few probed colours
// with a table of cases. The helpers at the top produce bytes with a chosen resolution or
// transparency, and the table calls them when a case runs. PDF seals have their own fixture,
// because the converter must be installed in the temporary folder before a page can be loaded. The
// last part checks the contrast arithmetic on single pixels, which explains the greys expected in
// the table.
constexpr QRgb kRed = 0xffc80000;   // (200, 0, 0)
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kWhite = 0xffffffff;

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QRgb grey(int v) { return qRgb(v, v, v); }

// A dpi of 0 stands for a picture without a resolution. The table then expects screen pixels: 40
// pixels at 15 twips give a box 600 twips wide.
QByteArray png(const QImage& image, int dpi = 0)
{
    return tw::image::encodePng(image, {std::nullopt, {}, tw::image::Dpi(dpi)});
}

// Left half fully transparent, right half red.
QByteArray pngWithAlpha()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(kRed);
    // The transparent pixels are stored as black with alpha 0. If the loader dropped the alpha
    // without laying the picture over white, the probe at (5, 10) would see black.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return qtEncode(image, "PNG");
}

// Left half green, named transparent by a tRNS chunk; right half red.
QByteArray pngWithKeyColour()
{
    // The image has no alpha channel, so its transparency comes solely from the colour named to
    // encodePng. That colour must equal kGreen exactly, since a tRNS colour key matches exact
    // values.
    QImage image = filled(40, 20, kRed);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, kGreen);
    return tw::image::encodePng(image, {QColor(0, 255, 0), {}, {}});
}

// Units 1 means dots per inch in a JFIF header, so the dpi can be written there unchanged.
QByteArray jpeg(const QImage& image, int dpi)
{
    // Units 0 with density 1:1 is an aspect ratio only: no resolution.
    return dpi > 0 ? withJfifDensity(qtEncode(image, "JPEG"), 1, dpi, dpi)
                   : withJfifDensity(qtEncode(image, "JPEG"), 0, 1, 1);
}

QByteArray bmp(const QImage& image, int dpi)
{
    // BMP stores pixels per metre as a whole number, hence the rounding: 300 / 0.0254 is 11811.02,
    // which becomes 11811. Zero is written when the case wants no resolution.
    const int perMetre = dpi > 0 ? int(dpi / 0.0254 + 0.5) : 0;
    return withBmpPixelsPerMetre(qtEncode(image, "BMP"), perMetre, perMetre);
}

// The 2 × 2 GIF with a logical screen `width` pixels wide (Qt decodes to that size).
QByteArray gif(int transparentIndex, int width = 2)
{
    // A negative index asks for a GIF without transparency. It is passed on as −1 in the first
    // argument, and the second is held at 0 so that no negative index reaches the bytes.
    QByteArray bytes = tinyGif(transparentIndex >= 0 ? 0x01 : -1, std::max(transparentIndex, 0));
    // The width follows the six signature bytes of the GIF. For 561 (0x231) the two bytes are 0x31
    // and 0x02. Widening the screen this way reaches the size limit without encoding a larger
    // picture.
    bytes[6] = char(width & 0xff); // the logical screen's width, little-endian
    bytes[7] = char(width >> 8);
    return bytes;
}

} // namespace

namespace {

struct Probe {
    QPoint at;
    QRgb colour;
    // Zero demands the exact colour. The JPEG cases allow 3 or 8 because the compression is lossy
    // and the contrast step enlarges its small errors.
    int tolerance = 0;
};

// One row of the table. The bytes are a function, so a large picture is built when its own case
// runs and not while the tests are being registered. Size, box and probes are checked just for
// rows that expect Loaded; rows without probes check the size limits alone.
struct LoadCase {
    const char* name;
    const char* fileName;
    std::function<QByteArray()> bytes;
    SealLoadStatus status;
    QSize size = {}; // picStamp's pixels, when loaded
    QSize box = {};  // its size on the page, twips
    std::optional<Probe> probe = std::nullopt;
    std::optional<Probe> probe2 = std::nullopt;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Compares red, green and blue separately and leaves alpha out; the loading test checks the
// absence of an alpha channel by itself.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class LoadingASeal : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadingASeal, KeepsItsPixelsAndGivesItsSizeOnThePageOrRefusesIt)
{
    const LoadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = writeFile(dir.path(), QString::fromLatin1(c.fileName), c.bytes());
    ASSERT_FALSE(path.isEmpty());

    // The two 15s are the twips per pixel behind the expected boxes, so 561 pixels without a
    // resolution come to 8415 twips.
    const SealLoadResult result = LoadSeal(path, SealLoadContext{15, 15, dir.path(), 30000});

    ASSERT_EQ(result.status, c.status);
    // A refused file must leave no picture behind, whatever the reason, so a caller cannot place
    // half a result.
    if (c.status != SealLoadStatus::Loaded) {
        EXPECT_TRUE(result.picStamp.isNull());
        return;
    }
    // This has to be an ASSERT: the probes below read fixed positions, which lie inside the
    // picture only if its size is right.
    ASSERT_EQ(result.picStamp.size(), c.size);
    // Transparency has to be resolved during loading. The probes on the transparent cases then
    // show that it became white.
    EXPECT_FALSE(result.picStamp.hasAlphaChannel());
    EXPECT_EQ(result.boxTwips, c.box);
    for (const auto& probe : {c.probe, c.probe2}) {
        if (!probe)
            continue;
        const QRgb seen = result.picStamp.pixel(probe->at);
        EXPECT_TRUE(near(seen, probe->colour, probe->tolerance))
            << "at " << probe->at.x() << "," << probe->at.y() << ": " << qRed(seen) << " " << qGreen(seen) << " "
            << qBlue(seen);
    }
}

// Sizes at 15 twips per pixel. A seal keeps its own pixels (up to 600 dpi of its box). With a
// resolution its box is w × 1440 / dpi twips wide (a PNG's height keeps the proportions), after one
// contrast step for JPEG and BMP (grey 150 becomes 104); without one its pixels are screen pixels.
INSTANTIATE_TEST_SUITE_P(
    Formats, LoadingASeal,
    ::testing::Values(
        LoadCase{"PngWithoutResolution", "s.png", [] { return png(filled(40, 20, kRed)); }, SealLoadStatus::Loaded,
                 {40, 20}, {600, 300}, Probe{{10, 10}, kRed}},
        LoadCase{"PngAt300Dpi", "s.png", [] { return png(filled(600, 300, grey(150)), 300); },
                 SealLoadStatus::Loaded, {600, 300}, {2880, 1440}, Probe{{300, 150}, grey(150)}},
        LoadCase{"PngAlphaOverWhite", "s.png", pngWithAlpha, SealLoadStatus::Loaded, {40, 20}, {600, 300},
                 Probe{{5, 10}, kWhite}, Probe{{35, 10}, kRed}},
        LoadCase{"PngKeyColourWhite", "s.png", pngWithKeyColour, SealLoadStatus::Loaded, {40, 20}, {600, 300},
                 Probe{{5, 10}, kWhite}, Probe{{35, 10}, kRed}},
        LoadCase{"GifTransparentWhite", "s.gif", [] { return gif(0); }, SealLoadStatus::Loaded, {2, 2}, {30, 30},
                 Probe{{0, 0}, kWhite}, Probe{{1, 0}, kGreen}},
        LoadCase{"JpegWithoutResolution", "s.jpg", [] { return jpeg(filled(40, 20, grey(150)), 0); },
                 SealLoadStatus::Loaded, {40, 20}, {600, 300}, Probe{{20, 10}, grey(150), 3}},
        LoadCase{"JpegAt200Dpi", "s.jpg", [] { return jpeg(filled(400, 200, grey(150)), 200); },
                 SealLoadStatus::Loaded, {400, 200}, {2880, 1440}, Probe{{200, 100}, grey(104), 8}},
        LoadCase{"BmpAt300Dpi", "s.bmp", [] { return bmp(filled(300, 300, grey(150)), 300); },
                 SealLoadStatus::Loaded, {300, 300}, {1440, 1440}, Probe{{150, 150}, grey(104)}},
        // 180 pixels at 300 dpi: 15.24 mm, not the 58 screen pixels (15.35 mm) of a rounded box.
        LoadCase{"JpegSealOf1524MmAt300Dpi", "s.jpg", [] { return jpeg(filled(180, 180, grey(150)), 300); },
                 SealLoadStatus::Loaded, {180, 180}, {864, 864}, Probe{{90, 90}, grey(104), 8}},
        // Finer than 600 dpi of its box: reduced to 600 dpi.
        LoadCase{"PngAt1200DpiKeeps600Dpi", "s.png", [] { return png(filled(1200, 600, kRed), 1200); },
                 SealLoadStatus::Loaded, {600, 300}, {1440, 720}, Probe{{300, 150}, kRed}},
        LoadCase{"NameInCapitalsTakesPngRules", "S.PNG", [] { return png(filled(600, 300, grey(150)), 300); },
                 SealLoadStatus::Loaded, {600, 300}, {2880, 1440}, Probe{{300, 150}, grey(150)}},
        LoadCase{"PngNamedBmpTakesGeneralRules", "s.bmp", [] { return png(filled(600, 300, grey(150)), 300); },
                 SealLoadStatus::Loaded, {600, 300}, {2880, 1440}, Probe{{300, 150}, grey(104)}},
        // 8420 twips: 561 pixels fit (8415), 562 do not (8430).
        LoadCase{"PngAtTheLimit", "s.png", [] { return png(filled(561, 2, kRed)); }, SealLoadStatus::Loaded, {561, 2},
                 {8415, 30}},
        LoadCase{"PngTooBig", "s.png", [] { return png(filled(562, 2, kRed)); }, SealLoadStatus::TooBig, {}},
        LoadCase{"PngAt144DpiExactly8420Twips", "s.png", [] { return png(filled(842, 2, kRed), 144); },
                 SealLoadStatus::Loaded, {842, 2}, {8420, 20}},
        LoadCase{"PngAt144DpiTooBig", "s.png", [] { return png(filled(843, 2, kRed), 144); }, SealLoadStatus::TooBig,
                 {}},
        LoadCase{"GifAtTheLimit", "s.gif", [] { return gif(-1, 561); }, SealLoadStatus::Loaded, {561, 2}, {8415, 30}},
        LoadCase{"GifTooBig", "s.gif", [] { return gif(-1, 562); }, SealLoadStatus::TooBig, {}},
        // 35000 twips: 2333 pixels fit (34995), 2334 do not.
        LoadCase{"BmpAtTheLimit", "s.bmp", [] { return bmp(filled(2333, 1, kRed), 0); }, SealLoadStatus::Loaded,
                 {2333, 1}, {34995, 15}},
        LoadCase{"BmpTooBig", "s.bmp", [] { return bmp(filled(2334, 1, kRed), 0); }, SealLoadStatus::TooBig, {}},
        // At 96 dpi W is the pixel width, and W + 1 pixels are judged: 2332 fit, 2333 do not.
        LoadCase{"JpegAt96DpiAtTheLimit", "s.jpg", [] { return jpeg(filled(2332, 8, kRed), 96); },
                 SealLoadStatus::Loaded, {2332, 8}, {34980, 120}},
        LoadCase{"JpegAt96DpiTooBig", "s.jpg", [] { return jpeg(filled(2333, 8, kRed), 96); },
                 SealLoadStatus::TooBig, {}},
        LoadCase{"BeyondTheDecodeLimit", "s.png", [] { return makePng(20000, 20000, 8, 2, {QByteArray(3, '\0')}); },
                 SealLoadStatus::Unloadable, {}},
        LoadCase{"TallNarrowPictureWhoseBoxIsBeyondTheDecodeLimit", "s.jpg",
                 [] { return jpeg(filled(2, 60000, kRed), 1); }, SealLoadStatus::Unloadable, {}},
        LoadCase{"NotAPicture", "s.png", [] { return QByteArray("not a picture at all"); },
                 SealLoadStatus::Unloadable, {}},
        LoadCase{"CutShort", "s.jpg", [] { return jpeg(filled(40, 20, kRed), 0).left(200); },
                 SealLoadStatus::Unloadable, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST needs no table row, since there are no bytes to write. The parameterised cases run
// under the prefix Formats, so the two sets do not clash. The status must come from the absent
// file, as the context is left at its defaults.
TEST(LoadingASeal, AMissingFileIsUnloadable)
{
    QTemporaryDir dir;
    EXPECT_EQ(LoadSeal(dir.filePath("gone.png"), {}).status, SealLoadStatus::Unloadable);
}

// ---- PDF seals ----------------------------------------------------------------------------------

class PdfSeal : public ::testing::Test {
protected:
    // The folder is made ready before the test body starts, and a failed ASSERT here keeps the
    // body from running. The converter is not installed at this point, because one test needs to
    // see what happens without it.
    void SetUp() override
    {
        temp = dir.path() + "/tmp";
        ASSERT_TRUE(tw::test::makePrivate(temp));
    }
    // Hands over the same folder that installConverter fills. Passing another one would make the
    // loads end in NoConverter.
    SealLoadResult load(const QString& path) const { return LoadSeal(path, SealLoadContext{15, 15, temp, 30000}); }

    QTemporaryDir dir;
    QString temp;
};

// A 2 × 1 inch page: red on its left half, white on its right.
bool writeSealPdf(const QString& path)
{
    QPdfWriter writer(path);
    // Page size, zero margins and 300 units per inch together make the page 600 × 300 units with
    // its origin in the corner. The 300 × 300 rectangle painted below is therefore exactly the
    // left half.
    writer.setPageSize(QPageSize(QSizeF(2, 1), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.fillRect(QRect(0, 0, 300, 300), QColor(220, 0, 0));
    // Ending the painter finishes the PDF, so its result tells whether the file was completed. The
    // callers load the file only after this returned true.
    return painter.end();
}

TEST_F(PdfSeal, PageOneIsSizedByItsResolutionAndTheConverterOutputIsGone)
{
    ASSERT_TRUE(tw::test::installConverter(temp));
    // The extension in capitals also shows that a PDF is recognised whatever the case of its name.
    const QString pdf = dir.filePath("seal.PDF");
    ASSERT_TRUE(writeSealPdf(pdf));

    const SealLoadResult result = load(pdf);

    ASSERT_EQ(result.status, SealLoadStatus::Loaded);
    // 2 inches × 1440 are 2880 twips. The tolerance of 15 is one screen pixel, which leaves room
    // for the converter rounding its page size.
    EXPECT_NEAR(result.boxTwips.width(), 2880, 15); // 2 inches, by 192 screen pixels
    EXPECT_NEAR(result.boxTwips.height(), 1440, 15);
    // The converter's own pixels are kept (at least as many as the screen shows).
    const QImage& seal = result.picStamp;
    EXPECT_GE(seal.width(), 192);
    EXPECT_NEAR(double(seal.width()) / seal.height(), 2.0, 0.05);
    // The positions are given as parts of a 192 pixel width, because the converter decides the
    // real width. 40/192 lies well inside the red half and 150/192 well inside the white one, away
    // from the blurred edge.
    EXPECT_TRUE(near(seal.pixel(seal.width() * 40 / 192, seal.height() / 2), qRgb(220, 0, 0), 30));
    EXPECT_TRUE(near(seal.pixel(seal.width() * 150 / 192, seal.height() / 2), kWhite, 5));
    // The page picture is an intermediate file, and loading must remove it once the seal is in
    // memory.
    EXPECT_TRUE(tw::test::converterOutput(temp).isEmpty());
}

TEST_F(PdfSeal, AFileThatIsNoPdfOrNoConverterGivesTheConvertersReason)
{
    const QString fake = writeFile(dir.path(), "fake.pdf", "not a pdf");
    const QString pdf = dir.filePath("seal.pdf");
    ASSERT_TRUE(writeSealPdf(pdf));

    // This load must come before the converter is installed. The PDF itself is good, so the
    // failure can be due to nothing but the absent converter.
    const SealLoadResult none = load(pdf);
    EXPECT_EQ(none.status, SealLoadStatus::PdfFailed);
    EXPECT_EQ(none.pdf.status, tw::pdf::PdfRunStatus::NoConverter);

    ASSERT_TRUE(tw::test::installConverter(temp));
    // With the converter in place, the reason moves from NoConverter to Damaged. Both arrive as
    // PdfFailed, and the nested status tells them apart.
    const SealLoadResult damaged = load(fake);
    EXPECT_EQ(damaged.status, SealLoadStatus::PdfFailed);
    EXPECT_EQ(damaged.pdf.status, tw::pdf::PdfRunStatus::Damaged);
    EXPECT_TRUE(damaged.picStamp.isNull());
}

// ---- the contrast step ---------------------------------------------------------------------------

struct ContrastCase {
    int contrast;
    int in;
    int out;
};

// The table shows 170 as the value that stays put. At contrast 70, 150 lies 20 below it and falls
// to 104, while 200 lies 30 above it and is stopped at 255. At −100 the tested values 0, 150 and
// 255 fall together on 170.
class ContrastStep : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastStep, MovesEachChannelAsTheAdjustmentSays)
{
    const ContrastCase& c = GetParam();
    QImage picture(3, 1, QImage::Format_RGB32);
    // Three pixels carry the input in different company: in all channels, in red beside other
    // values, and in blue alone. At contrast 70, a step that mixed channels or exchanged red and
    // blue would change the second or third result.
    picture.setPixel(0, 0, qRgb(c.in, c.in, c.in));
    picture.setPixel(1, 0, qRgb(c.in, 170, 0));
    picture.setPixel(2, 0, qRgb(0, 0, c.in));
    QImage result;
    // A case with the seal's own contrast goes through sealContrastStep. Other values go straight
    // to the pixel adjustment, which the seal step has no parameter for.
    if (c.contrast == SealContrast) {
        result = sealContrastStep(picture);
    } else {
        tw::formimage::PixelArray pixels = tw::formimage::ReadPixels(picture);
        tw::formimage::AdjustPixels(pixels, c.contrast, 0);
        result = tw::formimage::WritePixels(pixels);
    }
    ASSERT_EQ(result.size(), picture.size());
    EXPECT_EQ(qRed(result.pixel(0, 0)), c.out);
    EXPECT_EQ(qGreen(result.pixel(0, 0)), c.out);
    EXPECT_EQ(qRed(result.pixel(1, 0)), c.out);
    EXPECT_EQ(qBlue(result.pixel(2, 0)), c.out);
}

INSTANTIATE_TEST_SUITE_P(Values, ContrastStep,
                         ::testing::Values(ContrastCase{70, 170, 170}, ContrastCase{70, 200, 255},
                                           ContrastCase{70, 150, 104}, ContrastCase{70, 0, 0},
                                           ContrastCase{-100, 0, 170}, ContrastCase{-100, 255, 170},
                                           ContrastCase{-100, 150, 170}));

// The pixel is black with alpha 0. Laid over white first it is 255 and stays there; adjusted
// without that it would be 0 and come out black, since 0 stays 0 in the table above.
TEST(ContrastStep, ASealWithAlphaIsLaidOverWhiteFirst)
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const QImage result = sealContrastStep(picture);
    EXPECT_FALSE(result.hasAlphaChannel());
    EXPECT_EQ(result.pixel(0, 0), kWhite);
}

} // namespace
