/*
 * Renders single figure rows and compares the resulting pixels, or the PDF bytes, with coordinates
 * and colours worked out by hand. The raster tests mostly take the same path: pixelRow builds a
 * row in twips from pixel coordinates, render paints it on a small blank image, and the helpers
 * from the render test support read that image back. Around these stand checks of the rules
 * underneath, such as colour and line-style codes, rounding, hatch spacing and pixel ratio. The
 * last group covers pictures larger than their box, the store that keeps their reductions, and how
 * pictures are embedded in a PDF.
 */
#include "render/FigureRenderer.h"

#include "overlay/PictureStore.h"
#include "render/PictureDrawing.h"
#include "render/RenderTestSupport.h"

#include <QBuffer>
#include <QPdfWriter>

#include <QPainter>
#include <gtest/gtest.h>

#include <set>

using namespace tw::render;
using tw::overlay::FigureRow;
using tw::test::blankSurface;
using tw::test::countColour;
using tw::test::countNot;
using tw::test::isColour;

namespace {

// A twip is 1/1440 inch, so 15 twips per pixel is a 96 dpi screen. Expected pixels below are
// therefore the row's twips divided by 15.
constexpr int kTpp = 15;
const TargetScale kScale{kTpp, kTpp};

// A row in pixels of a 15-twips-per-pixel screen.
FigureRow pixelRow(qint32 kind, int x1, int y1, int x2, int y2, qint32 width = 1, qint32 c6 = 0,
                   qint32 c7 = 0, qint32 c8 = 0, qint32 c9 = 0)
{
    // The order is kind, x1, y1, x2, y2, pen width, then four fields whose meaning depends on the
    // kind. For lines and hatches c6 is the line style and c7 the colour code; for pictures c6 is
    // the index in the store; for keyed pictures c7 is the key colour; for the check mark c7 to c9
    // are the red, green and blue of the key.
    return {kind, x1 * kTpp, y1 * kTpp, x2 * kTpp, y2 * kTpp, width, c6, c7, c8, c9};
}

bool render(QImage& surface, const FigureRow& row, DrawTarget target = DrawTarget::Canvas,
            const FigureSources& sources = {})
{
    // The painter lives just for this call, so it has ended before the caller reads pixels from
    // the surface.
    QPainter painter(&surface);
    return RenderFigureRow(painter, target, row, kScale, sources);
}

// The sets of x + y (rising) or x − y (falling) of every inked pixel.
std::set<int> diagonalsOf(const QImage& image, bool rising)
{
    // Pixels on one diagonal share one value, so a hatch collapses into a few numbers: the pixel
    // (3, 5) gives 8 when rising and −2 when falling. Ink of any colour but white counts.
    std::set<int> values;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!isColour(image, x, y, Qt::white))
                values.insert(rising ? x + y : x - y);
    return values;
}

} // namespace

TEST(ColourCode, TableHoldsTheSixteenNamedColours)
{
    EXPECT_EQ(ColourCode::name(0), QStringLiteral("黒"));
    EXPECT_EQ(ColourCode::name(12), QStringLiteral("赤"));
    EXPECT_EQ(ColourCode::name(15), QStringLiteral("白"));
    EXPECT_EQ(*ColourCode::colour(6), QColor(128, 128, 0));
    EXPECT_EQ(*ColourCode::colour(7), QColor(192, 192, 192));
    // The reference value keeps red in the lowest byte, the reverse of QRgb, so blue is 0xFF0000
    // and red is 0x0000FF.
    EXPECT_EQ(*ColourCode::colourRef(9), 0xFF0000u); // blue lies in the third byte
    EXPECT_EQ(*ColourCode::colourRef(12), 0x0000FFu);
    // Codes run from 0 to 15; one step outside at either end yields an empty optional, not a
    // substitute colour.
    EXPECT_FALSE(ColourCode::colour(16).has_value());
    EXPECT_FALSE(ColourCode::colour(-1).has_value());
    EXPECT_EQ(ColourCode::names().size(), 16);
}

// The code is passed by reference and written just when the name is known: 3 becomes 13 for the
// first name, and the unknown second name leaves 13 standing.
TEST(ColourCode, NameConvertsToCodeAndOtherTextLeavesCode)
{
    qint32 code = 3;
    ColourCode::codeFromName(QStringLiteral("明るい紫"), code);
    EXPECT_EQ(code, 13);
    ColourCode::codeFromName(QStringLiteral("ピンク"), code);
    EXPECT_EQ(code, 13);
}

// The leading blank is part of the text that is matched, so a caller must not trim these strings
// before converting them.
TEST(LineStyleCode, TextsBeginWithABlankAndConvertToCodes)
{
    EXPECT_EQ(LineStyleCode::texts(),
              QStringList({QStringLiteral(" 実線"), QStringLiteral(" 破線"), QStringLiteral(" 点線"),
                           QStringLiteral(" 一点鎖線"), QStringLiteral(" 二点鎖線")}));
    qint32 code = 0;
    LineStyleCode::codeFromText(QStringLiteral(" 二点鎖線"), code);
    EXPECT_EQ(code, 4);
    LineStyleCode::codeFromText(QStringLiteral("実線"), code); // without the blank: not a style
    EXPECT_EQ(code, 4);
}

