// Underline (下線) and strikethrough (取り消し線) of vertical and boxed texts, on the pixels of a drawn item.
#include "render/AngledText.h"
#include "render/WritingLayout.h"

#include "render/RenderTestSupport.h"

#include <QFontDatabase>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tw::render;
using tw::overlay::TextItem;
using tw::overlay::TextWriting;
using tw::test::blankSurface;
using tw::test::inkBounds;

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kLeft = 20, kTop = 20; // pixels
const TargetScale kScale{kTwipsPerPixel, kTwipsPerPixel};
constexpr double kPitchPixels = 8.0 * 56.7 / kTwipsPerPixel; // an 8.0 mm box

bool ipaGothicInstalled()
{
    return QFontDatabase::families().contains(QStringLiteral("IPAGothic"));
}

TextItem itemOf(const QString& caption, TextWriting writing)
{
    TextItem item;
    item.caption = caption;
    item.fontName = QStringLiteral("IPAGothic");
    item.fontSize = 24.0f; // 32 pixels at 15 twips a pixel
    item.left = float(kLeft * kTwipsPerPixel);
    item.top = float(kTop * kTwipsPerPixel);
    item.writing = writing;
    return item;
}

QImage label(const TextItem& item)
{
    QImage surface = blankSurface(400, 400);
    QPainter painter(&surface);
    drawLabelText(painter, kScale, item);
    return surface;
}

bool inkAt(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
}

// Of the pixel rows from..to, how many have ink somewhere in the columns x0..x1.
int rowsWithInk(const QImage& image, int x0, int x1, int from, int to)
{
    int n = 0;
    for (int y = from; y <= to; ++y) {
        bool ink = false;
        for (int x = x0; x <= x1 && !ink; ++x)
            ink = inkAt(image, x, y);
        n += ink ? 1 : 0;
    }
    return n;
}

// The most pixels with ink along one row between x0 and x1, over the rows from..to.
int longestRow(const QImage& image, int x0, int x1, int from, int to)
{
    int most = 0;
    for (int y = from; y <= to; ++y) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += inkAt(image, x, y) ? 1 : 0;
        most = std::max(most, n);
    }
    return most;
}

// A column's cases: where along it the characters are (cells from the top), in pixels from the item's top.
struct ColumnCase {
    const char* name;
    QString caption;
    TextWriting writing;
    double writtenFrom; // pixels below the item's top
    double writtenTo;
};

void PrintTo(const ColumnCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColumnRules : public ::testing::TestWithParam<ColumnCase> {};

} // namespace

