// The page bitmap of the print job: scale, form image placement and turning, figures.
#include "PrintJobTestSupport.h"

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

} // namespace

TEST_F(PageCompositionTest, PageWithoutFormImageIsWhiteWithFigures)
{
    struct Case {
        bool present;
        bool include;
    };
    // The form image file is readable in all three cases, so a page without it is the work of the
    // flags alone.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        PrintJobInput in = withForm(twoColourImage(50, 70, true, kRed, kBlue));
        in.formImagePresent = c.present;
        in.IncludeFormImage = c.include;
        in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));

        const ComposedPage page = composePage(in);
        ASSERT_EQ(page.status, ComposeStatus::Ok);
        EXPECT_DOUBLE_EQ(page.scale, 4.0);
        EXPECT_FALSE(page.formImageRead);
        // 4 × 11907 / 15 and 4 × 16840 / 15 pixels, halves away from zero.
        EXPECT_EQ(page.image.size(), QSize(3175, 4491));
        // The only ink is the box at 1500 … 3000 twips × 4 / 15.
        EXPECT_EQ(inkBounds(page.image), QRect(QPoint(400, 400), QPoint(799, 799)))
            << "present " << c.present << " include " << c.include;
        EXPECT_TRUE(isColour(page.image, 10, 10, kWhite));
    }
}

TEST_F(PageCompositionTest, MagnifiedAndShiftedFormImageIsEnlargedAndShiftedButFiguresAreNot)
{
    // One colour and upright like the paper, so the image needs no turn and any red pixel shows
    // where it reaches.
    PrintJobInput in = withForm(twoColourImage(100, 141, true, kRed, kRed));
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));
    in.magnification = 150;
    in.shiftXmm = 10.0;
    in.shiftYmm = 5.0;

    const ComposedPage page = composePage(in);
    ASSERT_EQ(page.status, ComposeStatus::Ok);
    EXPECT_TRUE(page.formImageRead);
    // Left = 10 × 56.7 × 4 / 15 = 151.2 → 151; top = 5 × 56.7 × 4 / 15 = 75.6 → 76.
    const FormPlacement placement = placeFormImageForPrint(in, page.scale);
    // The page measures are enlarged before rounding: 3175.2 × 1.5 = 4762.8 → 4763 and 4490.67 ×
    // 1.5 = 6736. Enlarging the rounded height 4491 would give 6736.5, hence 6737.
    EXPECT_EQ(placement.target, QRect(151, 76, 4763, 6736));
    // The probes lie two pixels to either side of the edges at 151 and 76, which leaves room for
    // blending along the border.
    EXPECT_TRUE(isColour(page.image, 149, 1000, kWhite));
    EXPECT_TRUE(isColour(page.image, 153, 1000, kRed));
    EXPECT_TRUE(isColour(page.image, 1000, 74, kWhite));
    EXPECT_TRUE(isColour(page.image, 1000, 78, kRed));
    // Enlarged past the page's right and bottom edges.
    EXPECT_TRUE(isColour(page.image, 3174, 4490, kRed));
    // The box stays where it lies on the page.
    EXPECT_TRUE(isColour(page.image, 398, 600, kRed));
    // Neither the 150 % nor the shift touches the box, which still covers 400 … 799 as on a page
    // without a form image.
    EXPECT_TRUE(isColour(page.image, 401, 600, kBlack));
    EXPECT_TRUE(isColour(page.image, 799, 799, kBlack));
    EXPECT_TRUE(isColour(page.image, 801, 600, kRed));
}