// The expected positions also fix the rounding: a half goes to the even neighbour, so 37 / 2 =
// 18.5 gives 18 and −45 / 2 = −22.5 gives −22. Ordinary rounding away from zero would move such
// points by one pixel.
TEST(DrawTarget, HatchStepIsFourPixelsOnScreenAndSixteenOnPrint)
{
    EXPECT_EQ(HatchStep(DrawTarget::Scratch, kScale), 4);
    EXPECT_EQ(HatchStep(DrawTarget::Canvas, kScale), 4);
    EXPECT_EQ(HatchStep(DrawTarget::Print, kScale), 16);
    EXPECT_EQ(targetX(157, kScale), 10); // 10.47
    EXPECT_EQ(targetX(37, {2, 2}), 18);  // 18.5 halves to even
    EXPECT_EQ(targetY(-45, {2, 2}), -22);
}

// The parameter tells whether the row runs from bottom to top, with y1 greater than y2.
class HorizontalHatch : public ::testing::TestWithParam<bool> {};

TEST_P(HorizontalHatch, DrawsLinesEveryHatchStepIncludingTheEnd)
{
    QImage surface = blankSurface(60, 40);
    const bool upwards = GetParam();
    // The height of 20 is a multiple of the step of 4, so the same six rows are expected from
    // whichever end the hatch is counted. The row's width of 5 is given to show that it has no
    // effect on the lines.
    render(surface, pixelRow(5, 10, upwards ? 30 : 10, 50, upwards ? 10 : 30, 5, 0, 0));
    const std::set<int> lines{10, 14, 18, 22, 26, 30};
    // The scan covers the whole column, so a stray line above or below the box fails as well.
    for (int y = 0; y < 40; ++y) {
        const bool inked = isColour(surface, 30, y, Qt::black);
        EXPECT_EQ(inked, lines.count(y) == 1) << "y " << y;
    }
    // One pixel wide whatever the row's width.
    EXPECT_TRUE(isColour(surface, 10, 14, Qt::black));
    EXPECT_TRUE(isColour(surface, 49, 14, Qt::black));
    EXPECT_TRUE(isColour(surface, 9, 14, Qt::white));
}

INSTANTIATE_TEST_SUITE_P(FigureRenderer, HorizontalHatch, ::testing::Bool());

TEST(FigureRenderer, VerticalHatchAndGridDrawAlongX)
{
    QImage vertical = blankSurface(40, 40);
    // From x 5 to x 17 in steps of 4 the lines fall on 5, 9, 13 and 17, the last one exactly on
    // the box's edge.
    render(vertical, pixelRow(6, 5, 5, 17, 30, 1, 0, 12));
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(isColour(vertical, x, 20, Qt::red), x == 5 || x == 9 || x == 13 || x == 17) << x;

    QImage grid = blankSurface(40, 40);
    // Lines lie at 5, 9, 13 and 17 in both directions. Each probe below therefore sits on one line
    // of one direction, or at 11 between the lines of both.
    render(grid, pixelRow(9, 5, 5, 17, 17, 1, 0, 2));
    EXPECT_TRUE(isColour(grid, 11, 9, QColor(0, 128, 0)));  // on a horizontal line
    EXPECT_TRUE(isColour(grid, 9, 11, QColor(0, 128, 0)));  // on a vertical line
    EXPECT_TRUE(isColour(grid, 11, 11, Qt::white));         // between them
}

TEST(FigureRenderer, PrintTargetHatchesWiderAndFartherApart)
{
    QImage surface = blankSurface(80, 80);
    // At a screen step of 4 there would be a line at y 14, so the white pixel there shows that the
    // print step of 16 is in use.
    render(surface, pixelRow(5, 10, 10, 70, 60), DrawTarget::Print);
    // Lines at y 10, 26, 42, 58, three pixels thick.
    EXPECT_TRUE(isColour(surface, 40, 26, Qt::black));
    EXPECT_TRUE(isColour(surface, 40, 27, Qt::black));
    EXPECT_TRUE(isColour(surface, 40, 25, Qt::black));
    EXPECT_TRUE(isColour(surface, 40, 34, Qt::white));
    EXPECT_TRUE(isColour(surface, 40, 14, Qt::white));
}

TEST(FigureRenderer, RisingHatchDrawsLinesOfConstantSumAcrossTheBox)
{
    QImage surface = blankSurface(40, 40);
    // The sums run from 0 at the top left to 30 at the bottom right. At those two corners a line
    // has no length, so the test accepts ink there but demands it just for 6, 12, 18 and 24.
    render(surface, pixelRow(7, 0, 0, 20, 10)); // spacing 4 × 3 / 2 = 6
    const std::set<int> sums = diagonalsOf(surface, true);
    for (int s : sums)
        EXPECT_EQ(s % 6, 0) << s;
    for (int s : {6, 12, 18, 24})
        EXPECT_EQ(sums.count(s), 1u) << s;
    EXPECT_TRUE(isColour(surface, 9, 9, Qt::black));  // 18
    EXPECT_TRUE(isColour(surface, 15, 9, Qt::black)); // 24
    // The two rectangles are the strips to the right of and below the box; the diagonals must be
    // clipped at its edges.
    EXPECT_EQ(countNot(surface, QRect(21, 0, 19, 40), Qt::white), 0);
    EXPECT_EQ(countNot(surface, QRect(0, 11, 40, 29), Qt::white), 0);
}

