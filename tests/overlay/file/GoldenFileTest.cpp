// Golden overlay files, written by the format's rules outside the program: screen-pixel pictures as every earlier version placed them, and 300-dpi pictures. Each reads as it is and saves byte for byte.
#include "overlay/Overlay.h"
#include "overlay/file/OverlayFile.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tw::overlay;
using namespace tw::overlay::file;

namespace {

QString fixturePath(const char* name)
{
    return QStringLiteral(TW_FIXTURES_DIR "/") + QLatin1String(name);
}

QByteArray fixture(const char* name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

// What the program writes after reading the file into an overlay.
QByteArray savedAgain(const ReadResult& read)
{
    Overlay overlay;
    applyToOverlay(read.data, overlay);
    return encodeOverlay(takeFromOverlay(overlay));
}

} // namespace

TEST(GoldenFiles, ScreenPixelPicturesReadAsTheyAreAndSaveByteForByte)
{
    const QByteArray bytes = fixture("screen-pictures.twl");
    ASSERT_FALSE(bytes.isEmpty());
    const ReadResult read = readOverlayBytes(bytes, fixturePath("screen-pictures.twl"));
    ASSERT_TRUE(read.complete);
    EXPECT_EQ(read.format, OverlayFormat::Current);

    const OverlayData& d = read.data;
    ASSERT_EQ(d.texts.size(), 2);
    EXPECT_EQ(d.texts[0].caption, QStringLiteral("見積書"));
    EXPECT_EQ(d.texts[0].fontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(d.rotations, (QList<qint16>{0, 90}));
    ASSERT_EQ(d.figures.size(), 4);
    EXPECT_EQ(d.figures[1], (FigureRow{12, 1500, 3000, 2100, 3300, 0, 0, 0, 0, 0}));
    ASSERT_EQ(d.pictures.size(), 3);
    EXPECT_EQ(d.pictures[0].size(), QSize(40, 20)); // one pixel per screen pixel of its box
    EXPECT_EQ(d.pictures[0].pixel(5, 5), rgb(20, 40, 220));
    EXPECT_EQ(d.pictures[0].pixel(35, 5), rgb(200, 30, 30));
    EXPECT_EQ(d.pictures[1].size(), QSize(30, 30));
    EXPECT_EQ(d.pictures[1].pixel(0, 0), rgb(255, 255, 255));
    ASSERT_EQ(d.alphas.size(), 1);
    EXPECT_EQ(d.alphas[0].pixel(2, 2), rgb(0, 0, 0));

    EXPECT_EQ(savedAgain(read), bytes);
}

TEST(GoldenFiles, PicturesOf300DpiKeepTheirPixelsInTheirBoxesAndSaveByteForByte)
{
    const QByteArray bytes = fixture("full-resolution.twl");
    ASSERT_FALSE(bytes.isEmpty());
    const ReadResult read = readOverlayBytes(bytes, fixturePath("full-resolution.twl"));
    ASSERT_TRUE(read.complete);

    const OverlayData& d = read.data;
    ASSERT_EQ(d.figures.size(), 2);
    // 0.2 × 0.1 inch of 1-pixel stripes: 60 × 30 pixels in a box of 288 × 144 twips.
    EXPECT_EQ(d.figures[0], (FigureRow{12, 1500, 1500, 1788, 1644, 0, 0, 0, 0, 0}));
    ASSERT_EQ(d.pictures.size(), 2);
    ASSERT_EQ(d.pictures[0].size(), QSize(60, 30));
    for (int x = 0; x < 60; ++x)
        ASSERT_EQ(d.pictures[0].pixel(x, 10), x % 2 ? rgb(255, 255, 255) : rgb(0, 0, 0)) << x;
    // The seal: 60 pixels in 288 twips (5.08 mm), white around its ring.
    EXPECT_EQ(d.figures[1][3] - d.figures[1][1], 288);
    EXPECT_EQ(d.figures[1][7], 16777215);
    EXPECT_EQ(d.pictures[1].size(), QSize(60, 60));
    EXPECT_EQ(d.pictures[1].pixel(30, 30), rgb(255, 255, 255));
    EXPECT_EQ(d.pictures[1].pixel(30, 6), rgb(200, 30, 30));

    EXPECT_EQ(savedAgain(read), bytes);
}
