/*
 * Checks the pure geometry of the editing window: scroll bars, page frame, paper masks, canvas
 * position and printable-area lines. A window size and paper description go in, and rectangles and
 * scroll ranges in twips come out, so no window is needed. FormResize is tested through a table of
 * sizes, while FormResize1 and FormResize2 are called directly for the portrait and landscape
 * layouts.
 */
#include "app/PageLayout.h"

#include <gtest/gtest.h>

using namespace tw::app;

namespace {

// Orientation 2 is landscape and 1 is portrait. The canvas starts at x = 90, its unscrolled place,
// so a reset tied to x = 0 does not happen by accident.
LayoutInput input(int w, int h, bool landscape = false, bool maximised = false)
{
    LayoutInput in;
    in.innerWidth = w;
    in.innerHeight = h;
    in.maximised = maximised;
    in.paper.orientation = landscape ? 2 : 1;
    in.canvasX = 90;
    return in;
}

} // namespace

// One window size with its expected layout. The horizontal values count only when hVisible is set,
// and none after moved count when it is false.
struct LayoutCase {
    const char* name;
    int w, h;
    bool landscape, maximised;
    bool moved;
    bool hVisible;
    QRect hRect;
    int hMax, hLarge, hSmall;
    QRect vRect;
    int vMax, vLarge, vSmall;
    QRect frame;
    bool zeroBoth;
};

class EditingLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(EditingLayout, FollowsTheWindowSize)
{
    const LayoutCase c = GetParam();
    const EditLayout l = FormResize(input(c.w, c.h, c.landscape, c.maximised));
    ASSERT_EQ(l.moved, c.moved);
    // A window that is too small is left as it was, so the other fields carry no meaning.
    if (!c.moved)
        return;
    EXPECT_EQ(l.hscroll.visible, c.hVisible);
    EXPECT_EQ(l.cornerVisible, c.hVisible);
    if (c.hVisible) {
        EXPECT_EQ(l.hscroll.rect, c.hRect);
        EXPECT_EQ(l.hscroll.maximum, c.hMax);
        EXPECT_EQ(l.hscroll.largeChange, c.hLarge);
        EXPECT_EQ(l.hscroll.smallChange, c.hSmall);
        // The corner fills the square between the two bars. For a 15000 by 10000 window it starts
        // at (14745, 9370), which is the vertical bar's x and the horizontal bar's y.
        EXPECT_EQ(l.corner, QRect(c.w - 255, c.h - 255 - 375, 255, 255));
    }
    EXPECT_TRUE(l.vscroll.visible);
    EXPECT_EQ(l.vscroll.rect, c.vRect);
    EXPECT_EQ(l.vscroll.maximum, c.vMax);
    // The large step is a twentieth of the range and the small step a fiftieth, or a fortieth for
    // the horizontal bar. Halves go to the even number: 6690 / 20 = 334.5 gives 334, and 6475 / 50
    // = 129.5 gives 130.
    EXPECT_EQ(l.vscroll.largeChange, c.vLarge);
    EXPECT_EQ(l.vscroll.smallChange, c.vSmall);
    EXPECT_EQ(l.frame, c.frame);
    EXPECT_EQ(l.grayBottom, c.frame);
    // Both values are reset only when a maximised window is wide enough to need no horizontal bar;
    // 19332 already counts as wide.
    EXPECT_EQ(l.zeroBothScrollValues, c.zeroBoth);
}

