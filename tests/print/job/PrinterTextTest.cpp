// Texts written with the printer's fonts on a painter in twips: lines, angles, font.
#include "PrintJobTestSupport.h"

#include "print/job/PrinterText.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::print;
using namespace tw::print::testsupport;

namespace {

// The numbers in the tests follow from this: the default corner at 3000 twips is pixel 600, and a
// 12-point character of 240 twips is 48 pixels high.
constexpr double kPixelsPerTwip = 0.2; // 288 dpi

// Draws one caption on a white 6000 × 6000 twip surface and returns it.
QImage drawn(const QString& caption, int angle, int x = 3000, int y = 3000, int size = 12)
{
    // 1200 pixels are 6000 twips, so the default corner is the centre and short text stays on the
    // surface at whatever angle it is turned.
    QImage image(1200, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(kPixelsPerTwip, kPixelsPerTwip);
    DrawPrinterText(painter, x, y, QStringLiteral("ＭＳ ゴシック"), size, false, false, false, false, 0,
                    caption, angle);
    painter.end();
    return image;
}

} // namespace

TEST(PrinterText, LinesSplitAtCrLfAndATrailingBreakAddsNoLine)
{
    struct Case {
        QString caption;
        QStringList lines;
    };
    // The separator is the pair \r\n; a lone \n stays inside its line. A break closes the line
    // before it, so "\r\n" is one empty line while an empty caption has none, and an empty line in
    // the middle is kept so that the lines after it hold their place.
    const Case cases[] = {
        {QStringLiteral("請求書"), {QStringLiteral("請求書")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\nb"), {QStringLiteral("a\nb")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printerTextLines(c.caption), c.lines) << c.caption.toStdString();
}

TEST(PrinterText, FontHeightIsThePointSizeWithWeight800AndTheSubstitutedFace)
{
    // The four flags are all on here and all off below. The pixel size is in twips because the
    // painter is scaled to twips, so 9 points give 9 × 20 = 180.
    const QFont font = printerTextFont(QStringLiteral("ＭＳ 明朝"), 12, true, true, true, true);
    EXPECT_EQ(font.pixelSize(), 240); // 12 points = 240 twips of character height
    EXPECT_EQ(font.weight(), QFont::ExtraBold);
    // value(0) yields an empty string for an empty list, so a missing family fails the comparison
    // and does not crash.
    EXPECT_EQ(font.families().value(0), QStringLiteral("IPAMincho"));
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_TRUE(font.underline());

    const QFont plain = printerTextFont(QStringLiteral("Unknown Face"), 9, false, false, false, false);
    EXPECT_EQ(plain.pixelSize(), 180);
    EXPECT_EQ(plain.weight(), QFont::Normal);
    EXPECT_EQ(plain.families().value(0), QStringLiteral("Unknown Face"));
    EXPECT_FALSE(plain.italic() || plain.strikeOut() || plain.underline());
}

TEST(PrinterText, AnglesOutsideZeroTo359DrawNothing)
{
    // Angles are not folded into the range: 360 is not taken as 0, nor −90 as 270. The two draws
    // after the loop use the ends of the range and show that the blank results are not caused by a
    // font without ink.
    for (int angle : {-1, 360, 720, -90})
        EXPECT_TRUE(inkBounds(drawn(QStringLiteral("ＭＭ"), angle)).isNull()) << angle;
    EXPECT_FALSE(inkBounds(drawn(QStringLiteral("ＭＭ"), 0)).isNull());
    EXPECT_FALSE(inkBounds(drawn(QStringLiteral("ＭＭ"), 359)).isNull());
}

TEST(PrinterText, UnrotatedTextHangsBelowAndRightOfItsTopLeftCorner)
{
    const QRect ink = inkBounds(drawn(QStringLiteral("ＭＭ"), 0));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 600 - 1);
    EXPECT_GE(ink.top(), 600 - 1);
    // 600 is the corner, 48 the character height and 12 some slack for a face that reaches below
    // its cell.
    EXPECT_LE(ink.bottom(), 600 + 48 + 12); // within the cell of a 240-twip character
    EXPECT_GT(ink.width(), ink.height());
}

TEST(PrinterText, TextRotated90ReadsUpwardsFromItsTopLeftCorner)
{
    const QRect ink = inkBounds(drawn(QStringLiteral("ＭＭ"), 90));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 600 - 1);
    // The bounds of the upright test are turned: the ink is now one character wide to the right of
    // the corner and stretches upwards from it.
    EXPECT_LE(ink.right(), 600 + 48 + 12);
    EXPECT_LE(ink.bottom(), 600 + 1);
    EXPECT_GT(ink.height(), ink.width());
}

TEST(PrinterText, LinesAreStacked20TimesTheSizeTwipsApartAlongTheAngle)
{
    struct Case {
        int angle;
        QPoint offsetPixels; // 20 × 12 twips = 48 pixels along (sin, cos) of the angle
    };
    // Pixel y grows downwards, so at 0° the next line lies below and at 180° above.
    for (const Case c : {Case{0, {0, 48}}, Case{90, {48, 0}}, Case{180, {0, -48}}, Case{270, {-48, 0}}}) {
        const QRect first = inkBounds(drawn(QStringLiteral("Ｍ"), c.angle));
        // The leading break puts an empty line first, which moves the same character to the second
        // line. Comparing the two pictures cancels out the margins of the glyph.
        const QRect second = inkBounds(drawn(QStringLiteral("\r\nＭ"), c.angle));
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(second.isNull());
        const QPoint moved = second.topLeft() - first.topLeft();
        EXPECT_NEAR(moved.x(), c.offsetPixels.x(), 1) << c.angle;
        EXPECT_NEAR(moved.y(), c.offsetPixels.y(), 1) << c.angle;
    }
}

TEST(PrinterText, ColourIsTheItemsColourWithRedInTheLowByte)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(kPixelsPerTwip, kPixelsPerTwip);
    // The solid square at 36 points is about 144 pixels high and gives areas of pure colour, not
    // just blended edges. Read as RRGGBB, this value would be blue and the search below would find
    // no red.
    DrawPrinterText(painter, 100, 100, QStringLiteral("ＭＳ ゴシック"), 36, true, false, false, false,
                    0x0000FFu, QStringLiteral("■"), 0);
    painter.end();
    bool sawRed = false;
    for (int y = 0; y < image.height() && !sawRed; ++y)
        for (int x = 0; x < image.width() && !sawRed; ++x)
            sawRed = isColour(image, x, y, qRgb(255, 0, 0), 40);
    EXPECT_TRUE(sawRed);
}
