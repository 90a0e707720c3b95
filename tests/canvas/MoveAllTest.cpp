// The move-all palette on the main window: opened by 全データ移動, its arrows shift the overlay,
// and it closes with the palettes, its own button, or a press on the page or on a text.
#include "UndoFixture.h"

#include "palettes/MoveAllPalette.h"

#include <QLabel>
#include <QScreen>

using namespace tw;

namespace {

// Opens the palette through the tool button and clicks its arrows, then compares the overlay's own
// coordinates with what the scene shows.
class MoveAll : public UndoFixture {
protected:
    palettes::MoveAllPalette* palette() const { return window->canvasHost()->moveAllPalette(); }
    // The palette pointer may still be null before the first opening, hence the test ahead of
    // isVisible.
    bool paletteShown() const { return palette() && palette()->isVisible(); }
    // Directions run 0 up, 1 left, 2 down, 3 right. The palette must have been opened first.
    void step(int direction) { QTest::mouseClick(palette()->arrow(direction), Qt::LeftButton); }

    // A text at left 1000 and a box from (1000, 3000) to (2000, 4000), put there by the tools.
    void textAndBoxAt1000()
    {
        placeText({1005, 2000}, QStringLiteral("動く文字"));
        // The coordinates are overwritten after placing, so the tests start from exact round
        // numbers whatever the tools made of the mouse positions.
        session->overlay.text(0).left = 1000;
        chooseTool(3);
        drag({1005, 3000}, {1995, 4005});
        // A reference into the overlay, so the assignments below change the stored row itself.
        overlay::FigureRow& r = session->overlay.figures().row(0);
        r[1] = 1000;
        r[2] = 3000;
        r[3] = 2000;
        r[4] = 4000;
        toolButton("Text"); // redraws the page as it now is
    }
};

} // namespace