TEST(FigureRenderer, FallingHatchStartsAtTheBottomLeftOfAWideBox)
{
    QImage surface = blankSurface(40, 40);
    // The width of 21 makes the starting corner visible. Width plus height is 31, not a multiple
    // of 6, so counting from the top right would give 21, 15, 9 and so on. With a width of 20 both
    // corners would give the same lines.
    render(surface, pixelRow(8, 0, 0, 21, 10));
    // Counted from (0, 10): x − y = −10, −4, 2, 8, 14, 20.
    const std::set<int> diffs = diagonalsOf(surface, false);
    // In C++ the remainder takes the sign of the dividend, so 6 is added and the remainder taken
    // again. For d = −12 this turns −2 into 4, and for d = −4 it gives 0.
    for (int d : diffs)
        EXPECT_EQ(((d + 10) % 6 + 6) % 6, 0) << d;
    for (int d : {-4, 2, 8, 14})
        EXPECT_EQ(diffs.count(d), 1u) << d;
}

TEST(FigureRenderer, FallingHatchStartsAtTheTopRightOfATallBox)
{
    QImage surface = blankSurface(40, 40);
    // Width plus height is again 31, so lines counted from the bottom left, −21, −15, −9 and so
    // on, would not match these.
    render(surface, pixelRow(8, 0, 0, 10, 21));
    // Counted from (10, 0): x − y = 10, 4, −2, −8, −14, −20.
    const std::set<int> diffs = diagonalsOf(surface, false);
    // The distance is measured downwards from the starting value 10; d = −8 gives 18, which is a
    // multiple of 6.
    for (int d : diffs)
        EXPECT_EQ(((10 - d) % 6 + 6) % 6, 0) << d;
    for (int d : {4, -2, -8, -14})
        EXPECT_EQ(diffs.count(d), 1u) << d;
}

TEST(FigureRenderer, DiagonalGridDrawsBothDiagonals)
{
    QImage surface = blankSurface(40, 40);
    render(surface, pixelRow(10, 0, 0, 30, 30, 1, 0, 9));
    EXPECT_TRUE(isColour(surface, 6, 6, Qt::blue));  // rising x + y = 12
    EXPECT_TRUE(isColour(surface, 3, 21, Qt::blue)); // rising x + y = 24
    EXPECT_TRUE(isColour(surface, 21, 3, Qt::blue)); // falling x − y = 18 from (30, 0)
}

TEST(FigureRenderer, HatchWithA16BitOverflowDrawsNothing)
{
    QImage surface = blankSurface(20, 20);
    QPainter painter(&surface);
    // Each coordinate fits into a signed 16-bit number, but the extent of 40000 from −20000 to
    // 20000 exceeds 32767. Such a hatch is dropped as a whole, not drawn in part.
    HatchRising(painter, -20000, 0, 20000, 10, 6, 0);
    HatchFalling(painter, 0, -20000, 10, 20000, 6, 0);
    painter.end();
    EXPECT_EQ(countNot(surface, surface.rect(), Qt::white), 0);
}

TEST(FigureRenderer, RoundedBoxCornersAreTheShorterSide)
{
    QImage surface = blankSurface(130, 70);
    render(surface, pixelRow(3, 10, 10, 110, 50));
    // 100 × 40: corner 40 × 40, so each short end is a half circle of radius 20.
    EXPECT_TRUE(isColour(surface, 10, 30, Qt::black));  // middle of the left end
    // The right end's curve may fall one pixel inside the box's last column.
    EXPECT_GT(countColour(surface, QRect(108, 30, 2, 1), Qt::black), 0); // middle of the right end
    EXPECT_EQ(countNot(surface, QRect(110, 0, 20, 70), Qt::white), 0);
    EXPECT_TRUE(isColour(surface, 60, 10, Qt::black));  // straight top edge
    EXPECT_TRUE(isColour(surface, 31, 10, Qt::black));  // the top edge begins 20 px in
    // With radius 20 around (30, 30) the curve is at about x 18 in row 14, so x 10 must still be
    // blank.
    EXPECT_TRUE(isColour(surface, 10, 14, Qt::white));  // corner cut away
    EXPECT_TRUE(isColour(surface, 14, 10, Qt::white));
    // This pixel lies about 21.2 from the centre (30, 30), just outside the arc of radius 20. A
    // corner with a smaller radius would reach it or cut closer to it.
    EXPECT_TRUE(isColour(surface, 15, 15, Qt::white));
    EXPECT_EQ(countNot(surface, QRect(10, 10, 4, 4), Qt::white), 0);
}