// P = Q = 15: the wide thresholds are 478 · 15 + 12162 = 19332 (portrait) and 24265 (landscape).
INSTANTIATE_TEST_SUITE_P(
    Windows, EditingLayout,
    ::testing::Values(
        LayoutCase{"PortraitWide", 20000, 12000, false, false, true, false, {}, 0, 0, 0,
                   QRect(19745, 840, 255, 10785), 6475, 324, 130, QRect(7000, 600, 12087, 17020), false},
        LayoutCase{"PortraitWideMaximised", 19332, 12000, false, true, true, false, {}, 0, 0, 0,
                   QRect(19077, 840, 255, 10785), 6475, 324, 130, QRect(7000, 600, 12087, 17020), true},
        LayoutCase{"PortraitNarrow", 15000, 10000, false, false, true, true, QRect(7170, 9370, 7575, 255), 4332, 217,
                   108, QRect(14745, 840, 255, 8530), 8475, 424, 170, QRect(7000, 600, 12087, 17020), false},
        // Just under the wide threshold the horizontal maximum is held at 40.
        LayoutCase{"PortraitNarrowMinimumRange", 19331, 10000, false, true, true, true, QRect(7170, 9370, 11906, 255),
                   40, 2, 1, QRect(19076, 840, 255, 8530), 8475, 424, 170, QRect(7000, 600, 12087, 17020), false},
        LayoutCase{"PortraitTooNarrow", 7424, 10000, false, false, false, false, {}, 0, 0, 0, {}, 0, 0, 0, {}, false},
        LayoutCase{"PortraitTooLow", 20000, 1999, false, false, false, false, {}, 0, 0, 0, {}, 0, 0, 0, {}, false},
        LayoutCase{"LandscapeWide", 25000, 12000, true, false, true, false, {}, 0, 0, 0, QRect(24745, 840, 255, 10785),
                   6475, 324, 130, QRect(7000, 600, 17020, 12342), false},
        LayoutCase{"LandscapeNarrow", 20000, 12000, true, false, true, true, QRect(7170, 11370, 12575, 255), 4265, 213,
                   107, QRect(19745, 840, 255, 10530), 6690, 334, 134, QRect(7000, 600, 17020, 10965), false},
        LayoutCase{"LandscapeTooNarrow", 7000, 12000, true, false, false, false, {}, 0, 0, 0, {}, 0, 0, 0, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditingLayout, NarrowLandscapeWithTheCanvasAtZeroResetsTheHorizontalValue)
{
    LayoutInput in = input(20000, 12000, true);
    in.canvasX = 0;
    EXPECT_TRUE(FormResize2(in).zeroHScrollValue);
    in.canvasX = 90;
    EXPECT_FALSE(FormResize2(in).zeroHScrollValue);
}

TEST(EditingLayout, PaperMasksCoverTheCanvasOutsideThePaper)
{
    LayoutInput in = input(20000, 12000);
    in.paper.paperWidth = 10320;  // B5: 182 × 257 mm
    in.paper.paperHeight = 14572;
    const EditLayout l = FormResize1(in);
    // The mask begins at the paper's right edge and is 30 + 16840 - 10320 = 6550 wide.
    EXPECT_EQ(l.maskTate, QRect(10320, 0, 30 + 16840 - 10320, 16840));
    EXPECT_EQ(l.maskYoko, QRect(0, 14572, 11907, 30 + 16840 - 14572));
    in.paper.orientation = 2;
    const EditLayout land = FormResize2(in);
    EXPECT_EQ(land.maskTate.height(), 11907);
    // The paper is taller than the landscape canvas, so 30 + 11907 - 14572 gives -2635; the height
    // is its magnitude, 2635.
    EXPECT_EQ(land.maskYoko, QRect(0, 14572, 16840, std::abs(30 + 11907 - 14572)));
}

TEST(EditingLayout, CanvasAndFrameLineFollowTheScrollValues)
{
    EXPECT_EQ(canvasTopLeft(0, 0, 15, 15), QPoint(90, 330));
    // Scrolling moves the canvas the opposite way: 90 - 500 = -410 and 330 - 1200 = -870.
    EXPECT_EQ(canvasTopLeft(500, 1200, 15, 15), QPoint(-410, -870));
    // The line starts 45 twips above the canvas, at 330 - 45 - 1200 = -915. It takes no horizontal
    // scroll value, so x stays 45.
    EXPECT_EQ(frameLineTopLeft(1200, 15), QPoint(45, -915));
}

TEST(EditingLayout, PrintableLinesSitOnTheOffsetsWithTheirCorrections)
{
    PaperGeometry p;
    p.offsetX = 100;
    p.offsetY = 200;
    p.printableWidth = 11000;
    p.printableHeight = 16000;
    const PrintableLines l = printableAreaLines(p);
    EXPECT_EQ(l.left, QLine(100, 200, 100, 16200));
    EXPECT_EQ(l.top, QLine(100, 200, 11100, 200));
    EXPECT_EQ(l.right, QLine(11085, 200, 11085, 16200));
    EXPECT_EQ(l.bottom, QLine(100, 16170, 11100, 16170));
}
