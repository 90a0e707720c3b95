/*
 * Tests that lay out the form adjustment dialog, work its preview and rewrite a form image on
 * disk. FormAdjustment shrinks a picture once into preview pixels, and shownPreview works from
 * those pixels with the current brightness, contrast and skew, so setting the values back gives
 * the first picture again. The store tests run applyFormAdjustment on a real BMP and read the file
 * back, checking pixels, size and resolution. They also pin the failures: an unreadable or
 * unwritable store must keep its old bytes.
 */
#include "formtools/FormAdjustment.h"

#include "formimage/FormImageTurn.h"
#include "platform/image/ImageFile.h"
#include "platform/image/ImageSave.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace tw::formtools;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Grey bands of 50, 150, 200 and 255 from left to right, with a black square near the top left.
QImage bandedForm(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    const int greys[] = {50, 150, 200, 255};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The multiplication comes before the division, so the index runs from 0 to 3 for any
            // positive width: at width 400, x = 99 gives 0, x = 100 gives 1 and x = 399 gives 3.
            const int g = greys[x * 4 / width];
            img.setPixel(x, y, qRgb(g, g, g));
        }
    // At 800 by 600 the square covers columns 100 to 199 and rows 75 to 149, so it lies wholly
    // inside the 50 band.
    for (int y = height / 8; y < height / 4; ++y)
        for (int x = width / 8; x < width / 4; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

// Takes fractions of the width and height, which must stay below 1 to hit a pixel. Green stands
// for the grey, as the bands have equal channels.
int greyAt(const QImage& img, double fx, double fy)
{
    return qGreen(img.pixel(int(fx * img.width()), int(fy * img.height())));
}

} // namespace

TEST(FormAdjustment, LayoutFollowsTheFormImagesOrientation)
{
    EXPECT_TRUE(isLandscapeImage(QSize(300, 200)));
    EXPECT_FALSE(isLandscapeImage(QSize(200, 300)));
    EXPECT_FALSE(isLandscapeImage(QSize(200, 200)));
    const AdjustLayout landscape = adjustLayout(true);
    EXPECT_EQ(landscape.preview, QSize(8170, 5954));
    EXPECT_EQ(landscape.dialog, QSize(9780, 8820));
    EXPECT_EQ(landscape.okLeft, 7095);
    EXPECT_EQ(landscape.rightTurnLeft, 8880);
    const AdjustLayout portrait = adjustLayout(false);
    EXPECT_EQ(portrait.preview, QSize(5954, 8170));
    // The preview swaps its two sides for portrait, but the dialog has its own figures and is not
    // the landscape size turned round.
    EXPECT_EQ(portrait.dialog, QSize(7545, 11085));
    EXPECT_EQ(portrait.okLeft, 5640);
    EXPECT_EQ(portrait.rightTurnLeft, 6660);
}

TEST(FormAdjustment, GridLinesLieEvery200TwipsUpTo8000)
{
    const QList<int> at15 = gridPositions(15);
    ASSERT_EQ(at15.size(), 40);
    EXPECT_EQ(at15.first(), 13);  // 13.33
    // Each position is rounded from its own multiple of 200: 400 / 15 is 26.67, so 27. Adding up
    // rounded steps of 13 would give 26 and drift further with each line.
    EXPECT_EQ(at15.at(1), 27);    // 26.67
    EXPECT_EQ(at15.last(), 533);  // 533.33
    const QList<int> at12 = gridPositions(12);
    EXPECT_EQ(at12.at(2), 50);    // 600 / 12
    EXPECT_EQ(at12.last(), 667);  // 666.67
}

