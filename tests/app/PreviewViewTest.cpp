/*
 * Drives a PreviewView through fitting, zooming and clicking, and checks the box, the drawn page
 * size and the scroll bars in twips. Each test calls FitPreview first, because step 1 is the view
 * that the zoom steps grow from and return to. The environment is handed in again with each zoom
 * or click, while the step, the box and the scroll values stay in the view. A scroll value is the
 * negated box position, so a box at y -1315 reads as value 1315.
 */
#include "app/PreviewView.h"

#include <gtest/gtest.h>

using namespace tw::app;

namespace {

// A window 15000 × 10000 twips showing A4 portrait paper.
PreviewEnvironment a4Window()
{
    PreviewEnvironment env;
    env.innerWidth = 15000;
    env.innerHeight = 10000;
    env.paperWidth = 11907;
    env.paperHeight = 16840;
    env.editHMax = 4332;
    env.editVMax = 8475;
    return env;
}

} // namespace

TEST(PreviewView, FitShowsTheWholePageInASquareBoxCentred)
{
    // The square's side is 95 % of the shorter window side, 10000 → 9500. The page in it is 9500 ×
    // 11907 / 16840 = 6717 wide, and that page, not the square, is centred: (15000 − 6717) / 2 =
    // 4141.
    PreviewView p;
    p.FitPreview(a4Window());
    EXPECT_EQ(p.zoomStep(), 1);
    EXPECT_EQ(p.box(), QRect(4141, 250, 9500, 9500));
    EXPECT_EQ(p.drawnSize(), QSize(6717, 9500));
}

TEST(PreviewView, FitOfLandscapePaperOnATallWindowUsesTheWidth)
{
    PreviewEnvironment env = a4Window();
    env.innerWidth = 8000;
    env.innerHeight = 12000;
    env.paperWidth = 16840;
    env.paperHeight = 11907;
    PreviewView p;
    p.FitPreview(env);
    EXPECT_EQ(p.box().size(), QSize(7600, 7600));
    EXPECT_EQ(p.drawnSize(), QSize(7600, 5374));
    EXPECT_EQ(p.box().topLeft(), QPoint(200, 3313));
}

TEST(PreviewView, ZoomingInSkipsToTheFirstQuarterStepLargerThanTheFitBox)
{
    PreviewView p;
    const PreviewEnvironment env = a4Window();
    p.FitPreview(env);
    // Half the paper is 8420 high, less than the fit box's 9500, so step 2 lands on three
    // quarters: 16840 × 0.75 = 12630.
    p.zoomIn(env);
    EXPECT_EQ(p.zoomStep(), 2);
    EXPECT_EQ(p.box().size(), QSize(8930, 12630)); // three quarters of the paper
    EXPECT_TRUE(p.zoomOutEnabled());
    // Taller than the window, narrow enough: only the vertical bar, the box centred across.
    EXPECT_TRUE(p.vscroll().visible);
    EXPECT_FALSE(p.hscroll().visible);
    EXPECT_EQ(p.vscroll().rect, QRect(14745, 0, 255, 10000));
    EXPECT_EQ(p.vscroll().maximum, 12630 - 10000 + 165);
    EXPECT_EQ(p.vscroll().largeChange, 424);
    EXPECT_EQ(p.vscroll().smallChange, 170);
    // The vertical bar's 255 comes off the width before centring: (14745 − 8930) / 2 = 2907.5,
    // giving 2908.
    EXPECT_EQ(p.box().topLeft(), QPoint(2908, 165));
    EXPECT_EQ(p.vValue(), -165);

    p.zoomIn(env);
    EXPECT_EQ(p.box().size(), QSize(11907, 16840));
    p.zoomIn(env);
    EXPECT_EQ(p.zoomStep(), 4);
    // Step 4 is 125 % of the paper. Its 14883 would fit in 15000, but not in the 14745 left beside
    // the vertical bar, so the horizontal bar is needed as well.
    EXPECT_EQ(p.box().size(), QSize(14883, 21050));
    EXPECT_FALSE(p.zoomInEnabled());
    // Wider than the window too: both bars and the corner square.
    EXPECT_TRUE(p.hscroll().visible);
    EXPECT_TRUE(p.cornerVisible());
    EXPECT_EQ(p.hscroll().maximum, 14883 - 15000 + 255 + 165);
}

