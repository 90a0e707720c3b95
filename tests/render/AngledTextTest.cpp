/*
 * Checks text drawn at an angle in two ways: painted straight onto a surface with drawItemAngled,
 * and made into a separate transparent picture with its position by rotatedTextPicture. The second
 * way needs the unrotated label size first, so labelSizeTwips is called before it and its result
 * handed in. Positions and label sizes are in twips while pictures and rotation boxes are in
 * pixels, which is why factors of 15 appear in the checks. Tests that draw or measure glyphs use
 * the fixture, which registers the font substitutions beforehand; the plain ones work on strings
 * and numbers.
 */
#include "render/AngledText.h"

#include "platform/FontFaces.h"
#include "render/RenderTestSupport.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace tw::render;
using tw::overlay::TextItem;
using tw::test::blankSurface;
using tw::test::countNot;
using tw::test::inkBounds;

namespace {

// At 15 twips per pixel an item's corner at 3000 twips is pixel 200, and 12 points, or 240 twips,
// are 16 pixels.
constexpr int kTpp = 15;
const TargetScale kScale{kTpp, kTpp};

TextItem makeItem(const QString& caption, float size = 12.0f, bool bold = false)
{
    TextItem item;
    item.caption = caption;
    item.fontName = QStringLiteral("ＭＳ 明朝");
    item.fontSize = size;
    item.bold = bold;
    item.left = 3000;
    item.top = 3000;
    return item;
}

QImage drawn(const TextItem& item, qint16 angle, QSize size = {400, 400})
{
    QImage surface = blankSurface(size.width(), size.height());
    QPainter painter(&surface);
    drawItemAngled(painter, kScale, item, angle);
    return surface;
}

class AngledTextTest : public ::testing::Test {
protected:
    // Runs once per suite, before a test asks for a font. Tests that need the named faces must use
    // this fixture or one derived from it.
    static void SetUpTestSuite() { tw::platform::registerFaceSubstitutions(); }
};

} // namespace

TEST(AngledText, CaptionLinesSplitAtLineBreaks)
{
    // A trailing break adds no line, but an empty line between two breaks is kept.
    EXPECT_EQ(captionLines(QStringLiteral("a\r\nb")), QStringList({"a", "b"}));
    EXPECT_EQ(captionLines(QStringLiteral("a\r\n")), QStringList({"a"}));
    EXPECT_EQ(captionLines(QStringLiteral("a\r\n\r\nc")), QStringList({"a", "", "c"}));
    EXPECT_TRUE(captionLines(QString()).isEmpty());
}

TEST(AngledText, TrigonometryUses314ForPi)
{
    // 90 × 3.14 / 180 is 1.57. At 180° the sine therefore keeps a remainder of about 0.0016, and a
    // length of 1000 twips multiplied by it still leaves about 1.6.
    EXPECT_DOUBLE_EQ(sinDegrees314(90), std::sin(1.57));
    EXPECT_NE(sinDegrees314(180), 0.0);
    EXPECT_NEAR(sinDegrees314(180), 0.0016, 0.0001);
}

TEST_F(AngledTextTest, FontHasCellHeightAndWeight800ForBold)
{
    // 12 points × 20 / 15 twips per pixel = 16.
    EXPECT_EQ(angledCellHeight(12, 15), 16);
    EXPECT_EQ(angledCellHeight(10, 15), 13); // 13.33
    const QFont bold = angledTextFont(QStringLiteral("ＭＳ 明朝"), 12, true, false, false, false, 15);
    EXPECT_EQ(bold.weight(), 800);
    const QFont regular = angledTextFont(QStringLiteral("ＭＳ 明朝"), 12, false, true, true, true, 15);
    EXPECT_EQ(regular.weight(), 400);
    EXPECT_TRUE(regular.italic());
    EXPECT_TRUE(regular.strikeOut());
    EXPECT_TRUE(regular.underline());
    // The cell (ascent + descent) is what fits the height, so the characters are smaller than it.
    EXPECT_NEAR(QFontMetrics(bold).height(), 16, 1);
    // Pixel sizes are whole numbers, so this means "not larger than the label's font"; equal sizes
    // pass.
    EXPECT_LT(bold.pixelSize(), labelFont(makeItem("x", 12), 15).pixelSize() + 1);
}

TEST_F(AngledTextTest, BoldDrawsHeavierThanRegular)
{
    const QImage regular = drawn(makeItem(QStringLiteral("漢字漢字"), 12, false), 0);
    const QImage bold = drawn(makeItem(QStringLiteral("漢字漢字"), 12, true), 0);
    EXPECT_GT(countNot(bold, bold.rect(), Qt::white), countNot(regular, regular.rect(), Qt::white));
}