TEST(FormAdjustment, TheFormIsStretchedIntoThePreviewOnceAndNeverChanged)
{
    FormAdjustment adjustment(bandedForm(800, 600), QSize(400, 300));
    ASSERT_EQ(adjustment.previewPixels().width, 400);
    ASSERT_EQ(adjustment.previewPixels().height, 300);
    // A copy of the vector, so that the later comparison is not the pixels against themselves.
    const std::vector<quint32> before = adjustment.previewPixels().pixels;
    EXPECT_EQ(adjustment.brightness(), 0);
    EXPECT_EQ(adjustment.contrast(), 0);
    EXPECT_EQ(adjustment.skewAngle(), 0);

    adjustment.setBrightness(60);
    adjustment.setContrast(-40);
    adjustment.turnLeft();
    const QImage shown = adjustment.shownPreview();
    EXPECT_EQ(shown.size(), QSize(400, 300));
    EXPECT_EQ(adjustment.previewPixels().pixels, before);

    // Back at 0, 0, 0 the preview is PreviewPixels again.
    adjustment.setBrightness(0);
    adjustment.setContrast(0);
    // One right click takes back the one left click, which brings the skew to 0.
    adjustment.turnRight();
    const QImage plain = adjustment.shownPreview();
    // Strides of 37 and 41 sample all four bands without checking every pixel. The mask drops the
    // alpha byte, which is no part of the picture.
    for (int y = 0; y < 300; y += 37)
        for (int x = 0; x < 400; x += 41)
            EXPECT_EQ(plain.pixel(x, y) & 0xffffff, adjustment.previewPixels().at(x, y) & 0xffffff) << x << "," << y;
}

TEST(FormAdjustment, ThePreviewShowsTheWorkedValues)
{
    // The form has the size of the preview, so stretching mixes no neighbouring greys and the
    // table can hold exact values.
    FormAdjustment adjustment(bandedForm(400, 300), QSize(400, 300));
    const struct {
        int contrast, brightness;
        int at50, at150, at200, at255;
    } cases[] = {
        {0, 0, 50, 150, 200, 255},
        {0, 100, 150, 250, 255, 255},   // white stays at 255
        {0, -100, 0, 50, 100, 155},     // 50 goes to 0
        {-100, 0, 170, 170, 170, 170},  // every channel to 170
        {70, 0, 0, 104, 255, 255},      // 150 → 104, 200 → 268 → 255
    };
    // One adjustment serves all cases. The setters take absolute values, so no case builds on the
    // one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.contrast << "/" << c.brightness);
        adjustment.setContrast(c.contrast);
        adjustment.setBrightness(c.brightness);
        const QImage shown = adjustment.shownPreview();
        // The samples sit in the middle of each band at nine tenths of the height. Higher up, x =
        // 0.125 could fall on the black square, which spans an eighth to a quarter of the height.
        EXPECT_EQ(greyAt(shown, 0.125, 0.9), c.at50);
        EXPECT_EQ(greyAt(shown, 0.375, 0.9), c.at150);
        EXPECT_EQ(greyAt(shown, 0.625, 0.9), c.at200);
        EXPECT_EQ(greyAt(shown, 0.875, 0.9), c.at255);
    }
}

TEST(FormAdjustment, FourLeftClicksTurnByExactlyOneDegree)
{
    FormAdjustment adjustment(bandedForm(400, 300), QSize(400, 300));
    for (int i = 0; i < 4; ++i)
        adjustment.turnLeft();
    EXPECT_EQ(adjustment.skewAngle(), 100);
    // The angle counts hundredths of a degree, so a click is worth 25 and four make 100.
    // Brightness and contrast are still 0, so turning the plain preview pixels must give the
    // identical image.
    const QImage expected = tw::formimage::turnWithinSize(tw::formimage::WritePixels(adjustment.previewPixels()), 100);
    EXPECT_EQ(adjustment.shownPreview(), expected);
    // Eight clicks back from 100 pass through 0 and end at 100 - 200 = -100.
    for (int i = 0; i < 8; ++i)
        adjustment.turnRight();
    EXPECT_EQ(adjustment.skewAngle(), -100);
}

