// What the sheet holds beneath its texts: the form image placed, turned and kept at its own pixels, the figures at the device's resolution.
#include "PrintJobTestSupport.h"

#include "common/NotAFile.h"
#include "platform/image/ImageBytes.h"

#include "print/job/PageComposition.h"
#include "print/job/PageExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

// Checks what composePage returns for one page: a white bitmap with the form image placed on it
// and black figures drawn over that. Tests build an input with a4Input or the fixture's withForm,
// compose it, then probe pixels with isColour or measure the black box with inkBounds. Twips
// become pixels as twips × scale / 15, at scale 4 unless ComposeLimits forces a lower one.
// Placement, figure scaling and bitmap size are also tested by direct calls, which separates a
// wrong position from wrong painting. The last test follows a left-out form image through both
// exporters.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// A picture split in two colours: left/right halves, or top/bottom halves.
QImage twoColourImage(int w, int h, bool splitVertically, QRgb first, QRgb second)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The halves come from whole-number division: with w = 50, columns 0 … 24 take the first
    // colour and 25 … 49 the second.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (splitVertically ? x < w / 2 : y < h / 2) ? first : second);
    return image;
}

// gtest builds a new fixture for each test, so tests share no files, and the form image stays on
// disk until the test ends. That matters because the input carries a path, not the picture.
class PageCompositionTest : public ::testing::Test {
protected:
    QString writeForm(const QImage& image)
    {
        // The name is fixed, so a second call in one test overwrites the earlier picture. Use an
        // input before making the next one with another image.
        const QString path = m_dir.filePath(QStringLiteral("form.png"));
        // PNG is lossless, so the test colours come back exactly as they were set.
        image.save(path, "PNG");
        return path;
    }
    PrintJobInput withForm(const QImage& image, bool landscape = false)
    {
        PrintJobInput in = a4Input();
        if (landscape)
            in.geometry.orientation = 2;
        in.formImagePath = writeForm(image);
        // Both this flag and the next must be true for the form image to be painted; the first
        // test below clears them in turn.
        in.formImagePresent = true;
        in.IncludeFormImage = true;
        // Strictly less, so a square image does not count as wide. The flag is taken from the
        // image in memory and stays as it is if the file is changed later.
        in.formImageWide = image.height() < image.width();
        return in;
    }
    QTemporaryDir m_dir;
};

// The sheet at four times the screen's resolution (384 dpi), where a page pixel is what a pixel of
// the print bitmap of four times the screen's pixels was: 3175 × 4491 for portrait A4.
constexpr int kDpi = 384;

QImage sheet(const PrintJobInput& in, int dpi = kDpi, const ComposeLimits& limits = {}, bool* leftOut = nullptr)
{
    return renderPageImage(in, dpi, limits, leftOut);
}

} // namespace

TEST_F(PageCompositionTest, PageWithoutFormImageIsWhiteWithFigures)
{
    struct Case {
        bool present;
        bool include;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        PrintJobInput in = withForm(twoColourImage(50, 70, true, kRed, kBlue));
        in.formImagePresent = c.present;
        in.IncludeFormImage = c.include;
        in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));

        EXPECT_TRUE(readPrintedForm(in).image.isNull());
        const QImage page = sheet(in);
        EXPECT_EQ(page.size(), QSize(3175, 4491));
        // The only ink is the box at 1500 … 3000 twips × 384 / 1440.
        EXPECT_EQ(inkBounds(page), QRect(QPoint(400, 400), QPoint(799, 799)))
            << "present " << c.present << " include " << c.include;
        EXPECT_TRUE(isColour(page, 10, 10, kWhite));
    }
}