TEST(PreviewView, ZoomingOutRestoresTheRememberedBoxes)
{
    PreviewView p;
    const PreviewEnvironment env = a4Window();
    p.FitPreview(env);
    p.zoomIn(env);
    p.zoomIn(env);
    p.zoomIn(env);
    p.zoomOut(env);
    EXPECT_EQ(p.zoomStep(), 3);
    EXPECT_EQ(p.box().size(), QSize(11907, 16840));
    EXPECT_TRUE(p.zoomInEnabled());
    p.zoomOut(env);
    EXPECT_EQ(p.box().size(), QSize(8930, 12630));
    p.zoomOut(env);
    EXPECT_EQ(p.zoomStep(), 1);
    EXPECT_EQ(p.box(), QRect(4141, 250, 9500, 9500));
    EXPECT_FALSE(p.zoomOutEnabled());
    EXPECT_FALSE(p.vscroll().visible);
}

TEST(PreviewView, ClickZoomsAroundThePointKeepingItUnderThePointer)
{
    PreviewView p;
    const PreviewEnvironment env = a4Window();
    p.FitPreview(env);
    // Click points count from the box's corner, so this is the page's middle. Down: 250 + 4750 −
    // 12630 × 4750 / 9500 = −1315.
    p.click(QPoint(3358, 4750), env);
    EXPECT_EQ(p.zoomStep(), 2);
    EXPECT_EQ(p.box().size(), QSize(8930, 12630));
    EXPECT_EQ(p.box().topLeft(), QPoint(3034, -1315));
    EXPECT_EQ(p.vValue(), 1315);
}

TEST(PreviewView, ClickBesideThePageInTheFitBoxDoesNothing)
{
    PreviewView p;
    const PreviewEnvironment env = a4Window();
    p.FitPreview(env);
    // x 8000 lies inside the 9500 square but right of the 6717 wide page.
    EXPECT_FALSE(p.magnifierAt(QPoint(8000, 100)));
    p.click(QPoint(8000, 100), env);
    EXPECT_EQ(p.zoomStep(), 1);
}

TEST(PreviewView, ClickAtStepFourReturnsToTheFitView)
{
    PreviewView p;
    const PreviewEnvironment env = a4Window();
    p.FitPreview(env);
    for (int i = 0; i < 3; ++i)
        p.zoomIn(env);
    // At step 4 the magnifier no longer depends on the point, since a click there goes back to the
    // fit view.
    EXPECT_TRUE(p.magnifierAt(QPoint(-10, 99999)));
    p.click(QPoint(10, 10), env);
    EXPECT_EQ(p.zoomStep(), 1);
    EXPECT_EQ(p.box(), QRect(4141, 250, 9500, 9500));
    EXPECT_TRUE(p.zoomInEnabled());
    EXPECT_FALSE(p.zoomOutEnabled());
}

TEST(PreviewView, ClickNearTheTopLeftIsPulledBackToTheScrollRange)
{
    PreviewView p;
    const PreviewEnvironment env = a4Window();
    p.FitPreview(env);
    p.zoomIn(env);
    p.zoomIn(env);
    EXPECT_EQ(p.box().topLeft(), QPoint(1419, 165)); // step 3: centred across, pulled to 165 down
    // Zooming around the box's own corner would leave the box at x 1419; the bar allows 165 at most.
    p.click(QPoint(0, 0), env);
    EXPECT_EQ(p.zoomStep(), 4);
    ASSERT_TRUE(p.hscroll().visible);
    EXPECT_EQ(p.box().topLeft(), QPoint(165, 165));
    EXPECT_EQ(p.hValue(), -165);
    EXPECT_EQ(p.vValue(), -165);
}

TEST(PreviewView, ClickNearTheBottomStaysWithinTheScrollRange)
{
    PreviewView p;
    const PreviewEnvironment env = a4Window();
    p.FitPreview(env);
    p.zoomIn(env);
    p.zoomIn(env);
    p.click(QPoint(11000, 16800), env);
    EXPECT_EQ(p.box().y(), -4035); // 165 + 16800 − 21050 × 16800 / 16840
    EXPECT_GE(p.box().y(), -p.vscroll().maximum);
}
