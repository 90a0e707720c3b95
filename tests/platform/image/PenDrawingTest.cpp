// Lines, boxes, ellipses and fills drawn with a pen record, checked pixel by pixel.
#include "platform/image/PenDrawing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <limits>

using namespace tw::image;

namespace {

// Includes the opaque alpha byte, because pixel() reports alpha 255 for an RGB32 image; 0x00FFFFFF
// would never match.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr quint32 kRedRef = 0x000000FF;   // red in the low byte
constexpr quint32 kBlueRef = 0x00FF0000;

// A new QImage holds uninitialised memory, so the fill is what makes "not white" mean "drawn on".
QImage blank(int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Sets the line fields only; fill and fillColour keep the record's defaults, and tests that need a
// fill set them afterwards.
PenRecord pen(qint32 width = 1, quint32 colour = 0, quint8 style = PenSolid)
{
    PenRecord record;
    record.width = width;
    record.colour = colour;
    record.style = style;
    return record;
}

bool isSet(const QImage& image, int x, int y) { return image.pixel(x, y) != kWhite; }

// Runs the drawing on a fresh white image. The painter is ended before the return, so the image is
// handed over with the drawing finished and no painter still attached to it.
template <typename Draw>
QImage drawn(Draw draw, int width = 40, int height = 30)
{
    QImage image = blank(width, height);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

TEST(PenColour, RedIsTheLowByte)
{
    // Read from the low byte up: 0x40 is red, 0x80 green and 0xFF blue, the reverse of the order
    // in a QRgb.
    EXPECT_EQ(colourFromRef(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(colourFromRef(0xAB000000), QColor(0, 0, 0)); // the top byte is ignored
    EXPECT_EQ(colourRef(QColor(0x12, 0x34, 0x56)), 0x00563412u);
    // Going through QColor and back must lose nothing as long as the top byte is zero.
    EXPECT_EQ(colourRef(colourFromRef(0x00C08000)), 0x00C08000u);
}

TEST(PenLine, OnePixelLineHitsExactPixels)
{
    // From x = 2 to x = 20 the line covers columns 2 to 19. The start is included and the end left
    // out, so lines joined end to start do not draw the shared pixel twice.
    const QImage image = drawn([](QPainter& p) { drawLine(p, 2, 5, 20, 5, pen(1, kRedRef)); });
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 0, 0));
    EXPECT_FALSE(isSet(image, 10, 6));
    EXPECT_FALSE(isSet(image, 10, 4));
    EXPECT_TRUE(isSet(image, 2, 5));
    EXPECT_TRUE(isSet(image, 19, 5));
    EXPECT_FALSE(isSet(image, 20, 5)); // the end point itself is not drawn
    EXPECT_FALSE(isSet(image, 1, 5));
}

TEST(PenLine, DiagonalAndVerticalLines)
{
    const QImage image = drawn([](QPainter& p) {
        drawLine(p, 0, 0, 10, 10, pen());
        // Drawn upwards, from y = 20 to y = 2, so a line with a falling coordinate is covered too;
        // columns 29 and 31 must stay white.
        drawLine(p, 30, 20, 30, 2, pen());
    });
    // Stops at 9 because (10, 10) is the end point, which is not drawn.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(isSet(image, i, i)) << i;
    EXPECT_FALSE(isSet(image, 5, 6));
    EXPECT_TRUE(isSet(image, 30, 10));
    EXPECT_FALSE(isSet(image, 31, 10));
    EXPECT_FALSE(isSet(image, 29, 10));
}

TEST(PenLine, WidthIsInDevicePixelsWhateverTheTransform)
{
    // A width of 3 is centred on the line: y = 10 gives rows 9, 10 and 11.
    const QImage three = drawn([](QPainter& p) { drawLine(p, 5, 10, 30, 10, pen(3)); });
    EXPECT_TRUE(isSet(three, 15, 9));
    EXPECT_TRUE(isSet(three, 15, 10));
    EXPECT_TRUE(isSet(three, 15, 11));
    EXPECT_FALSE(isSet(three, 15, 8));
    EXPECT_FALSE(isSet(three, 15, 12));

    // Scaled by 4, the line runs in device pixels from (4, 8) to (32, 8), so column 16 crosses it.
    // Counting the set pixels of that column gives the thickness without fixing the exact row; a
    // pen that scaled along would give 4.
    const QImage scaled = drawn([](QPainter& p) {
        p.scale(4, 4);
        drawLine(p, 1, 2, 8, 2, pen(1));
    });
    int thickness = 0;
    for (int y = 0; y < 30; ++y)
        thickness += isSet(scaled, 16, y) ? 1 : 0;
    EXPECT_EQ(thickness, 1);
}

TEST(PenLine, SamePointDrawsNothing)
{
    // Start and end coincide and the end is excluded, so nothing remains. The pen is 3 wide
    // because line caps would otherwise leave a blot.
    EXPECT_EQ(drawn([](QPainter& p) { drawLine(p, 5, 5, 5, 5, pen(3)); }), blank());
}

TEST(PenLine, PainterStateIsKept)
{
    QImage image = blank();
    QPainter painter(&image);
    // Antialiasing and a green pen 7 wide differ from what the two calls draw with, so finding
    // them afterwards shows that the painter's state was put back.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::green, 7));
    drawLine(painter, 0, 3, 39, 20, pen(1));
    drawRectangle(painter, 2, 2, 30, 15, pen(2));
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    // The clip taken while drawing is given back: the caller's painting is not clipped.
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    // No antialiasing: only pure black or white pixels.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(image.pixel(x, y) == kWhite || image.pixel(x, y) == qRgb(0, 0, 0)) << x << "," << y;
}

TEST(PenClip, WholeSurfaceClipOnlyWhereThereIsNone)
{
    QImage image = blank();
    QPainter painter(&image);
    // With no clip set, the whole 40 by 30 surface becomes the clip.
    clipToDevice(painter);
    ASSERT_TRUE(painter.hasClipping());
    EXPECT_EQ(painter.clipBoundingRect(), QRectF(image.rect()));
    // A caller's own clip stays as it is.
    painter.setClipRect(QRect(3, 4, 5, 6));
    clipToDevice(painter);
    EXPECT_EQ(painter.clipBoundingRect(), QRectF(3, 4, 5, 6));
    // Under a shift the clip still covers exactly the surface; under a scale none is set.
    painter.setClipping(false);
    // clipBoundingRect() answers in logical coordinates. After a shift of (7, -2) the device
    // origin lies at logical (-7, 2), so the same surface is reported moved by that amount.
    painter.translate(7, -2);
    clipToDevice(painter);
    EXPECT_EQ(painter.clipBoundingRect(), QRectF(image.rect().translated(-7, 2)));
    painter.setClipping(false);
    // The scale comes on top of the shift. Here the clip is left off entirely, so callers cannot
    // count on one being set after clipToDevice().
    painter.scale(2, 2);
    clipToDevice(painter);
    EXPECT_FALSE(painter.hasClipping());
}

// Pairs a raw style byte with whether the line must show gaps; the byte may be one that names no
// broken style.
struct StyleCase {
    quint8 style;
    bool broken;
};

class PenLineStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(PenLineStyle, DashedStylesLeaveGaps)
{
    // The image is 110 wide for a line of 100, so columns 0 to 99 are all on the surface and an
    // unbroken line counts exactly 100.
    const QImage image = drawn([](QPainter& p) { drawLine(p, 0, 5, 100, 5, pen(1, 0, GetParam().style)); }, 110, 10);
    int set = 0;
    for (int x = 0; x < 100; ++x)
        set += isSet(image, x, 5) ? 1 : 0;
    if (GetParam().broken) {
        // The bounds are wide on purpose of the check: they ask for both marks and gaps without
        // fixing the lengths of dashes and dots.
        EXPECT_GT(set, 10);
        EXPECT_LT(set, 95);
    } else {
        EXPECT_EQ(set, 100);
    }
}

// The bytes 0 and 9 are expected to draw an unbroken line just like PenSolid, so an odd style in a
// record still gives a visible line.
INSTANTIATE_TEST_SUITE_P(Styles, PenLineStyle,
                         ::testing::Values(StyleCase{PenSolid, false}, StyleCase{PenDash, true},
                                           StyleCase{PenDot, true}, StyleCase{PenDashDot, true},
                                           StyleCase{PenDashDotDot, true}, StyleCase{0, false},
                                           StyleCase{9, false}));

TEST(PenLineStyle, EachBrokenStyleHasItsOwnPattern)
{
    QList<QImage> lines;
    // Walks the styles by number, which relies on the values from PenDash to PenDashDotDot
    // following one another without a hole.
    for (quint8 style = PenDash; style <= PenDashDotDot; ++style)
        lines.append(drawn([style](QPainter& p) { drawLine(p, 0, 5, 100, 5, pen(1, 0, style)); }, 110, 10));
    // Starting j at i + 1 compares each pair once and never a line with itself. The 2 added in the
    // message turns a list index back into a style number, which holds while PenDash is 2.
    for (int i = 0; i < lines.size(); ++i)
        for (int j = i + 1; j < lines.size(); ++j)
            EXPECT_NE(lines[i], lines[j]) << "styles " << i + 2 << " and " << j + 2;
}

TEST(PenRectangle, OutlineRunsAlongTheOutermostPixelsAndLeavesTheInside)
{
    // Right and bottom are exclusive: corners (2, 3) and (12, 10) put the outline on columns 2 and
    // 11 and rows 3 and 9.
    const QImage image = drawn([](QPainter& p) { drawRectangle(p, 2, 3, 12, 10, pen(1, kBlueRef)); });
    EXPECT_EQ(image.pixel(2, 5), qRgb(0, 0, 255));
    EXPECT_TRUE(isSet(image, 11, 5));
    EXPECT_TRUE(isSet(image, 6, 3));
    EXPECT_TRUE(isSet(image, 6, 9));
    EXPECT_TRUE(isSet(image, 11, 9));
    EXPECT_FALSE(isSet(image, 12, 5));
    EXPECT_FALSE(isSet(image, 6, 10));
    EXPECT_FALSE(isSet(image, 1, 5));
    EXPECT_FALSE(isSet(image, 6, 2));
    // The pixels strictly inside that outline are columns 3 to 10 and rows 4 to 8; without the
    // fill flag they keep the background.
    for (int y = 4; y < 9; ++y)
        for (int x = 3; x < 11; ++x)
            ASSERT_FALSE(isSet(image, x, y)) << x << "," << y;
}

TEST(PenRectangle, ReversedCornersDrawTheSameBox)
{
    // A pen 2 wide has no middle pixel, so its outline would move by a pixel if the result
    // depended on which corner comes first.
    const QImage ordered = drawn([](QPainter& p) { drawRectangle(p, 2, 3, 12, 10, pen(2)); });
    EXPECT_EQ(drawn([](QPainter& p) { drawRectangle(p, 12, 10, 2, 3, pen(2)); }), ordered);
    EXPECT_EQ(drawn([](QPainter& p) { drawRectangle(p, 12, 3, 2, 10, pen(2)); }), ordered);
}

TEST(PenRectangle, FillFlagFillsTheInside)
{
    // The outline must stay visible over the fill: the left column and the last pixel (11, 9) are
    // red, and only the inside is blue.
    PenRecord record = pen(1, kRedRef);
    record.fill = true;
    record.fillColour = kBlueRef;
    const QImage image = drawn([&](QPainter& p) { drawRectangle(p, 2, 3, 12, 10, record); });
    EXPECT_EQ(image.pixel(6, 6), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 6), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(11, 9), qRgb(255, 0, 0));
    EXPECT_FALSE(isSet(image, 12, 6));
}

TEST(PenRectangle, EmptyRectangleDrawsNothing)
{
    // Zero width means no pixels at all, so even a pen 3 wide leaves no outline; zero height does
    // the same for the plain fill.
    EXPECT_EQ(drawn([](QPainter& p) { drawRectangle(p, 5, 5, 5, 20, pen(3)); }), blank());
    EXPECT_EQ(drawn([](QPainter& p) { fillRectangle(p, 5, 5, 20, 5, pen()); }), blank());
}

// With the flag set the fill colour is expected, without it the pen's own colour: fillRectangle()
// paints either way, and the flag only picks the colour.
struct FillCase {
    bool fillFlag;
    QRgb expected;
};

class PenFillRectangle : public ::testing::TestWithParam<FillCase> {};

TEST_P(PenFillRectangle, FillsExactlyTheRectanglePixels)
{
    // A width of 5 would spill over the edges if an outline were drawn; the loop below demands
    // exactly columns 4 to 13 and rows 6 to 8.
    PenRecord record = pen(5, kRedRef);
    record.fill = GetParam().fillFlag;
    record.fillColour = kBlueRef;
    const QImage image = drawn([&](QPainter& p) { fillRectangle(p, 4, 6, 14, 9, record); });
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = x >= 4 && x < 14 && y >= 6 && y < 9;
            ASSERT_EQ(image.pixel(x, y), inside ? GetParam().expected : kWhite) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Flags, PenFillRectangle,
                         ::testing::Values(FillCase{true, qRgb(0, 0, 255)}, FillCase{false, qRgb(255, 0, 0)}));

TEST(PenEllipse, TouchesTheBoxSidesButNotItsCorners)
{
    // Odd sizes give a true middle: a box of 21 by 11 has its centre at (10, 5), so the curve
    // touches columns 0 and 20 and rows 0 and 10 there. Column 21 and row 11 are already outside.
    const QImage image = drawn([](QPainter& p) { drawEllipse(p, 0, 0, 21, 11, pen()); });
    EXPECT_TRUE(isSet(image, 0, 5));
    EXPECT_TRUE(isSet(image, 20, 5));
    EXPECT_TRUE(isSet(image, 10, 0));
    EXPECT_TRUE(isSet(image, 10, 10));
    EXPECT_FALSE(isSet(image, 0, 0));
    EXPECT_FALSE(isSet(image, 20, 10));
    EXPECT_FALSE(isSet(image, 10, 5)); // the centre
    EXPECT_FALSE(isSet(image, 21, 5));
    EXPECT_FALSE(isSet(image, 10, 11));
}

TEST(PenEllipse, FillFlagFillsTheInsideOnly)
{
    PenRecord record = pen(1, kRedRef);
    record.fill = true;
    record.fillColour = kBlueRef;
    // The corner must stay white, which tells a filled ellipse from a filled box.
    const QImage image = drawn([&](QPainter& p) { drawEllipse(p, 0, 0, 21, 11, record); });
    EXPECT_EQ(image.pixel(10, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 5), qRgb(255, 0, 0));
    EXPECT_FALSE(isSet(image, 0, 0));
}

TEST(PenRoundRect, CornersAreRoundedAndSidesStraight)
{
    // The box covers columns 2 to 31 and rows 2 to 21. Corners of 12 by 12 leave the middle of
    // each side straight, so those pixels still lie on the outermost rows and columns.
    const QImage rounded = drawn([](QPainter& p) { drawRoundRect(p, 2, 2, 32, 22, 12, 12, pen()); });
    EXPECT_FALSE(isSet(rounded, 2, 2));   // the corner is cut
    EXPECT_FALSE(isSet(rounded, 31, 21));
    EXPECT_TRUE(isSet(rounded, 2, 12));   // middle of the left side
    EXPECT_TRUE(isSet(rounded, 17, 2));   // middle of the top side
    EXPECT_TRUE(isSet(rounded, 31, 12));
    EXPECT_FALSE(isSet(rounded, 17, 12)); // inside
    // With no corner size the result must equal drawRectangle() pixel for pixel.
    const QImage square = drawn([](QPainter& p) { drawRoundRect(p, 2, 2, 32, 22, 0, 0, pen()); });
    EXPECT_EQ(square, drawn([](QPainter& p) { drawRectangle(p, 2, 2, 32, 22, pen()); }));
}

TEST(PenDrawing, ExtremeCoordinatesAreClippedToTheSurface)
{
    constexpr qint32 kMin = std::numeric_limits<qint32>::min();
    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    // The distance from kMin to kMax does not fit in a qint32, so a length worked out in that type
    // would overflow. The line must still cross the whole surface, from column 0 to column 39.
    const QImage line = drawn([](QPainter& p) { drawLine(p, kMin, 15, kMax, 15, pen()); });
    EXPECT_TRUE(isSet(line, 0, 15));
    EXPECT_TRUE(isSet(line, 39, 15));
    EXPECT_FALSE(isSet(line, 20, 14));

    PenRecord record = pen(1, kRedRef);
    record.fill = true;
    record.fillColour = kBlueRef;
    // All four sides lie far outside the image, so even its corner pixels show the fill and not
    // the red outline.
    const QImage filled = drawn([&](QPainter& p) { drawRectangle(p, kMin, kMin, kMax, kMax, record); });
    EXPECT_EQ(filled.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(filled.pixel(39, 29), qRgb(0, 0, 255));

    const QImage ellipse = drawn([&](QPainter& p) {
        // Both shapes go onto one image. The round box ends at row 20, so the pixel checked at (0,
        // 25) lies below it and shows the fill of the ellipse.
        drawEllipse(p, kMin, kMin, kMax, kMax, record);
        drawRoundRect(p, kMin, 0, kMax, 20, kMax, kMax, pen());
    });
    EXPECT_EQ(ellipse.pixel(0, 25), qRgb(0, 0, 255));
}

} // namespace