TEST_F(PageCompositionTest, MagnifiedAndShiftedFormImageIsEnlargedAndShiftedButFiguresAreNot)
{
    PrintJobInput in = withForm(twoColourImage(100, 141, true, kRed, kRed));
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));
    in.magnification = 150;
    in.shiftXmm = 10.0;
    in.shiftYmm = 5.0;

    // 10 mm and 5 mm right and down, 150 % of the page: in twips from the sheet's corner.
    const FormPlacement placement = placeFormImageForPrint(in);
    EXPECT_EQ(placement.target, QRectF(567, 283.5, 11907 * 1.5, 16840 * 1.5));
    const QImage page = sheet(in);
    // Left = 567 twips × 384 / 1440 = 151.2 pixels; top = 75.6.
    EXPECT_TRUE(isColour(page, 149, 1000, kWhite));
    EXPECT_TRUE(isColour(page, 153, 1000, kRed));
    EXPECT_TRUE(isColour(page, 1000, 74, kWhite));
    EXPECT_TRUE(isColour(page, 1000, 78, kRed));
    // Enlarged past the page's right and bottom edges.
    EXPECT_TRUE(isColour(page, 3174, 4490, kRed));
    // The box stays where it lies on the page.
    EXPECT_TRUE(isColour(page, 398, 600, kRed));
    EXPECT_TRUE(isColour(page, 401, 600, kBlack));
    EXPECT_TRUE(isColour(page, 799, 799, kBlack));
    EXPECT_TRUE(isColour(page, 801, 600, kRed));
}

TEST_F(PageCompositionTest, WideFormImageOnPortraitPaperIsTurnedToFillThePage)
{
    // Red left half, blue right half: a quarter turn counter-clockwise brings the right half up.
    const PrintJobInput in = withForm(twoColourImage(200, 100, true, kRed, kBlue));
    EXPECT_EQ(placeFormImageForPrint(in).quarterTurn, 90);
    const QImage page = sheet(in);
    EXPECT_TRUE(isColour(page, 1500, 500, kBlue));
    EXPECT_TRUE(isColour(page, 1500, 4000, kRed));
    EXPECT_TRUE(isColour(page, 2, 2, kBlue));
    EXPECT_TRUE(isColour(page, 3172, 4488, kRed));
}

TEST_F(PageCompositionTest, PortraitFormImageOnLandscapePaperIsTurnedBack)
{
    // Red top half, blue bottom half: a quarter turn clockwise brings the top to the right.
    const PrintJobInput in = withForm(twoColourImage(100, 200, false, kRed, kBlue), true);
    const FormPlacement placement = placeFormImageForPrint(in);
    EXPECT_EQ(placement.quarterTurn, -90);
    EXPECT_FALSE(placement.bottomAligned);
    const QImage page = sheet(in);
    EXPECT_EQ(page.size(), QSize(4491, 3175));
    EXPECT_TRUE(isColour(page, 4000, 1500, kRed));
    EXPECT_TRUE(isColour(page, 500, 1500, kBlue));
}

TEST_F(PageCompositionTest, WideFormImageOnLandscapeAndPortraitImageOnPortraitAreNotTurned)
{
    EXPECT_EQ(placeFormImageForPrint(withForm(twoColourImage(200, 100, true, kRed, kBlue), true)).quarterTurn, 0);
    EXPECT_EQ(placeFormImageForPrint(withForm(twoColourImage(100, 200, true, kRed, kBlue))).quarterTurn, 0);
}

TEST_F(PageCompositionTest, PortraitImageOnLandscapePaperOtherThanA4SitsOnThePapersBottom)
{
    PrintJobInput in = withForm(twoColourImage(100, 141, true, kRed, kRed), true);
    in.geometry.paperSizeCode = 13; // B5
    in.geometry.paperWidth = 14570;
    in.geometry.paperHeight = 10318;
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));

    const FormPlacement placement = placeFormImageForPrint(in);
    EXPECT_TRUE(placement.bottomAligned);
    // 10318 − 11907 twips: its bottom on the paper's bottom edge.
    EXPECT_DOUBLE_EQ(placement.target.top(), 10318.0 - 11907.0);
    EXPECT_DOUBLE_EQ(placement.target.bottom(), 10318.0);

    const QImage page = sheet(in);
    // The paper's bottom is 10318 × 384 / 1440 = 2751.5 pixels down.
    EXPECT_TRUE(isColour(page, 2000, 2745, kRed));
    EXPECT_TRUE(isColour(page, 2000, 2760, kWhite));
    // Figures stay where they lie on the page.
    EXPECT_EQ(inkBounds(page, 60, QRect(0, 0, 1000, 1000)), QRect(QPoint(400, 400), QPoint(799, 799)));

    in.geometry.paperSizeCode = kA4PaperCode;
    EXPECT_FALSE(placeFormImageForPrint(in).bottomAligned);
    EXPECT_DOUBLE_EQ(placeFormImageForPrint(in).target.top(), 0.0);
}