TEST(FigureRenderer, BoxEllipseLineAndCrossFollowTheirKinds)
{
    QImage box = blankSurface(40, 40);
    render(box, pixelRow(4, 5, 5, 30, 25, 1, 0, 12));
    EXPECT_TRUE(isColour(box, 5, 5, Qt::red));
    // The right and bottom edges are exclusive: a box from (5, 5) to (30, 25) has its last inked
    // pixel at (29, 24).
    EXPECT_TRUE(isColour(box, 29, 24, Qt::red));
    EXPECT_TRUE(isColour(box, 15, 15, Qt::white));

    QImage ellipse = blankSurface(40, 40);
    render(ellipse, pixelRow(13, 5, 5, 35, 25));
    EXPECT_TRUE(isColour(ellipse, 5, 15, Qt::black));
    EXPECT_TRUE(isColour(ellipse, 5, 5, Qt::white));
    EXPECT_TRUE(isColour(ellipse, 20, 15, Qt::white));

    QImage cross = blankSurface(40, 40);
    render(cross, pixelRow(2, 0, 0, 30, 30));
    // This point is on the diagonal from the top left and the next one, with x + y = 30, on the
    // diagonal from the bottom left. Both are needed to tell a cross from a single line.
    EXPECT_TRUE(isColour(cross, 10, 10, Qt::black));
    EXPECT_TRUE(isColour(cross, 10, 20, Qt::black));

    QImage thick = blankSurface(40, 40);
    render(thick, pixelRow(1, 5, 20, 35, 20, 5));
    // A pen of 5 is centred on the line at y 20 and covers rows 18 to 22.
    EXPECT_TRUE(isColour(thick, 20, 18, Qt::black));
    EXPECT_TRUE(isColour(thick, 20, 22, Qt::black));
    EXPECT_TRUE(isColour(thick, 20, 24, Qt::white));
}

TEST(FigureRenderer, DashedLineLeavesGaps)
{
    QImage solid = blankSurface(120, 10);
    QImage dashed = blankSurface(120, 10);
    render(solid, pixelRow(1, 0, 5, 119, 5, 1, 0));
    render(dashed, pixelRow(1, 0, 5, 119, 5, 1, 1));
    const int solidInk = countColour(solid, solid.rect(), Qt::black);
    const int dashedInk = countColour(dashed, dashed.rect(), Qt::black);
    // The line runs from x 0 to x 119 and its end point is not drawn, which leaves 119 pixels.
    EXPECT_EQ(solidInk, 119);
    // The limits are loose on purpose of the check: they show that there are gaps and still a good
    // deal of ink, without fixing the dash pattern.
    EXPECT_GT(dashedInk, 30);
    EXPECT_LT(dashedInk, solidInk);
}

TEST(FigureRenderer, FilledBoxTakesTheColourCode)
{
    QImage surface = blankSurface(40, 40);
    render(surface, pixelRow(11, 10, 10, 20, 20, 1, 0, 10));
    // 100 is 10 × 10 pixels, so column 20 and row 20 are outside the fill.
    EXPECT_EQ(countColour(surface, surface.rect(), Qt::green), 100);
    EXPECT_TRUE(isColour(surface, 10, 10, Qt::green));
    EXPECT_TRUE(isColour(surface, 20, 20, Qt::white));
}

TEST(FigureRenderer, UnknownKindDrawsNothing)
{
    // Several of these are neighbours of kinds that do draw, such as 15 after 14, 52 and 53
    // between 51 and 54, and 121 before 122. The row carries a width of 3 and black, so a kind
    // taken for a drawn one would leave visible ink.
    for (qint32 kind : {0, 15, 52, 53, 100, 121, -1}) {
        QImage surface = blankSurface(40, 40);
        render(surface, pixelRow(kind, 0, 0, 30, 30, 3, 0, 0));
        EXPECT_EQ(countNot(surface, surface.rect(), Qt::white), 0) << kind;
    }
}

TEST(FigureRenderer, OpaquePictureStretchesIntoTheBox)
{
    tw::overlay::PictureStore pictures;
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 255));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    pictures.add(picture);
    for (qint32 kind : {12, 122}) {
        QImage surface = blankSurface(40, 40);
        EXPECT_TRUE(render(surface, pixelRow(kind, 10, 10, 30, 20, 0, 0), DrawTarget::Canvas,
                           {&pictures, nullptr}));
        // Each source pixel becomes 10 columns, blue from x 10 and red from x 20. The probes at 12
        // and 28 stay clear of the seam.
        EXPECT_TRUE(isColour(surface, 12, 15, Qt::blue));
        EXPECT_TRUE(isColour(surface, 28, 15, Qt::red));
        EXPECT_TRUE(isColour(surface, 30, 15, Qt::white));
        EXPECT_TRUE(isColour(surface, 15, 20, Qt::white));
    }
}

TEST(FigureRenderer, PictureWithoutWidthOrHeightDrawsNothingAndRefreshesNothing)
{
    tw::overlay::PictureStore pictures;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    pictures.add(picture);
    QImage surface = blankSurface(40, 40);
    // Equal x values give no width here, and equal y values give no height in the next call. The
    // result false tells the caller that nothing needs refreshing.
    EXPECT_FALSE(render(surface, pixelRow(12, 10, 10, 10, 30, 0, 0), DrawTarget::Canvas, {&pictures}));
    EXPECT_FALSE(render(surface, pixelRow(122, 10, 10, 30, 10, 0, 0), DrawTarget::Canvas, {&pictures}));
    EXPECT_EQ(countNot(surface, surface.rect(), Qt::white), 0);
    // A missing picture is skipped; the row still counts as drawn.
    EXPECT_TRUE(render(surface, pixelRow(12, 10, 10, 20, 20, 0, 5), DrawTarget::Canvas, {&pictures}));
    EXPECT_EQ(countNot(surface, surface.rect(), Qt::white), 0);
}