// Gives each test its own 240 by 320 banded BMP at 300 dpi in a temporary folder, which goes away
// with the fixture.
class StoreAdjustment : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = dir.path() + "/Trawell.TMP";
        ASSERT_TRUE(tw::image::saveBmp(store, bandedForm(240, 320), 300));
    }
    QTemporaryDir dir;
    QString store;
};

TEST_F(StoreAdjustment, NothingToChangeStillRewritesTheSamePicture)
{
    const auto before = tw::image::loadImage(store);
    ASSERT_EQ(applyFormAdjustment(store, 0, 0, 0), AdjustOutcome::Written);
    const auto after = tw::image::loadImage(store);
    ASSERT_TRUE(after.has_value());
    // Both sides are brought to one pixel format, so only a difference in the picture can fail the
    // comparison.
    EXPECT_EQ(after->image.convertToFormat(QImage::Format_RGB32), before->image.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(after->dpi, tw::image::Dpi(300));
}

TEST_F(StoreAdjustment, AOneDegreeTurnKeepsThePixelSizeWithWhiteCorners)
{
    ASSERT_EQ(applyFormAdjustment(store, 0, 0, 100), AdjustOutcome::Written);
    const auto after = tw::image::loadImage(store);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->image.size(), QSize(240, 320));
    EXPECT_EQ(after->dpi, tw::image::Dpi(300));
    // The bottom-right corner was 255 already; the top-right one turns in from outside: white.
    EXPECT_EQ(after->image.pixel(239, 0) & 0xffffff, 0xffffffu);
    // A turned left edge: the 50-grey band leaves the bottom-left corner white too.
    EXPECT_EQ(after->image.pixel(0, 319) & 0xffffff, 0xffffffu);
    // Column 30 lies in the 50 band (columns 0 to 59) and row 160 is half way down, where one
    // degree moves little. The black square, rows 40 to 79, is well clear.
    EXPECT_EQ(qGreen(after->image.pixel(30, 160)), 50);
}

TEST_F(StoreAdjustment, TheWholeStoreIsAdjustedThenTurned)
{
    ASSERT_EQ(applyFormAdjustment(store, 70, 0, 0), AdjustOutcome::Written);
    const auto after = tw::image::loadImage(store);
    ASSERT_TRUE(after.has_value());
    // The same figures as the preview's case for contrast 70, so what the user saw is what the
    // store gets.
    EXPECT_EQ(greyAt(after->image, 0.375, 0.9), 104);
    EXPECT_EQ(greyAt(after->image, 0.625, 0.9), 255);
    EXPECT_EQ(greyAt(after->image, 0.125, 0.9), 0);
}

TEST_F(StoreAdjustment, AnUnreadableStoreIsLeftAlone)
{
    ASSERT_TRUE(QFile::remove(store));
    QFile bad(store);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The text begins with the BMP signature, so the file can't be told from a bitmap by its first
    // two bytes alone.
    bad.write("BM not really a bitmap");
    // Closing flushes the buffered text to disk before the store is read.
    bad.close();
    EXPECT_EQ(applyFormAdjustment(store, 10, 10, 25), AdjustOutcome::Unreadable);
    EXPECT_EQ(fileBytes(store), QByteArray("BM not really a bitmap"));
    EXPECT_EQ(applyFormAdjustment(dir.path() + "/missing.TMP", 0, 0, 0), AdjustOutcome::Unreadable);
}

// A full disk, as a file size limit: the write fails part way and the store stays whole.
TEST_F(StoreAdjustment, AFailedRewriteLeavesTheStoreAsItWas)
{
    const QByteArray before = fileBytes(store);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the code under test can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, so it can be raised again without privileges. Even at one byte a
    // pixel the picture needs 76800 bytes, far above 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is kept and checked only after the limit and the handler are back, so that
    // nothing else the test program writes meets the limit.
    const AdjustOutcome outcome = applyFormAdjustment(store, 0, 50, 100);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(outcome, AdjustOutcome::NotWritten);
    EXPECT_EQ(fileBytes(store), before);
}