TEST_F(PageCompositionTest, WideFormImageOnPortraitPaperIsTurnedToFillThePage)
{
    // Red left half, blue right half: a quarter turn counter-clockwise brings the right half up.
    const PrintJobInput in = withForm(twoColourImage(200, 100, true, kRed, kBlue));
    const ComposedPage page = composePage(in);
    ASSERT_EQ(page.status, ComposeStatus::Ok);
    EXPECT_EQ(placeFormImageForPrint(in, 4.0).quarterTurn, 90);
    // The page is 4491 pixels high, so its middle is near 2245: 500 lies in the upper half and
    // 4000 in the lower.
    EXPECT_TRUE(isColour(page.image, 1500, 500, kBlue));
    EXPECT_TRUE(isColour(page.image, 1500, 4000, kRed));
    // Both corners are covered although the turned image is 1 : 2 and the page about 1 : 1.41, so
    // no margin is left to keep the image's shape.
    EXPECT_TRUE(isColour(page.image, 2, 2, kBlue));
    EXPECT_TRUE(isColour(page.image, 3172, 4488, kRed));
}

TEST_F(PageCompositionTest, PortraitFormImageOnLandscapePaperIsTurnedBack)
{
    // Red top half, blue bottom half: a quarter turn clockwise brings the top to the right.
    const PrintJobInput in = withForm(twoColourImage(100, 200, false, kRed, kBlue), true);
    const ComposedPage page = composePage(in);
    ASSERT_EQ(page.status, ComposeStatus::Ok);
    // Landscape swaps the sides of the A4 bitmap, so the left and right halves now meet near x =
    // 2245.
    EXPECT_EQ(page.image.size(), QSize(4491, 3175));
    EXPECT_EQ(placeFormImageForPrint(in, 4.0).quarterTurn, -90);
    // Turning an upright image on landscape A4 does not bring bottom alignment with it; the B5
    // test below shows where that applies.
    EXPECT_FALSE(page.bottomAligned);
    EXPECT_TRUE(isColour(page.image, 4000, 1500, kRed));
    EXPECT_TRUE(isColour(page.image, 500, 1500, kBlue));
}

TEST_F(PageCompositionTest, WideFormImageOnLandscapeAndPortraitImageOnPortraitAreNotTurned)
{
    // No turn is needed when image and paper lie the same way, be it both wide or both upright.
    EXPECT_EQ(placeFormImageForPrint(withForm(twoColourImage(200, 100, true, kRed, kBlue), true), 4.0).quarterTurn, 0);
    EXPECT_EQ(placeFormImageForPrint(withForm(twoColourImage(100, 200, true, kRed, kBlue)), 4.0).quarterTurn, 0);
}

TEST_F(PageCompositionTest, PortraitImageOnLandscapePaperOtherThanA4SitsOnThePapersBottom)
{
    PrintJobInput in = withForm(twoColourImage(100, 141, true, kRed, kRed), true);
    in.geometry.paperSizeCode = 13; // B5
    // These are the sides as the sheet lies in landscape, the longer one across.
    in.geometry.paperWidth = 14570;
    in.geometry.paperHeight = 10318;
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));

    const FormPlacement placement = placeFormImageForPrint(in, 4.0);
    EXPECT_TRUE(placement.bottomAligned);
    // 10318 / 15 × 4 − 4 × 11907 / 15 = −423.7 → −424; its bottom on the paper's bottom edge.
    EXPECT_EQ(placement.target.top(), -424);
    // The edge is at 2751.5 pixels; one pixel of tolerance covers the separate rounding of top and
    // height.
    EXPECT_NEAR(placement.target.top() + placement.target.height(), 4.0 * 10318 / 15, 1.0);

    const ComposedPage page = composePage(in);
    ASSERT_EQ(page.status, ComposeStatus::Ok);
    EXPECT_TRUE(page.bottomAligned);
    // 2745 is just above the paper's bottom edge at 2751.5 and 2760 just below it, so the image
    // ends there and the bitmap is white beyond.
    EXPECT_TRUE(isColour(page.image, 2000, 2745, kRed));
    EXPECT_TRUE(isColour(page.image, 2000, 2760, kWhite));
    // Figures stay where they lie on the page.
    EXPECT_EQ(inkBounds(page.image, 60, QRect(0, 0, 1000, 1000)), QRect(QPoint(400, 400), QPoint(799, 799)));

    // Just the code changes here and the B5 measures stay, so the paper code decides on bottom
    // alignment, not the size.
    in.geometry.paperSizeCode = kA4PaperCode;
    EXPECT_FALSE(placeFormImageForPrint(in, 4.0).bottomAligned);
    EXPECT_EQ(placeFormImageForPrint(in, 4.0).target.top(), 0);
}

