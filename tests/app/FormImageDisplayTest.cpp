/*
 * Checks where a form image lands on a page and what the finished page background looks like. The
 * placement tests give an image size and paper data to placeFormImage and read back a quarter turn
 * and a target rectangle in pixels. The background tests pass real pixels through
 * composeFormBackground and sample the result. Both start from the same A4 input, so a test sets
 * just the values it varies.
 */
#include "app/FormImageDisplay.h"

#include <gtest/gtest.h>

using namespace tw::app;

namespace {

// A picture with a red top-left quarter and a blue bottom-right quarter on green.
QImage marked(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::green);
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    for (int y = h / 2; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    return img;
}

FormPlacementInput portraitA4()
{
    FormPlacementInput in;
    in.paper = PaperGeometry::a4Default();
    return in;
}

} // namespace

struct FormTurnCase {
    const char* name;
    QSize image;
    bool landscapePaper;
    int paperCode;
    int expectedTurn;
};

class FormPlacementTable : public ::testing::TestWithParam<FormTurnCase> {};

TEST_P(FormPlacementTable, TurnsTheImageToThePapersOrientation)
{
    const FormTurnCase c = GetParam();
    FormPlacementInput in = portraitA4();
    in.paper.orientation = c.landscapePaper ? 2 : 1;
    in.paper.paperSizeCode = c.paperCode;
    EXPECT_EQ(placeFormImage(c.image, in).quarterTurn, c.expectedTurn);
}

// The turn depends on the paper: 90 brings a landscape image onto portrait paper, 270 brings a
// portrait one onto landscape. A square counts as portrait, so landscape paper turns it by 270.
INSTANTIATE_TEST_SUITE_P(Cases, FormPlacementTable,
                         ::testing::Values(FormTurnCase{"PortraitOnPortrait", {100, 140}, false, 9, 0},
                                           FormTurnCase{"LandscapeOnPortrait", {140, 100}, false, 9, 90},
                                           FormTurnCase{"LandscapeOnLandscape", {140, 100}, true, 9, 0},
                                           FormTurnCase{"PortraitOnLandscape", {100, 140}, true, 9, 270},
                                           FormTurnCase{"SquareOnLandscape", {100, 100}, true, 9, 270}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormPlacement, MagnificationAndShiftMoveTheTarget)
{
    FormPlacementInput in = portraitA4();
    EXPECT_EQ(placeFormImage({100, 140}, in).target, QRect(0, 0, 794, 1123)); // 11907 / 15, 16840 / 15
    // Magnification scales the size but not the shift: 794 × 1123 becomes 397 × 561, the half
    // pixel dropped, while 37.8 and −18.9 round to the full 38 and −19.
    in.magnification = 50;
    in.shiftXmm = 10;
    in.shiftYmm = -5;
    // 10 mm = 567 twips = 37.8 px; −5 mm = −18.9 px; half the page.
    EXPECT_EQ(placeFormImage({100, 140}, in).target, QRect(38, -19, 397, 561));
}

TEST(FormPlacement, PortraitImageOnOtherLandscapePaperIsPlacedFromThePaperHeight)
{
    FormPlacementInput in = portraitA4();
    in.paper.orientation = 2;
    in.paper.paperSizeCode = 13; // B5
    in.paper.paperWidth = 14572;
    in.paper.paperHeight = 10320;
    const FormPlacement p = placeFormImage({100, 140}, in);
    EXPECT_EQ(p.quarterTurn, 270);
    // The result is −106, so the turned image starts above the paper's top edge. Its size stays
    // that of A4 on its side, not B5.
    EXPECT_EQ(p.target.y(), 688 - 794); // 10320 / 15 − 11907 / 15
    EXPECT_EQ(p.target.size(), QSize(1123, 794));
}

TEST(FormBackground, LandscapePhotoOnPortraitPaperIsTurnedAndFillsThePage)
{
    const QImage photo = marked(280, 200);
    const QImage bg = composeFormBackground(photo, portraitA4(), QSize(794, 1123));
    ASSERT_EQ(bg.size(), QSize(794, 1123));
    // Turned a quarter counter-clockwise: the red top-left quarter is now the bottom-left.
    EXPECT_EQ(bg.pixel(100, 1000), qRgb(255, 0, 0));
    EXPECT_EQ(bg.pixel(700, 100), qRgb(0, 0, 255));
    EXPECT_EQ(bg.pixel(100, 100), qRgb(0, 255, 0));
    // The very last pixel must still be image green; an uncovered edge would show the white page.
    EXPECT_EQ(bg.pixel(793, 1122), qRgb(0, 255, 0));
}

TEST(FormBackground, WithoutAnImageThePageIsWhite)
{
    const QImage bg = composeFormBackground(QImage(), portraitA4(), QSize(20, 30));
    EXPECT_EQ(bg.pixel(10, 10), qRgb(255, 255, 255));
}