TEST_P(ColumnRules, UnderlineRunsBesideTheColumnOnTheRightAndStrikethroughDownItsMiddle)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    const ColumnCase& c = GetParam();
    TextItem item = itemOf(c.caption, c.writing);
    const QImage plain = label(item);
    const QRect glyphs = inkBounds(plain, plain.rect());
    ASSERT_FALSE(glyphs.isNull());
    const int from = kTop + int(std::ceil(c.writtenFrom)) + 1;
    const int to = kTop + int(std::floor(c.writtenTo)) - 2;
    const int middle = kLeft + labelSizeTwips(item, kScale).width() / kTwipsPerPixel / 2;
    constexpr int kHalfEm = 16;

    item.underline = true;
    const QImage underlined = label(item);
    const QRect withLine = inkBounds(underlined, underlined.rect());
    EXPECT_EQ(withLine.left(), glyphs.left()) << "nothing on the column's left";
    ASSERT_GT(withLine.right(), glyphs.right()) << "no line on the right";
    // One unbroken line just right of the em cells, along the written stretch and no further.
    const int lineFrom = middle + kHalfEm - 1, lineTo = middle + kHalfEm + 5;
    EXPECT_LE(withLine.right(), lineTo);
    EXPECT_EQ(rowsWithInk(underlined, lineFrom, lineTo, from, to), to - from + 1);
    EXPECT_EQ(rowsWithInk(underlined, lineFrom, lineTo, 0, from - 4), 0);
    EXPECT_EQ(rowsWithInk(underlined, lineFrom, lineTo, to + 4, 399), 0);
    // The label's box holds the line, so its repaint takes it in.
    EXPECT_GE(labelSizeTwips(item, kScale).width() / kTwipsPerPixel + kLeft, withLine.right() + 1);

    item.underline = false;
    item.strikethrough = true;
    const QImage struck = label(item);
    const QRect withStrike = inkBounds(struck, struck.rect());
    EXPECT_LE(withStrike.right(), glyphs.right() + 1);
    EXPECT_GE(withStrike.left(), glyphs.left() - 1);
    EXPECT_EQ(rowsWithInk(struck, middle - 1, middle + 1, from, to), to - from + 1);
    EXPECT_EQ(rowsWithInk(struck, middle - 1, middle + 1, to + 4, 399), 0);
    EXPECT_LT(rowsWithInk(plain, middle - 1, middle + 1, from, to), (to - from + 1) * 8 / 10)
        << "the characters alone fill the middle: the case shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    WritingLayout, ColumnRules,
    ::testing::Values(ColumnCase{"Vertical", QStringLiteral("二三ニ"), TextWriting{true, 0, 0}, 0.0, 96.0},
                      // 「12」 in the last two of four boxes: the rules run along those two only.
                      ColumnCase{"VerticalInBoxes", QStringLiteral("12"), TextWriting{true, 80, 4},
                                 2 * kPitchPixels, 4 * kPitchPixels}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WritingLayout, BoxedLineIsUnderlinedAndStruckThroughFromItsFirstFilledBoxToItsLast)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    // 「123」 in the last three of five 8 mm boxes.
    TextItem item = itemOf(QStringLiteral("123"), TextWriting{false, 80, 5});
    const QImage plain = label(item);
    const QRect glyphs = inkBounds(plain, plain.rect());
    ASSERT_FALSE(glyphs.isNull());
    const int x0 = kLeft + int(std::ceil(2 * kPitchPixels)) + 1;
    const int x1 = kLeft + int(std::floor(5 * kPitchPixels)) - 2;

    item.underline = true;
    const QImage underlined = label(item);
    const QRect withLine = inkBounds(underlined, underlined.rect());
    ASSERT_GT(withLine.bottom(), glyphs.bottom()) << "no line under the digits";
    EXPECT_EQ(longestRow(underlined, x0, x1, glyphs.bottom() + 1, withLine.bottom()), x1 - x0 + 1);
    EXPECT_GE(withLine.left(), kLeft + int(2 * kPitchPixels) - 1) << "the empty boxes stay empty";
    EXPECT_LE(withLine.right(), kLeft + int(std::ceil(5 * kPitchPixels)));
    EXPECT_GE(labelSizeTwips(item, kScale).height() / kTwipsPerPixel + kTop, withLine.bottom() + 1);

    item.underline = false;
    item.strikethrough = true;
    const QImage struck = label(item);
    EXPECT_EQ(inkBounds(struck, struck.rect()).bottom(), glyphs.bottom());
    EXPECT_EQ(longestRow(struck, x0, x1, glyphs.top(), glyphs.bottom()), x1 - x0 + 1);
    EXPECT_LT(longestRow(plain, x0, x1, glyphs.top(), glyphs.bottom()), (x1 - x0 + 1) * 6 / 10);
}

TEST(WritingLayout, TurnedColumnCarriesItsUnderlineInItsPicture)
{
    if (!ipaGothicInstalled())
        GTEST_SKIP() << "the IPA Gothic font (fonts-ipafont-gothic) is not installed";
    TextItem item = itemOf(QStringLiteral("二三ニ"), TextWriting{true, 0, 0});
    auto picture = [&item] {
        const RotatedText turned = rotatedTextPicture(item, labelSizeTwips(item, kScale), 90, kScale);
        QImage onWhite = blankSurface(turned.picture.width(), turned.picture.height());
        QPainter(&onWhite).drawImage(0, 0, turned.picture);
        return onWhite;
    };
    const QImage plain = picture();
    const QRect glyphs = inkBounds(plain, plain.rect());
    ASSERT_FALSE(glyphs.isNull());
    item.underline = true;
    const QImage underlined = picture();
    const QRect withLine = inkBounds(underlined, underlined.rect());
    // Turned a quarter to the left, the column reads left to right and its right side faces up:
    // the line runs along its whole length, above the characters.
    const int length = glyphs.width();
    int lineRow = -1;
    for (int y = withLine.top(); y <= withLine.bottom() && lineRow < 0; ++y) {
        if (longestRow(underlined, withLine.left(), withLine.right(), y, y) >= length - 2)
            lineRow = y;
    }
    ASSERT_GE(lineRow, 0) << "no line along the turned column";
    EXPECT_LE(lineRow, withLine.top() + 3);
    int lastLineRow = lineRow;
    while (longestRow(underlined, withLine.left(), withLine.right(), lastLineRow + 1, lastLineRow + 1) >= length - 2)
        ++lastLineRow;
    const QRect below = inkBounds(underlined, QRect(0, lastLineRow + 1, underlined.width(), underlined.height()));
    EXPECT_EQ(below.size(), glyphs.size()) << "the characters lie below the line, as they were";
    EXPECT_LT(longestRow(plain, glyphs.left(), glyphs.right(), glyphs.top(), glyphs.bottom()), length / 2);
}