TEST_F(PageCompositionTest, ScaleIsLoweredWhileThePageBitmapDoesNotFit)
{
    PrintJobInput in = a4Input();
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));
    ComposeLimits limits;
    // 1588 × 2245 pixels (s = 2.0) fit, 1746 × 2470 (s = 2.2) do not.
    limits.maxImageBytes = qint64(1588) * 2245 * 4;
    // The limit equals the size at s = 2.0 to the byte, 1588 × 2245 × 4 = 14,260,240, so a bitmap
    // exactly as large as the limit is still accepted.
    const ComposedPage page = composePage(in, limits);
    ASSERT_EQ(page.status, ComposeStatus::Ok);
    EXPECT_DOUBLE_EQ(page.scale, 2.0);
    EXPECT_EQ(page.image.size(), QSize(1588, 2245));
    // The box shrinks with the bitmap: 1500 × 2 / 15 = 200 and 3000 × 2 / 15 = 400, the latter
    // being the first pixel outside.
    EXPECT_EQ(inkBounds(page.image), QRect(QPoint(200, 200), QPoint(399, 399)));
}

TEST_F(PageCompositionTest, NoBitmapWhenEvenScaleOneDoesNotFit)
{
    ComposeLimits limits;
    // At scale 1 the page is 11907 / 15 = 793.8 → 794 by 16840 / 15 = 1122.7 → 1123 pixels of four
    // bytes. The limit is one byte short of that.
    limits.maxImageBytes = qint64(794) * 1123 * 4 - 1;
    const ComposedPage page = composePage(a4Input(), limits);
    EXPECT_EQ(page.status, ComposeStatus::NoBitmap);
    EXPECT_TRUE(page.image.isNull());

    // With that byte back the bitmap fits exactly, and scale 1 is used rather than refused.
    limits.maxImageBytes += 1;
    EXPECT_DOUBLE_EQ(composePage(a4Input(), limits).scale, 1.0);
}

TEST_F(PageCompositionTest, UnreadableFormImageLeavesThePageWhiteUnderTheFigures)
{
    // withForm runs first so that the flags describe a real picture; the file is spoilt only
    // afterwards.
    PrintJobInput in = withForm(twoColourImage(100, 141, true, kRed, kRed));
    QFile file(in.formImagePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    // Closing flushes the text to disk before composePage opens the same path.
    file.close();
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));

    const ComposedPage page = composePage(in);
    ASSERT_EQ(page.status, ComposeStatus::Ok);
    EXPECT_FALSE(page.formImageRead);
    EXPECT_FALSE(page.formImageLeftOut); // unreadable is not too large: nothing to tell
    // An unreadable file does not lower the scale, as lack of room would.
    EXPECT_DOUBLE_EQ(page.scale, 4.0);
    EXPECT_EQ(inkBounds(page.image), QRect(QPoint(400, 400), QPoint(799, 799)));
}