TEST_F(PageCompositionTest, UnreadableFormImageLeavesThePageWhiteUnderTheFigures)
{
    PrintJobInput in = withForm(twoColourImage(100, 141, true, kRed, kRed));
    QFile file(in.formImagePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));

    const PrintedForm form = readPrintedForm(in);
    EXPECT_TRUE(form.image.isNull());
    EXPECT_FALSE(form.leftOut); // unreadable is not too large: nothing to tell
    EXPECT_EQ(inkBounds(sheet(in)), QRect(QPoint(400, 400), QPoint(799, 799)));
}

TEST_F(PageCompositionTest, FormImageTooLargeToHoldIsLeftOutAndTheFiguresStillPrint)
{
    QImage wide(3000, 1500, QImage::Format_RGB32);
    wide.fill(kRed);
    PrintJobInput in = withForm(wide);
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));
    ComposeLimits limits;
    limits.maxImageBytes = qint64(3000) * 1500 * 4 - 1;

    const PrintedForm form = readPrintedForm(in, limits);
    EXPECT_TRUE(form.leftOut);
    EXPECT_TRUE(form.image.isNull());
    bool leftOut = false;
    const QImage page = sheet(in, 96, limits, &leftOut);
    EXPECT_TRUE(leftOut);
    EXPECT_TRUE(isColour(page, 10, 10, kWhite));
    EXPECT_EQ(inkBounds(page), QRect(QPoint(100, 100), QPoint(199, 199)));

    // With room for it the same page keeps its form image, turned, without a turned copy.
    limits.maxImageBytes = qint64(3000) * 1500 * 4;
    EXPECT_FALSE(readPrintedForm(in, limits).leftOut);
    EXPECT_TRUE(isColour(sheet(in, 96, limits), 10, 10, kRed));
}