TEST(FigureRenderer, KeyedPictureLeavesKeyColourPixelsUnchanged)
{
    tw::overlay::PictureStore pictures;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 255)); // key
    picture.setPixel(1, 0, qRgb(0, 128, 0));
    picture.setPixel(0, 1, qRgb(0, 128, 0));
    picture.setPixel(1, 1, qRgb(255, 0, 255)); // key
    pictures.add(picture);
    const qint32 magenta = 0xFF00FF; // red 255, blue 255 in the 32-bit layout
    for (qint32 kind : {54, 55, 101}) {
        QImage surface = blankSurface(40, 40, QColor(200, 200, 200));
        // The box is 20 × 20, so each source pixel covers 10 × 10: the key falls on the top left
        // and bottom right quarters, where the grey surface must remain.
        render(surface, pixelRow(kind, 10, 10, 30, 30, 0, 0, magenta), DrawTarget::Canvas, {&pictures});
        EXPECT_TRUE(isColour(surface, 12, 12, QColor(200, 200, 200))) << kind;
        EXPECT_TRUE(isColour(surface, 28, 12, QColor(0, 128, 0))) << kind;
        EXPECT_TRUE(isColour(surface, 12, 28, QColor(0, 128, 0))) << kind;
        EXPECT_TRUE(isColour(surface, 28, 28, QColor(200, 200, 200))) << kind;
        EXPECT_TRUE(isColour(surface, 31, 20, QColor(200, 200, 200))) << kind;
    }
}

TEST(FigureRenderer, KeyedStretchCopyWithNegativeSizeMirrors)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0, 0, 255));
    source.setPixel(1, 0, qRgb(255, 0, 0));
    QImage surface = blankSurface(40, 10);
    QPainter painter(&surface);
    // The copy starts at x 30 and goes 20 pixels to the left, covering x 10 to 29, so the blue
    // left source pixel ends up on the right. The key is white, which neither pixel has, and so
    // hides nothing.
    KeyedStretchCopy(painter, 30, 0, -20, 10, source, 0xFFFFFF);
    painter.end();
    EXPECT_TRUE(isColour(surface, 12, 5, Qt::red));
    EXPECT_TRUE(isColour(surface, 28, 5, Qt::blue));
}

TEST(FigureRenderer, AlphaMaskedPictureShowsPictureWhereMaskIsWhite)
{
    tw::overlay::PictureStore pictures;
    tw::overlay::PictureStore alphas;
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    QImage mask(2, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(255, 255, 255));
    mask.setPixel(1, 0, qRgb(0, 0, 0));
    pictures.add(picture);
    alphas.add(mask);
    QImage surface = blankSurface(60, 20, QColor(0, 0, 128));
    // Each source pixel is stretched to 20 columns. Under the black half of the mask the picture
    // is white, so any leak of it would show against the dark blue surface.
    render(surface, pixelRow(51, 10, 0, 50, 20, 0, 0, 0), DrawTarget::Canvas, {&pictures, &alphas});
    EXPECT_TRUE(isColour(surface, 12, 10, Qt::red));
    EXPECT_TRUE(isColour(surface, 48, 10, QColor(0, 0, 128)));
    EXPECT_TRUE(isColour(surface, 55, 10, QColor(0, 0, 128)));
}

TEST(FigureRenderer, CheckMarkPictureIsABlackTickOnWhite)
{
    const QImage& tick = checkMarkPicture();
    // A wrong size ends the test here, because the corner probes below depend on it.
    ASSERT_EQ(tick.size(), QSize(42, 41));
    const int black = countColour(tick, tick.rect(), Qt::black);
    const int white = countColour(tick, tick.rect(), Qt::white);
    EXPECT_GT(black, 100);
    // The two counts together fill the image, so there is no intermediate grey. A grey pixel would
    // not equal a white or black key and would stay visible as a fringe.
    EXPECT_EQ(black + white, 42 * 41);
    EXPECT_TRUE(isColour(tick, 0, 0, Qt::white));
    EXPECT_TRUE(isColour(tick, 41, 40, Qt::white));
}

TEST(FigureRenderer, CheckMarkShowsOnlyTheTickOverWhatLiesBeneath)
{
    // The row the check-mark tool makes for a click at (600, 600) twips.
    const FigureRow row{14, 600 - 60, 600 - 180, 600 + 180, 600 + 45, 4, 0, 255, 255, 255};
    QImage surface = blankSurface(60, 60, Qt::red);
    render(surface, row);
    // These are the row's twips divided by 15: 36 to 52 across and 28 to 43 down, hence 16 × 15
    // pixels.
    const QRect box(36, 28, 16, 15); // (540, 420)–(780, 645) twips
    EXPECT_EQ(countColour(surface, surface.rect(), Qt::white), 0);
    EXPECT_GT(countColour(surface, box, Qt::black), 10);
    // Equal counts mean that each changed pixel is a black one inside the box, so neither a blend
    // nor a mark outside it passes.
    EXPECT_EQ(countNot(surface, surface.rect(), Qt::red), countColour(surface, box, Qt::black));
    EXPECT_TRUE(isColour(surface, box.left(), box.top(), Qt::red));

    // With black as the key colour the tick is what stays transparent.
    const FigureRow blackKey{14, 540, 420, 780, 645, 4, 0, 0, 0, 0};
    QImage other = blankSurface(60, 60, Qt::red);
    render(other, blackKey);
    EXPECT_EQ(countColour(other, other.rect(), Qt::black), 0);
    EXPECT_GT(countColour(other, box, Qt::white), 100);
}