TEST_F(PageCompositionTest, FormImageThatCannotBePlacedAtAnyScaleIsLeftOutAndTheFiguresStillPrint)
{
    // A wide image on portrait paper is turned first; its turned copy (1500 × 3000 pixels) never
    // fits, while the bare page bitmap fits up to s = 2.0 (1588 × 2245 pixels).
    QImage wide(3000, 1500, QImage::Format_RGB32);
    wide.fill(kRed);
    PrintJobInput in = withForm(wide);
    in.overlay.addFigure(filledBox(1500, 1500, 3000, 3000));
    ComposeLimits limits;
    limits.maxImageBytes = qint64(1588) * 2245 * 4;

    const ComposedPage page = composePage(in, limits);
    ASSERT_EQ(page.status, ComposeStatus::Ok);
    // The turned copy takes 1500 × 3000 × 4 = 18,000,000 bytes against a limit of 14,260,240, and
    // no lower page scale makes it smaller. Giving up the image lets the page keep the best scale
    // that fits without it.
    EXPECT_TRUE(page.formImageLeftOut);
    EXPECT_FALSE(page.formImageRead);
    EXPECT_DOUBLE_EQ(page.scale, 2.0);
    EXPECT_EQ(page.image.size(), QSize(1588, 2245));
    EXPECT_TRUE(isColour(page.image, 10, 10, kWhite));
    EXPECT_TRUE(isColour(page.image, 1500, 2200, kWhite));
    EXPECT_EQ(inkBounds(page.image), QRect(QPoint(200, 200), QPoint(399, 399)));

    // With room for the turned copy the same page keeps its form image.
    limits.maxImageBytes = qint64(1500) * 3000 * 4;
    // The limit is now exactly the size of the turned copy, and the page bitmap fits too: at s =
    // 2.2 it takes 1746 × 2470 × 4 = 17,250,480 bytes.
    const ComposedPage withRoom = composePage(in, limits);
    ASSERT_EQ(withRoom.status, ComposeStatus::Ok);
    EXPECT_FALSE(withRoom.formImageLeftOut);
    EXPECT_TRUE(withRoom.formImageRead);
    EXPECT_TRUE(isColour(withRoom.image, 10, 10, kRed));
}

TEST_F(PageCompositionTest, NoPageAtAllWhenEvenTheBarePageBitmapDoesNotFitBesideAFormImage)
{
    QImage wide(300, 150, QImage::Format_RGB32);
    wide.fill(kRed);
    ComposeLimits limits;
    limits.maxImageBytes = qint64(794) * 1123 * 4 - 1;
    const ComposedPage page = composePage(withForm(wide), limits);
    EXPECT_EQ(page.status, ComposeStatus::NoBitmap);
    // The small image is not what fails here, as the page itself is one byte too large at scale 1.
    // With no page to print, nothing is reported as left out.
    EXPECT_FALSE(page.formImageLeftOut);
    EXPECT_TRUE(page.image.isNull());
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

TEST(PageComposition, PageBitmapFollowsTheScreensTwipsPerPixel)
{
    PrintJobInput in = a4Input();
    // With 12 twips to a pixel the bitmap grows: 4 × 11907 / 12 = 3969 and 4 × 16840 / 12 = 5613.3
    // → 5613.
    in.twipsPerPixelX = 12;
    in.twipsPerPixelY = 12;
    // A figure drawn at x × s / 12 must still land at its place on the A4 page.
    EXPECT_EQ(pageBitmapSize(in, 4.0), QSize(3969, 5613));
    in.geometry.orientation = 2;
    EXPECT_EQ(pageBitmapSize(in, 1.0), QSize(1403, 992));
}

TEST_F(PageCompositionTest, AnExportThatLeavesTheFormImageOutSaysSo)
{
    QImage wide(3000, 1500, QImage::Format_RGB32);
    wide.fill(kRed);
    const PrintJobInput in = withForm(wide);
    ComposeLimits limits;
    limits.maxImageBytes = qint64(1588) * 2245 * 4;
    QTemporaryDir dir;
    const ExportResult pdf = exportPagePdf(in, dir.filePath(QStringLiteral("page.pdf")), limits);
    // Leaving the form image out is no failure: the export succeeds and the flag alone carries the
    // news to the caller.
    ASSERT_TRUE(pdf.ok) << pdf.message.toStdString();
    EXPECT_TRUE(pdf.formImageLeftOut);
    const ExportResult png = exportPagePng(in, dir.filePath(QStringLiteral("page.png")), 72, limits);
    ASSERT_TRUE(png.ok) << png.message.toStdString();
    EXPECT_TRUE(png.formImageLeftOut);

    limits.maxImageBytes = qint64(1500) * 3000 * 4;
    EXPECT_FALSE(exportPagePdf(in, dir.filePath(QStringLiteral("whole.pdf")), limits).formImageLeftOut);
}