TEST_F(AngledTextTest, HalfPointSizesRoundToEven)
{
    // 10.5 goes to the even neighbour 10, so the two pictures match pixel for pixel. The
    // comparison with 11 shows that a different size really changes the picture.
    const QImage tenHalf = drawn(makeItem(QStringLiteral("文字ABC"), 10.5f), 0);
    const QImage ten = drawn(makeItem(QStringLiteral("文字ABC"), 10.0f), 0);
    const QImage eleven = drawn(makeItem(QStringLiteral("文字ABC"), 11.0f), 0);
    EXPECT_EQ(tenHalf, ten);
    EXPECT_NE(tenHalf, eleven);
}

TEST_F(AngledTextTest, TextStartsAtTheTopLeftOfItsCell)
{
    const QImage surface = drawn(makeItem(QStringLiteral("漢")), 0);
    const QRect ink = inkBounds(surface, surface.rect());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 200);
    // Three pixels are left for the blank margin on the left of the glyph.
    EXPECT_LE(ink.left(), 203);
    EXPECT_GE(ink.top(), 200);
    EXPECT_LE(ink.bottom(), 200 + 16);
}

TEST_F(AngledTextTest, ThreeLinesAt90DegreesStackToTheRightOneCellApart)
{
    const QImage surface = drawn(makeItem(QStringLiteral("漢字\r\n漢字\r\n漢字")), 90);
    const int h = angledCellHeight(12, kTpp); // 16
    const QRect all = inkBounds(surface, surface.rect());
    ASSERT_FALSE(all.isNull());
    // Reading upwards from (200, 200): everything lies right of x0 and above y0.
    EXPECT_GE(all.left(), 200);
    EXPECT_LE(all.bottom(), 200);
    EXPECT_LT(all.right(), 200 + 3 * h);
    for (int k = 0; k < 3; ++k) {
        // One column of 16 pixels per line, from the top of the surface down to row 200, where the
        // text starts.
        const QRect band(200 + h * k, 0, h, 201);
        EXPECT_GT(countNot(surface, band, Qt::white), 20) << "line " << k;
    }
    // The lines are the same text: each band is the previous one moved by h.
    const QImage first = surface.copy(200, 150, h, 51);
    EXPECT_EQ(surface.copy(200 + h, 150, h, 51), first);
    EXPECT_EQ(surface.copy(200 + 2 * h, 150, h, 51), first);
}

TEST_F(AngledTextTest, EmptyCaptionDrawsNothing)
{
    const QImage surface = drawn(makeItem(QString()), 45);
    EXPECT_EQ(countNot(surface, surface.rect(), Qt::white), 0);
}

TEST_F(AngledTextTest, LabelSizeFollowsItsLines)
{
    const TextItem one = makeItem(QStringLiteral("漢字"));
    const TextItem two = makeItem(QStringLiteral("漢字\r\n漢字漢字"));
    const QSize a = labelSizeTwips(one, kScale);
    const QSize b = labelSizeTwips(two, kScale);
    // The second caption has two lines, and its longest has four characters against two. The
    // height follows the number of lines and the width the longest one.
    EXPECT_EQ(b.height(), 2 * a.height());
    EXPECT_EQ(b.width(), 2 * a.width());
    // The size is measured in whole pixels and then turned into twips.
    EXPECT_EQ(a.width() % kTpp, 0);
}

TEST_F(AngledTextTest, RotationBoxIsTheKitsTurnedSize)
{
    EXPECT_EQ(rotationHundredths(90), 9000);
    // Angles above 180 become negative turns: 270 − 360 = −90.
    EXPECT_EQ(rotationHundredths(270), -9000);
    // 600 × 300 twips are 40 × 20 pixels; a quarter turn swaps the sides.
    EXPECT_EQ(rotationBox(QSize(600, 300), 90, kScale), QSize(20, 40));
    EXPECT_EQ(rotationBox(QSize(600, 300), 180, kScale), QSize(40, 20));
    const QSize turned = rotationBox(QSize(600, 300), 30, kScale);
    // Width 40 × 0.866 + 20 × 0.5 = 44.64 gives 45, height 20 + 17.32 = 37.32 gives 38. The small
    // subtraction keeps a sum that is whole except for rounding noise from being pushed up a
    // pixel.
    EXPECT_EQ(turned, QSize(int(std::ceil(40 * std::cos(M_PI / 6) + 20 * 0.5 - 1e-6)),
                            int(std::ceil(40 * 0.5 + 20 * std::cos(M_PI / 6) - 1e-6))));
}

// Placement: the start point of the text lands on the label's top-left corner.
struct PlacementCase {
    int angle;
};