TEST(FigureRenderer, RowBoundsCoverWhatTheRowDraws)
{
    const FigureRow row = pixelRow(4, 10, 10, 30, 20, 8, 0, 0);
    QImage surface = blankSurface(60, 60);
    render(surface, row);
    const QRect bounds = figureRowBounds(DrawTarget::Canvas, row, kScale);
    // The pen of 8 reaches beyond the row's own coordinates, so the bounds must include its
    // spread. If ink lay outside them, the count on the left would be larger.
    EXPECT_EQ(countNot(surface, surface.rect(), Qt::white), countNot(surface, bounds, Qt::white));
    EXPECT_TRUE(figureRowBounds(DrawTarget::Canvas, pixelRow(52, 0, 0, 9, 9), kScale).isNull());
}

// The parameter is the line style code from 0 to 4.
class HatchStyles : public ::testing::TestWithParam<int> {};

// Hatching draws its lines in one batch; the pixels must be those of the kit's line call per line.
TEST_P(HatchStyles, HatchLinesMatchTheKitsLinePrimitive)
{
    const int style = GetParam();
    for (DrawTarget target : {DrawTarget::Canvas, DrawTarget::Print}) {
        QImage hatched = blankSurface(120, 120);
        render(hatched, pixelRow(5, 5, 7, 110, 100, 2, style, 4), target);
        QImage reference = blankSurface(120, 120);
        {
            QPainter painter(&reference);
            // The pen's style number is one above the row's style code. Colour code 4 is written
            // with red in the lowest byte, so 0x000080 is a dark red. The row asks for width 2,
            // yet the pen is 1 on the canvas and 3 on print.
            const tw::image::PenRecord pen{target == DrawTarget::Print ? 3 : 1, quint8(style + 1),
                                           0x000080u, false, 0};
            const int step = HatchStep(target, kScale);
            for (int y = 7; y <= 100; y += step)
                tw::image::drawLine(painter, 5, y, 110, y, pen);
        }
        // Whole images are compared, so dash phase, end points and overlaps must agree as well as
        // line positions.
        EXPECT_EQ(hatched, reference) << "style " << style;

        QImage rising = blankSurface(120, 120);
        render(rising, pixelRow(7, 5, 7, 110, 60, 1, 0, 0), target);
        QImage risingReference = blankSurface(120, 120);
        {
            QPainter painter(&risingReference);
            // Rising lines keep a pen of one pixel on the print target too, unlike the horizontal
            // ones above.
            const tw::image::PenRecord pen{1, tw::image::PenSolid, 0, false, 0};
            const int spacing = target == DrawTarget::Print ? 24 : 6;
            // 105 and 53 are the box's width and height, and their sum is the distance between the
            // first and last diagonal in x + y.
            for (int d = 0; d <= 105 + 53; d += spacing) {
                const int c = 5 + 7 + d;
                // The line x + y = c is clipped to the box. For d = 60, c is 72, so it runs from
                // (12, 60) to (65, 7). It is drawn from the low x to the high x because the end
                // point is left out, and swapping the ends would shift a pixel.
                const int xLow = std::max(5, c - 60);
                const int xHigh = std::min(110, c - 7);
                tw::image::drawLine(painter, xLow, c - xLow, xHigh, c - xHigh, pen);
            }
        }
        EXPECT_EQ(rising, risingReference);
    }
}

INSTANTIATE_TEST_SUITE_P(FigureRenderer, HatchStyles, ::testing::Range(0, 5));

TEST(FigureRenderer, HugeOrReversedRowsDoNotBreakTheSurface)
{
    QImage surface = blankSurface(50, 50, Qt::red);
    const qint32 big = std::numeric_limits<qint32>::max();
    for (qint32 kind : {1, 3, 5, 7, 8, 11, 12, 13, 14, 51, 54}) {
        // The extent from −big to big does not fit into 32 bits. For these rows the test asks just
        // that drawing returns; the pixels are not examined.
        render(surface, {kind, -big, -big, big, big, 8, 0, 255, 255, 255});
        render(surface, {kind, big, big, -big, -big, 8, 0, 255, 255, 255});
    }
    // A check mark covering the whole page: only tick pixels (black) over the red.
    QImage page = blankSurface(50, 50, Qt::red);
    render(page, {14, -300000, -300000, 300000, 300000, 4, 0, 255, 255, 255});
    EXPECT_EQ(countColour(page, page.rect(), Qt::white), 0);
}

// ---- surfaces of more pixels than the screen --------------------------------------------------------

