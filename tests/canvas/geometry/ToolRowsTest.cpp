/*
 * Checks how the tools build figure rows: the check mark around a click, pictures placed at a
 * scale, and finished drawings that take on the palette's settings. In these rows column 0 is the
 * kind, 1 to 4 are the two points, and 5 to 7 are width, style and colour. Palette settings arrive
 * as text and are turned into numbers, with separate rules for text that is not recognised.
 */
#include "canvas/geometry/ToolRows.h"

#include "render/FigureRenderer.h"

#include <gtest/gtest.h>

using namespace tw::canvas;
using tw::overlay::FigureRow;
namespace ColourCode = tw::render::ColourCode;
namespace LineStyleCode = tw::render::LineStyleCode;

TEST(ToolRows, CheckMarkCoversItsBoxAroundTheClick)
{
    // The box reaches 60 left, 180 up, 180 right and 45 down from the click.
    EXPECT_EQ(checkMarkRow(1000, 2000), (FigureRow{14, 940, 1820, 1180, 2045, 4, 0, 255, 255, 255}));
}

TEST(ToolRows, CheckMarkRoundsHalvesToEven)
{
    const FigureRow r = checkMarkRow(1000.5, 2000.5);
    EXPECT_EQ(r[1], 940);
    EXPECT_EQ(r[2], 1820);
    EXPECT_EQ(r[3], 1180);
    // 2000.5 + 45 = 2045.5 goes up to the even 2046, while the other three halves go down.
    EXPECT_EQ(r[4], 2046);
}

TEST(ToolRows, PlacedPictureSpansItsScaledSize)
{
    // 200 × 100 pixels at 150 % on a screen of 15 twips per pixel, placed at (1000, 2000).
    EXPECT_EQ(placedPictureRow(12, 1000, 2000, 200, 100, 1.5, 15, 15, 3, 0),
              (FigureRow{12, 1000, 2000, 5500, 4250, 0, 3, 0, 0, 0}));
}

TEST(ToolRows, PlacedPictureCornerBeyond32767IsStoredAs32767)
{
    const FigureRow r = placedPictureRow(54, 11000, 30000.4, 561, 400, 2.0, 15, 15, 0, 0x00FF00);
    EXPECT_EQ(r[1], 11000);
    EXPECT_EQ(r[2], 30000);
    EXPECT_EQ(r[3], 27830);
    // 30000.4 + 400 × 2 × 15 is about 42000, so only this coordinate is cut; x2 is 11000 + 16830
    // and fits.
    EXPECT_EQ(r[4], 32767);
    EXPECT_EQ(r[7], 0x00FF00);
}

TEST(ToolRows, HandDrawingComesAtAQuarterOfThePadSize)
{
    // A 2270 × 1135 twip drawing is 151 × 76 pixels; at 0.25 it spans about 566 × 285 twips.
    const FigureRow r = placedPictureRow(101, 100, 200, 151, 76, 0.25, 15, 15, 0, 16777215);
    // 151 × 0.25 × 15 = 566.25, rounded to 566.
    EXPECT_EQ(r[3] - r[1], 566);
    EXPECT_EQ(r[4] - r[2], 285);
}

TEST(ToolRows, WidthTextGivesDots)
{
    // The text must match exactly: an unlisted width, another case or a leading blank gives 1.
    const struct {
        const char* text;
        int dots;
    } cases[] = {{"1.0 Dot", 1}, {"2.0 Dot", 2}, {"3.0 Dot", 3}, {"4.0 Dot", 4}, {"5.0 Dot", 5},
                 {"6.0 Dot", 6}, {"8.0 Dot", 8}, {"7.0 Dot", 1}, {"", 1},       {"8.0 dot", 1},
                 {" 8.0 Dot", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(widthFromText(QString::fromUtf8(c.text)), c.dots) << c.text;
}

TEST(ToolRows, FinishedFigureTakesThePalettesWidthStyleAndColour)
{
    const QString dashed = LineStyleCode::text(1);
    const QString maroon = ColourCode::name(4);
    const struct {
        qint16 mode;
        qint32 style;
        qint32 colour;
    } cases[] = {
        {1, 1, 4},   // line: style and colour
        {4, 1, 4},   // box
        {6, 1, 4},   // vertical hatching keeps its style
        {7, 0, 4},   // rising hatching is always solid
        {10, 0, 4},  // diagonal grid
        {11, 0, 4},  // filled box
        {13, 1, 4},  // ellipse
        {18, 0, 15}, // correction pen: solid white whatever the palette says
    };
    for (const auto& c : cases) {
        // The correction pen is stored as kind 11, like the filled box, so the mode has to be
        // passed separately to tell them apart.
        FigureRow row{c.mode == 18 ? 11 : c.mode, 100, 100, 500, 500, 0, 0, 0, 0, 0};
        styleFinishedRow(row, c.mode, QStringLiteral("3.0 Dot"), dashed, maroon);
        EXPECT_EQ(row[5], 3) << "mode " << c.mode;
        EXPECT_EQ(row[6], c.style) << "mode " << c.mode;
        EXPECT_EQ(row[7], c.colour) << "mode " << c.mode;
        EXPECT_EQ(row[1], 100) << "the points stay";
    }
}

TEST(ToolRows, UnknownStyleOrColourTextLeavesTheColumn)
{
    FigureRow row{4, 100, 100, 500, 500, 0, 2, 9, 0, 0};
    styleFinishedRow(row, 4, QStringLiteral("太線"), QStringLiteral("実線"), QStringLiteral("虹色"));
    // An unknown width becomes 1 and overwrites the 0, unlike style and colour, which keep their
    // old 2 and 9.
    EXPECT_EQ(row[5], 1);
    EXPECT_EQ(row[6], 2) << "the style text lacks its leading blank";
    EXPECT_EQ(row[7], 9);
}