TEST_F(MoveAll, TheButtonOpensThePaletteInTheMoveAllToolWithTheTextsAsElements)
{
    placeText({2985, 3000}, QStringLiteral("一"));
    placeText({2985, 4500}, QStringLiteral("二"));
    click(inside(0), Qt::ControlModifier);
    ASSERT_EQ(session->overlay.selection().count(), 1);
    chooseTool(3);
    ASSERT_TRUE(window->canvasHost()->figurePalette()->isVisible());

    toolButton("AllMove");
    EXPECT_EQ(session->toolMode, 30);
    ASSERT_TRUE(paletteShown());
    // On top but not modal: the page has to stay usable while the palette is open.
    EXPECT_TRUE(palette()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(palette()->isModal());
    EXPECT_FALSE(window->canvasHost()->figurePalette()->isVisible()); // the palettes were closed
    EXPECT_EQ(session->overlay.selection().count(), 0);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MoveAll, WithAnEmptyOverlayTheButtonOpensNothing)
{
    // With nothing to move, the tool mode stays at 0 as well.
    toolButton("AllMove");
    EXPECT_FALSE(paletteShown());
    EXPECT_EQ(session->toolMode, 0);
}

TEST_F(MoveAll, EachRightStepMovesTextsAndRowsByHalfAMillimetre)
{
    textAndBoxAt1000();
    toolButton("AllMove");
    step(3);
    // Half a millimetre is 28.35 twips, and a step adds a whole 28. Two steps therefore give 1056,
    // where rounding the full distance would give 1057.
    EXPECT_FLOAT_EQ(session->overlay.text(0).left, 1028);
    EXPECT_EQ(session->overlay.figures().row(0)[1], 1028);
    EXPECT_EQ(session->overlay.figures().row(0)[3], 2028);
    EXPECT_EQ(session->scene.label(0).rectTwips.left(), 1028);
    step(3);
    EXPECT_FLOAT_EQ(session->overlay.text(0).left, 1056);
    EXPECT_EQ(session->overlay.figures().row(0)[1], 1056);
    EXPECT_TRUE(session->overlay.dirty());
    EXPECT_EQ(session->toolMode, 30);
    EXPECT_TRUE(session->scene.label(0).visible);
    // Probes the box's left side halfway down: the line is drawn at its new place and gone from
    // the old one.
    EXPECT_TRUE(inked({1056, 3500}));
    EXPECT_FALSE(inked({1000, 3500}));
}

TEST_F(MoveAll, ACorrectionPenBoxStaysWhileEverythingElseMoves)
{
    placeText({2985, 1500}, QStringLiteral("文字"));
    toolButton("Erase");
    drag({3000, 3000}, {4500, 4500});
    chooseTool(0);
    drag({1500, 6000}, {4500, 6000});
    // A copy, not a reference, so that the whole row can be compared after the steps.
    const overlay::FigureRow white = session->overlay.figures().row(0);
    ASSERT_EQ(white[0], 11);
    toolButton("AllMove");
    step(2);
    step(1);
    EXPECT_EQ(session->overlay.figures().row(0), white);
    // One step down and one left: 6000 + 28 and 1500 - 28.
    EXPECT_EQ(session->overlay.figures().row(1)[2], 6028);
    EXPECT_EQ(session->overlay.figures().row(1)[1], 1472);
}

TEST_F(MoveAll, AnItemPushedAboveThePageComesBackWithTheDownArrow)
{
    placeText({2985, 3000}, QStringLiteral("上へ"));
    session->overlay.text(0).top = 10;
    toolButton("AllMove");
    step(0);
    // 10 - 28 = -18 is kept and not stopped at the page edge; otherwise the step down could not
    // return to exactly 10.
    EXPECT_FLOAT_EQ(session->overlay.text(0).top, -18);
    step(2);
    EXPECT_FLOAT_EQ(session->overlay.text(0).top, 10);
}

TEST_F(MoveAll, TheCloseButtonClosesThePaletteAndTheToolStays)
{
    placeText({2985, 3000}, QStringLiteral("文字"));
    toolButton("AllMove");
    palette()->closeButton()->click();
    EXPECT_FALSE(paletteShown());
    EXPECT_EQ(session->toolMode, 30);
}

TEST_F(MoveAll, ClosingThePalettesClosesItTooAndItReopensWhereItWas)
{
    placeText({2985, 3000}, QStringLiteral("文字"));
    toolButton("AllMove");
    ASSERT_TRUE(paletteShown());
    palette()->move(palette()->pos() + QPoint(-200, 60));
    // Read back after the move, so the later check compares with the position the palette really
    // took.
    const QPoint moved = palette()->pos();
    toolButton("Figure"); // every tool and document command closes the palettes first
    EXPECT_FALSE(paletteShown());

    toolButton("AllMove");
    ASSERT_TRUE(paletteShown());
    EXPECT_EQ(palette()->pos(), moved);
}

TEST_F(MoveAll, TheFirstShowingIsAtThreeQuartersOfTheScreenWidthAndAThirdOfItsHeight)
{
    placeText({2985, 3000}, QStringLiteral("文字"));
    toolButton("AllMove");
    const QRect screen = window->screen()->geometry();
    // On a screen of 1920 × 1080 this is (1440, 360).
    EXPECT_EQ(palette()->pos(), QPoint(qRound(screen.width() * 0.75), qRound(screen.height() / 3.0)));
}

TEST_F(MoveAll, APressOnThePageLeavesTheToolAndClosesThePalette)
{
    placeText({2985, 3000}, QStringLiteral("文字"));
    toolButton("AllMove");
    typeEntry(QStringLiteral("新しい"), false);
    // Counted from here because the check is for one more entry window, the one this click opens.
    const int shown = entryWindowsShown;
    click({6000, 9000});
    EXPECT_FALSE(paletteShown());
    EXPECT_EQ(session->toolMode, 0);
    EXPECT_EQ(entryWindowsShown, shown + 1); // the press went on as the text tool's
}

TEST_F(MoveAll, APressOnATextLeavesTheToolAndClosesThePalette)
{
    placeText({2985, 3000}, QStringLiteral("文字"));
    toolButton("AllMove");
    // This step also records the AllMove that the last check expects to find still on top.
    step(3); // the texts are live labels after a step
    click(inside(0));
    EXPECT_FALSE(paletteShown());
    EXPECT_EQ(session->toolMode, 0);
    // The click moved nothing: the shift is still the step to undo.
    EXPECT_EQ(session->history.lastAction(), document::Action::AllMove);
}