TEST(DrawTarget, SpacingAndWidthsFollowThePixelRatio)
{
    // The third member is the number of device pixels per screen pixel, and it multiplies the
    // screen step of 4.
    EXPECT_EQ(HatchStep(DrawTarget::Canvas, {kTpp, kTpp, 2.0}), 8);
    EXPECT_EQ(HatchStep(DrawTarget::Canvas, {kTpp, kTpp, 1.5}), 6);
    EXPECT_EQ(HatchStep(DrawTarget::Canvas, {kTpp, kTpp, 1.25}), 5);
    // The print target at 600 dpi: 60 twips between hatch lines are 25 pixels.
    EXPECT_EQ(HatchStep(DrawTarget::Print, {kTpp, kTpp, 600.0 * kTpp / 5760.0}), 25);
    EXPECT_EQ(targetWidth(1, {kTpp, kTpp, 2.0}), 2);
    EXPECT_EQ(targetWidth(1, {kTpp, kTpp, 1.25}), 1);
    EXPECT_EQ(targetWidth(3, {kTpp, kTpp, 1.5}), 4); // 4.5 halves to even
    // A width of zero stays zero and is not raised to one pixel.
    EXPECT_EQ(targetWidth(0, {kTpp, kTpp, 2.0}), 0);
    // The ratio is applied before rounding. Rounding 10.47 to 10 first and then doubling would
    // give 20.
    EXPECT_EQ(targetX(157, {kTpp, kTpp, 2.0}), 21); // 20.93
}

TEST(FigureRenderer, AtTwiceThePixelsA1DotLineIsTwoPixelsWideWhereItLies)
{
    QImage surface = blankSurface(80, 60);
    QPainter painter(&surface);
    RenderFigureRow(painter, DrawTarget::Canvas, pixelRow(1, 10, 10, 30, 10, 1), {kTpp, kTpp, 2.0}, {});
    RenderFigureRow(painter, DrawTarget::Canvas, pixelRow(4, 5, 20, 25, 25, 1), {kTpp, kTpp, 2.0}, {});
    painter.end();
    // The line at y 150 twips is device row 20; the 2-pixel pen is centred on it: rows 19 and 20.
    for (int y : {18, 21})
        EXPECT_TRUE(isColour(surface, 40, y, Qt::white)) << y;
    for (int y : {19, 20})
        EXPECT_TRUE(isColour(surface, 40, y, Qt::black)) << y;
    EXPECT_TRUE(isColour(surface, 20, 20, Qt::black));
    EXPECT_TRUE(isColour(surface, 58, 20, Qt::black));
    EXPECT_TRUE(isColour(surface, 61, 20, Qt::white));
    // The box's sides at x 10 and 50: two pixels each, nothing between them.
    EXPECT_EQ(countNot(surface, QRect(0, 45, 80, 1), Qt::white), 4);
    EXPECT_TRUE(isColour(surface, 10, 45, Qt::black));
    EXPECT_TRUE(isColour(surface, 12, 45, Qt::white));
}

TEST(FigureRenderer, APictureWithMorePixelsThanItsBoxIsReducedSmoothlyAndKeptForTheNextRedraw)
{
    // 1-pixel stripes, ten times finer than the box: a reduction shows their grey, not a
    // sampled stripe.
    tw::overlay::PictureStore pictures;
    QImage picture(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    pictures.add(picture);
    // The store is declared outside the loop so that the second redraw can find the reduction the
    // first one made.
    PictureReductions reductions;
    const FigureSources sources{&pictures, nullptr, nullptr, &reductions};
    for (int redraw = 0; redraw < 2; ++redraw) {
        QImage surface = blankSurface(40, 40, Qt::red);
        render(surface, pixelRow(12, 10, 10, 30, 20), DrawTarget::Canvas, sources);
        const QRgb p = surface.pixel(20, 15);
        // Equal shares of black and white average 127.5; a sampled stripe would give 0 or 255.
        EXPECT_NEAR(qRed(p), 128, 3);
        EXPECT_EQ(qRed(p), qBlue(p));
        EXPECT_TRUE(isColour(surface, 9, 15, Qt::red));
        EXPECT_TRUE(isColour(surface, 30, 15, Qt::red));
    }
    // Two redraws leave one entry of 20 × 10 pixels at 4 bytes each, which is the size of the box
    // and not of the source.
    EXPECT_EQ(reductions.count(), 1);
    EXPECT_EQ(reductions.bytes(), 20 * 10 * 4);
}

TEST(FigureRenderer, AReducedKeyedPictureLeavesWhatLiesBeneathWhereItHasItsKeyColour)
{
    tw::overlay::PictureStore pictures;
    QImage picture(200, 200, QImage::Format_RGB32);
    // The source shrinks tenfold, so the colour change at x 100 falls exactly on the border
    // between columns 19 and 20. Columns 10 to 19 come from key pixels alone.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, x < 100 ? qRgb(255, 255, 255) : qRgb(0, 128, 0));
    pictures.add(picture);
    PictureReductions reductions;
    for (qint32 kind : {54, 55, 101}) {
        QImage surface = blankSurface(40, 40, QColor(200, 200, 200));
        render(surface, pixelRow(kind, 10, 10, 30, 30, 0, 0, 0xFFFFFF), DrawTarget::Canvas,
               {&pictures, nullptr, nullptr, &reductions});
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 20; ++x)
                ASSERT_TRUE(isColour(surface, x, y, QColor(200, 200, 200))) << kind << " " << x << "," << y;
        EXPECT_TRUE(isColour(surface, 25, 20, QColor(0, 128, 0))) << kind;
    }
    EXPECT_EQ(reductions.count(), 1); // one reduction serves all three kinds of the same key
}