TEST_F(PageCompositionTest, FormImageDeclaredTooLargeIsLeftOutUndecoded)
{
    // A tiny file whose header declares 40000 × 40000 pixels: left out (and told) as one too large.
    PrintJobInput in = withForm(QImage(8, 8, QImage::Format_RGB32));
    QFile file(in.formImagePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(image::test::makePng(40000, 40000, 8, 2, {QByteArray(3, '\0')}));
    file.close();
    const PrintedForm form = readPrintedForm(in);
    EXPECT_TRUE(form.leftOut);
    EXPECT_TRUE(form.image.isNull());
}

TEST_F(PageCompositionTest, FormImagePathThatIsNoFileLeavesThePageWhiteWithoutWaiting)
{
    for (const QString& path : test::pathsThatAreNoFile(m_dir, QStringLiteral("form.png"))) {
        SCOPED_TRACE(path.toStdString());
        PrintJobInput in = withForm(QImage(8, 8, QImage::Format_RGB32));
        in.formImagePath = path;
        const PrintedForm form = test::withoutWaiting([&in] { return readPrintedForm(in); }, {path});
        EXPECT_TRUE(form.image.isNull());
        EXPECT_FALSE(form.leftOut);
    }
}

TEST_F(PageCompositionTest, TheFormImageKeepsItsOwnPixelsAndKind)
{
    // A 1-bit scan whose colour table starts with white comes out black first, the same picture;
    // grey and colour come as they are.
    QImage mono(64, 32, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    for (int y = 0; y < 32; ++y)
        mono.setPixel(5, y, 1); // a black line
    const PrintedForm form = readPrintedForm(withForm(mono));
    ASSERT_EQ(form.image.format(), QImage::Format_Mono);
    EXPECT_EQ(form.image.size(), QSize(64, 32));
    EXPECT_EQ(form.image.color(0) | 0xFF000000u, qRgb(0, 0, 0));
    EXPECT_EQ(form.image.pixel(5, 3) | 0xFF000000u, qRgb(0, 0, 0));
    EXPECT_EQ(form.image.pixel(6, 3) | 0xFF000000u, qRgb(255, 255, 255));

    QImage grey(80, 60, QImage::Format_Grayscale8);
    grey.fill(128);
    const QImage readGrey = readPrintedForm(withForm(grey)).image;
    EXPECT_TRUE(readGrey.isGrayscale());
    EXPECT_EQ(readGrey.size(), QSize(80, 60));
}

// The first column and the last four are copied unchanged. In the first row 16 × 3.8 = 60.8 → 61
// and 18 × 3.8 = 68.4 → 68, while the 2, 9, 8 and 7 at the end stay.
TEST(PageComposition, FigureRowIsScaledInColumnsOneToFiveOnly)
{
    struct Case {
        overlay::FigureRow row;
        double scale;
        overlay::FigureRow expected;
    };
    const Case cases[] = {
        {{11, 15, 16, 17, 18, 3, 2, 9, 8, 7}, 3.8, {11, 57, 61, 65, 68, 11, 2, 9, 8, 7}},
        // Halves go to the even neighbour: 2.5 → 2, 7.5 → 8, −2.5 → −2.
        {{4, 1, 3, -1, 0, 1, 4, 12, 0, 0}, 2.5, {4, 2, 8, -2, 0, 2, 4, 12, 0, 0}},
        {{12, 300, 600, 900, 1200, 1, 0, 0, 255, 255}, 1.0, {12, 300, 600, 900, 1200, 1, 0, 0, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledFigureRow(c.row, c.scale), c.expected);
}

TEST(PageComposition, FiguresLandAtTheirPlaceWhateverTheScreensTwipsPerPixel)
{
    // Drawn from a screen of 12 twips per pixel, a box at 1500 … 3000 twips lands at 1500 … 3000.
    PrintJobInput in = a4Input();
    in.twipsPerPixelX = 12;
    in.twipsPerPixelY = 12;
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));
    EXPECT_EQ(inkBounds(renderPageImage(in, kDpi)), QRect(QPoint(400, 400), QPoint(799, 799)));
    EXPECT_DOUBLE_EQ(printTargetScale(in, 600).pixelRatio, 600.0 * 12 / 5760);
}

TEST(PageComposition, At600DpiA1DotLineIsOneCleanLineOf600DpiPixelsAndHatchingKeepsItsSpacing)
{
    // A 1-dot line is 15 twips wide: 6 pixels at 600 dpi, nothing blurred beside them.
    PrintJobInput in = a4Input();
    in.overlay.addFigure({1, 1440, 2400, 4320, 2400, 1, 0, 0, 0, 0});
    in.overlay.addFigure({5, 1440, 4800, 4320, 5760, 1, 0, 0, 0, 0}); // horizontal hatching
    const QImage page = renderPageImage(in, 600);
    ASSERT_EQ(page.size(), QSize(4961, 7017));
    int inked = 0;
    for (int y = 990; y < 1010; ++y) {
        const QRgb p = page.pixel(1000, y);
        EXPECT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << y;
        inked += p == qRgb(0, 0, 0);
    }
    EXPECT_EQ(inked, 6);
    // Hatch lines every 60 twips (25 pixels), each 5 pixels wide (3 at 384 dpi).
    QList<int> tops;
    for (int y = 1995; y < 2410; ++y)
        if (page.pixel(1000, y) == qRgb(0, 0, 0) && page.pixel(1000, y - 1) != qRgb(0, 0, 0))
            tops << y;
    ASSERT_GE(tops.size(), 10);
    for (int k = 1; k < tops.size(); ++k)
        EXPECT_EQ(tops[k] - tops[k - 1], 25);
    EXPECT_EQ(inkBounds(page, 128, QRect(990, tops[3] - 2, 20, 12)).height(), 5);
}