// The parameter is the angle in degrees. Deriving from AngledTextTest brings in the font
// registration.
class RotatedPlacement : public AngledTextTest, public ::testing::WithParamInterface<int> {};

TEST_P(RotatedPlacement, StartPointLandsOnTheLabelCorner)
{
    const int angle = GetParam();
    TextItem item = makeItem(QStringLiteral("漢字漢字漢字"));
    const QSize label = labelSizeTwips(item, kScale);
    const RotatedText rotated = rotatedTextPicture(item, label, angle, kScale);
    ASSERT_TRUE(rotated.drawn);
    ASSERT_FALSE(rotated.picture.isNull());
    EXPECT_EQ(rotated.picture.size(), rotated.rotationBox);
    // The picture's corner on the page plus the start point inside the picture is where the text
    // begins. Whatever the angle, this must be the item's own corner, within one pixel of 15
    // twips.
    const QPoint start = rotated.topLeftTwips + rotated.startTwips;
    EXPECT_NEAR(start.x(), 3000, kTpp) << angle;
    EXPECT_NEAR(start.y(), 3000, kTpp) << angle;
    // White stays transparent; the text is opaque.
    const QImage& p = rotated.picture;
    // Alpha is never negative, so a sum of 0 means that both corners are fully transparent.
    EXPECT_EQ(qAlpha(p.pixel(0, 0)) + qAlpha(p.pixel(p.width() - 1, p.height() - 1)), 0);
    int opaque = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            opaque += qAlpha(p.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 30);
}

INSTANTIATE_TEST_SUITE_P(AngledText, RotatedPlacement, ::testing::Values(30, 90, 135, 180, 225, 270, 315));

TEST_F(AngledTextTest, QuarterTurnsPlaceTheImageByTheirTables)
{
    const TextItem item = makeItem(QStringLiteral("漢字漢字"));
    const QSize label = labelSizeTwips(item, kScale);
    const int w = label.width();

    const RotatedText left90 = rotatedTextPicture(item, label, 90, kScale);
    EXPECT_EQ(left90.rotationBox, QSize(label.height() / kTpp, label.width() / kTpp));
    // The picture stands on the label's corner: x stays, and y moves up by the unrotated width,
    // which is now the height.
    EXPECT_EQ(left90.topLeftTwips, QPoint(3000, 3000 - w)); // reads upwards from the corner
    // The picture's bottom-left corner is the label's top-left corner.
    EXPECT_EQ(left90.topLeftTwips.y() + left90.picture.height() * kTpp, 3000);

    const RotatedText half = rotatedTextPicture(item, label, 180, kScale);
    const int h180 = half.rotationBox.height() * kTpp;
    // After half a turn the text runs left and hangs upwards, so the picture lies above and to the
    // left of the corner.
    EXPECT_EQ(half.topLeftTwips.y(), 3000 - h180);
    EXPECT_NEAR(half.topLeftTwips.x(), 3000 - w, 1);

    const RotatedText right90 = rotatedTextPicture(item, label, 270, kScale);
    // At 270° the text reads downwards, so the picture lies left of the corner and begins at its
    // height.
    EXPECT_EQ(right90.topLeftTwips.x(), 3000 - right90.rotationBox.width() * kTpp);
    EXPECT_NEAR(right90.topLeftTwips.y(), 3000, 1);
}

TEST_F(AngledTextTest, AngleOutsideTheRangeDrawsNothing)
{
    const TextItem item = makeItem(QStringLiteral("漢字"));
    // 0 is refused here although drawItemAngled accepts it: upright text gets no picture. Negative
    // and large angles are not folded into the range either.
    for (int angle : {0, 360, -90, 400}) {
        const RotatedText r = rotatedTextPicture(item, labelSizeTwips(item, kScale), angle, kScale);
        EXPECT_FALSE(r.drawn);
        EXPECT_TRUE(r.picture.isNull());
    }
}

TEST_F(AngledTextTest, PictureTooLargeToHoldIsLeftEmptyButPlaced)
{
    // 3000 points are 4000 pixels per character. Four of them turned by 45° need a picture of
    // roughly 14,000 pixels each way.
    TextItem item = makeItem(QStringLiteral("漢字漢字"), 3000.0f);
    const QSize label = labelSizeTwips(item, kScale);
    const RotatedText r = rotatedTextPicture(item, label, 45, kScale);
    // drawn says that the angle was accepted, not that there is a picture. A caller has to test
    // the picture for null separately, and the position is valid even without one.
    EXPECT_TRUE(r.drawn);
    EXPECT_TRUE(r.picture.isNull());
    EXPECT_EQ(r.topLeftTwips.x(), 3000);
}