TEST(FigureRenderer, OldReductionsAreLetGoBeyondTheirMemory)
{
    // The limit is 1600 bytes, exactly two reductions of 20 × 10 pixels at 4 bytes, so the third
    // one forces an entry out.
    PictureReductions reductions(2 * 20 * 10 * 4);
    QImage a(100, 100, QImage::Format_RGB32), b(100, 100, QImage::Format_RGB32), c(100, 100, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::green);
    c.fill(Qt::blue);
    reductions.opaque(a, {20, 10});
    reductions.opaque(b, {20, 10});
    reductions.opaque(a, {20, 10}); // a is used again: b is now the oldest
    reductions.opaque(c, {20, 10});
    EXPECT_EQ(reductions.count(), 2);
    EXPECT_EQ(reductions.bytes(), 2 * 20 * 10 * 4);
    EXPECT_EQ(reductions.opaque(c, {20, 10}).pixel(5, 5), qRgb(0, 0, 255));
}

namespace {

// The dictionaries of the image objects a PDF holds (the text up to its "stream").
QList<QByteArray> pdfImageDictionaries(const QByteArray& pdf)
{
    QList<QByteArray> found;
    // The marker lies inside the dictionary, so the text is cut from the nearest "<<" before it up
    // to the next "stream". Searching on from at + 1 moves past the current marker, and a PDF
    // without images gives an empty list.
    for (qsizetype at = pdf.indexOf("/Subtype /Image"); at >= 0; at = pdf.indexOf("/Subtype /Image", at + 1)) {
        const qsizetype start = pdf.lastIndexOf("<<", at);
        found.append(pdf.mid(start, pdf.indexOf("stream", at) - start));
    }
    return found;
}

QByteArray renderToPdf(const FigureRow& row, const FigureSources& sources)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope matters: the painter is destroyed first and then the writer, which
        // completes the PDF, before the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        QPainter painter(&writer);
        // 600 dpi over the 96 dpi of a 15-twip screen gives a ratio of 6.25. It has to match the
        // resolution set on the writer, or the figure would have the wrong size.
        RenderFigureRow(painter, DrawTarget::Print, row, {kTpp, kTpp, 600.0 * kTpp / 1440.0}, sources);
    }
    return bytes;
}

} // namespace

TEST(FigureRenderer, APdfTakesTheWholePictureAtItsOwnPixelsLosslessUnlessAPhotographAndItsKeyColourAsTransparency)
{
    tw::overlay::PictureStore pictures;
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 0));
    // One column in the key colour is enough to make the keyed variant need a mask, while the
    // opaque variant shows the same picture without one.
    for (int y = 0; y < 150; ++y)
        picture.setPixel(0, y, qRgb(255, 255, 255));
    pictures.add(picture);
    // A box of 0.5 × 0.25 inch, 300 × 150 pixels of 600 dpi: the picture is not resampled to it.
    const FigureRow box{0, 1440, 1440, 1440 + 720, 1440 + 360, 0, 0, 0xFFFFFF, 0, 0};

    FigureRow opaque = box;
    // Element 0 is the kind, so one box serves both variants. Kind 12 draws the picture opaque and
    // kind 101 takes element 7, here white, as the key.
    opaque[0] = 12;
    const QList<QByteArray> plain = pdfImageDictionaries(renderToPdf(opaque, {&pictures}));
    ASSERT_EQ(plain.size(), 1);
    EXPECT_TRUE(plain[0].contains("/Width 300")) << plain[0].constData();
    EXPECT_TRUE(plain[0].contains("/Height 150"));
    EXPECT_FALSE(plain[0].contains("/DCTDecode")); // no JPEG around lines and letters

    // A photograph (hundreds of colours) goes in as JPEG at its own pixels; keyed pictures never.
    tw::overlay::PictureStore photos;
    QImage photo(300, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            photo.setPixel(x, y, qRgb(x % 256, (x * y) % 256, y));
    photos.add(photo);
    const QList<QByteArray> photographic = pdfImageDictionaries(renderToPdf(opaque, {&photos}));
    ASSERT_EQ(photographic.size(), 1);
    EXPECT_TRUE(photographic[0].contains("/Width 300"));
    EXPECT_TRUE(photographic[0].contains("/DCTDecode"));

    FigureRow keyed = box;
    keyed[0] = 101;
    const QList<QByteArray> seal = pdfImageDictionaries(renderToPdf(keyed, {&pictures}));
    ASSERT_EQ(seal.size(), 2); // the picture and its mask
    // The dictionaries are joined because the test does not depend on whether the picture or its
    // mask comes first in the file.
    const QByteArray all = seal.join();
    EXPECT_TRUE(all.contains("/Width 300"));
    EXPECT_TRUE(all.contains("/Mask") || all.contains("/SMask"));
    EXPECT_FALSE(all.contains("/DCTDecode"));
}
