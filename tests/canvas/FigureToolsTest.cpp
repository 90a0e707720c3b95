// Drawing, moving, copying, resizing and deleting figures with the pointer on the real main window.
#include "CanvasFixture.h"

#include "app/CanvasWindowHost.h"
#include "app/Cursors.h"
#include "canvas/ToolButtons.h"
#include "document/DocumentCommands.h"
#include "document/UndoRecords.h"
#include "inserts/ScaleDialog.h"

#include <QComboBox>
#include <QSlider>
#include <QToolButton>

#include <cmath>

using namespace tw;

namespace {

// Checks the figure tools from gesture to result: a test picks a tool on the palette, drags or
// clicks on the canvas, then reads the figure rows, the tool mode, the undo history and the pixels
// of the drawing layer. A finished drawing leaves the session in move mode (15), so a test that
// draws twice has to choose the tool again. Coordinates are in twips throughout, and the usual box
// runs from (1500, 1500) to (3000, 2400), with (1500, 1950) as the grip on its left edge.
class FigureTools : public CanvasFixture {
protected:
    // Chooses a tool with the palette's own button, as the user does.
    void chooseTool(int button)
    {
        window->canvasHost()->showFigurePalette();
        // A press alone is enough: the button acts before any release.
        QTest::mousePress(window->canvasHost()->figurePalette()->shapeButton(button), Qt::LeftButton);
    }
    QRgb pixelAt(QPointF twips) const
    {
        const QPointF p = pixels(twips);
        return session->scene.drawing().pixel(int(p.x()), int(p.y()));
    }
    // Counts a pixel as ink when its grey value is below 200, so coloured and softened strokes
    // pass as well as black ones.
    bool inked(QPointF twips) const { return qGray(pixelAt(twips)) < 200; }
    int lastRow() const { return session->overlay.figures().count() - 1; }
};

// Pairs a palette button's index with the kind it stores in the row, which is also the tool mode
// while the tool is active.
struct ToolCase {
    int button;
    qint32 kind;
};

class EveryTool : public FigureTools, public ::testing::WithParamInterface<ToolCase> {};

} // namespace

TEST_P(EveryTool, DraggingDrawsARowOfTheToolsKindAndEndsInMoveMode)
{
    chooseTool(GetParam().button);
    ASSERT_EQ(session->toolMode, GetParam().kind);
    drag({1500, 1500}, {3000, 2400});

    ASSERT_EQ(session->overlay.figures().count(), 1);
    const overlay::FigureRow& r = row(0);
    // In a row, 0 is the kind, 1 to 4 are x1, y1, x2, y2, 5 is the line width and 7 the colour.
    EXPECT_EQ(r[0], GetParam().kind);
    EXPECT_EQ(QList<qint32>({r[1], r[2], r[3], r[4]}), QList<qint32>({1500, 1500, 3000, 2400}));
    EXPECT_EQ(r[5], 1);  // "1.0 Dot"
    EXPECT_EQ(r[7], 0);  // 黒
    EXPECT_EQ(session->toolMode, 15);
    EXPECT_EQ(session->history.lastAction(), document::Action::NewFigure);
    EXPECT_FALSE(session->scene.outlineLine(0).visible);
    // Something of the figure is on the drawing layer inside its box, nothing far outside it.
    bool anyInk = false;
    // Scans the box in steps of 15 twips and stops at the first ink, since where the ink lies
    // differs from kind to kind.
    for (int y = 1500; y <= 2400 && !anyInk; y += 15)
        for (int x = 1500; x <= 3000 && !anyInk; x += 15)
            anyInk = inked({double(x), double(y)});
    EXPECT_TRUE(anyInk);
    EXPECT_FALSE(inked({6000, 6000}));
}

// The kind is the button index plus one up to button 10; button 11 gives 13. Button 12 is left to
// its own test, because its figure is put down by a click instead of a drag.
INSTANTIATE_TEST_SUITE_P(Palette, EveryTool,
                         ::testing::Values(ToolCase{0, 1}, ToolCase{1, 2}, ToolCase{2, 3}, ToolCase{3, 4},
                                           ToolCase{4, 5}, ToolCase{5, 6}, ToolCase{6, 7}, ToolCase{7, 8},
                                           ToolCase{8, 9}, ToolCase{9, 10}, ToolCase{10, 11}, ToolCase{11, 13}));

TEST_F(FigureTools, ABoxHasInkOnItsEdgesAndNotInside)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    // The middle of the top edge, the middle of the left edge, then the centre of the box.
    EXPECT_TRUE(inked({2250, 1500}));
    EXPECT_TRUE(inked({1500, 1950}));
    EXPECT_FALSE(inked({2250, 1950}));
}

TEST_F(FigureTools, PaletteChoicesStyleTheNextFigure)
{
    chooseTool(0);
    auto* palette = window->canvasHost()->figurePalette();
    // Emitting `activated` runs the palette's handler as a user's choice would, without opening
    // the list.
    palette->widthList()->activated(2);  // "3.0 Dot"
    palette->colourList()->activated(9); // 赤
    drag({1500, 1500}, {3000, 1500});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(row(0)[5], 3);
    EXPECT_NE(row(0)[7], 0);
}

TEST_F(FigureTools, WithShiftALineSnapsToFifteenDegrees)
{
    chooseTool(0);
    // 52° below the start: the end moves vertically onto 45°.
    press({1500, 1500});
    moveTo({3000, 3420}, Qt::ShiftModifier);
    release({3000, 3420}, Qt::ShiftModifier);
    EXPECT_EQ(row(0)[3], 3000);
    // The expected value uses 3.14 for pi, so the end lands on 2999, not on 3000 as an exact 45°
    // would give.
    EXPECT_EQ(row(0)[4], qRound(1500 + 1500 * std::tan(45 * 3.14 / 180)));

    chooseTool(0);
    // 53°: the end moves horizontally onto 60°.
    press({1500, 1500});
    moveTo({3000, 3495}, Qt::ShiftModifier);
    release({3000, 3495}, Qt::ShiftModifier);
    EXPECT_EQ(row(1)[4], 3495);
    // At 60° the 1995 twips of height need only about 1152 of width, so x ends near 2652.
    EXPECT_NE(row(1)[3], 3000);
}

TEST_F(FigureTools, WithShiftABoxBecomesASquare)
{
    chooseTool(3);
    press({1500, 1500});
    moveTo({1710, 1545}, Qt::ShiftModifier);
    release({1710, 1545}, Qt::ShiftModifier);
    // The longer side wins: the pointer went 210 across and 45 down, so both sides become 210.
    EXPECT_EQ(QList<qint32>({row(0)[3], row(0)[4]}), QList<qint32>({1710, 1710}));
}

TEST_F(FigureTools, WithCtrlABoxGrowsFromItsCentre)
{
    chooseTool(3);
    press({1005, 1005});
    moveTo({1305, 1200}, Qt::ControlModifier);
    release({1305, 1200}); // Ctrl let go before the release: still the centred box
    // The press point is the centre: 300 across and 195 down are mirrored to the other side,
    // giving 1005 - 300 = 705 and 1005 - 195 = 810.
    EXPECT_EQ(QList<qint32>({row(0)[1], row(0)[2], row(0)[3], row(0)[4]}), QList<qint32>({705, 810, 1305, 1200}));
}

TEST_F(FigureTools, AClickWithoutADragDrawsNothingAndKeepsTheTool)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    // The first drag ended in move mode, so the box tool is chosen anew; a plain click then leaves
    // it active as mode 4.
    chooseTool(3);
    click({4500, 4500});
    EXPECT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(row(0)[3], 3000);
    EXPECT_EQ(session->toolMode, 4);
}

TEST_F(FigureTools, APointerBeyondThePageStopsOnePixelShortOfIt)
{
    chooseTool(3);
    press({1500, 1500});
    moveTo({17010, 2400});
    release({17010, 2400});
    // The pointer's x of 17010 is held to one pixel less than 16840.
    EXPECT_EQ(row(0)[3], 16840 - session->twipsPerPixelX);
}

TEST_F(FigureTools, ACheckMarkIsPutDownAtTheClick)
{
    chooseTool(12);
    ASSERT_EQ(session->toolMode, 14);
    click({1005, 2010});
    ASSERT_EQ(session->overlay.figures().count(), 1);
    // The box is placed around the click at (1005, 2010): 60 to the left, 180 up, 180 to the right
    // and 45 down.
    EXPECT_EQ(QList<qint32>({row(0)[0], row(0)[1], row(0)[2], row(0)[3], row(0)[4]}),
              QList<qint32>({14, 945, 1830, 1185, 2055}));
    EXPECT_EQ(session->toolMode, 15);
    // One of three sample points is enough, as the mark fills little of its box.
    EXPECT_TRUE(inked({1065, 1950}) || inked({1095, 1980}) || inked({1125, 1950}));
}

TEST_F(FigureTools, ARightClickInAFigureToolReturnsToTheTextTool)
{
    chooseTool(3);
    click({3000, 3000}, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(session->toolMode, 0);
    EXPECT_EQ(session->overlay.figures().count(), 0);
}

TEST_F(FigureTools, DraggingABoxInMoveModeMovesIt)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    ASSERT_EQ(session->toolMode, 15);
    press({1500, 1950});
    moveTo({1650, 1875});
    // The offset from the press is shown in millimetres: 150 twips are 2.6 mm, and 75 upwards are
    // -1.3.
    EXPECT_EQ(session->status.moved, QStringLiteral("2.6:  -1.3"));
    EXPECT_TRUE(session->scene.outlineLine(0).visible);
    moveTo({1800, 1755});
    release({1800, 1755});
    EXPECT_EQ(QList<qint32>({row(0)[1], row(0)[2], row(0)[3], row(0)[4]}), QList<qint32>({1800, 1305, 3300, 2205}));
    EXPECT_EQ(session->history.lastAction(), document::Action::MoveFigure);
    // The undo record keeps the row as it was before the move.
    EXPECT_EQ(session->history.stepToUndo().records.savedRow.x1, 1500);
    EXPECT_TRUE(inked({2550, 1305}));
    // This point now lies inside the moved box, clear of its edges, so ink here could only be left
    // over from the old position.
    EXPECT_FALSE(inked({2250, 1500})); // the old top edge is repaired away
}

TEST_F(FigureTools, CtrlAtTheReleaseCopiesAndTheSourceStays)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    press({1500, 1950});
    moveTo({1800, 1755});
    // Ctrl counts at the release even though the moves were made without it.
    release({1800, 1755}, Qt::ControlModifier);
    ASSERT_EQ(session->overlay.figures().count(), 2);
    EXPECT_EQ(row(0)[1], 1500);
    EXPECT_EQ(QList<qint32>({row(1)[0], row(1)[1], row(1)[2]}), QList<qint32>({4, 1800, 1305}));
    EXPECT_EQ(session->history.lastAction(), document::Action::NewFigure);
    EXPECT_EQ(session->toolMode, 15);
}

TEST_F(FigureTools, APressOnEmptyPageInMoveModeChangesNothing)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    // A copy, not a reference, so that the later comparison is with the old values.
    const overlay::FigureRow before = row(0);
    drag({6000, 6000}, {7000, 7000});
    EXPECT_EQ(row(0), before);
    EXPECT_EQ(session->overlay.figures().count(), 1);
}

TEST_F(FigureTools, ADoubleClickResizesFromTheFirstPoint)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    answerScaleDialog(150);
    doubleClick({1500, 1950});
    // The first corner stays and the sides grow to 150 %: 1500 becomes 2250 and 900 becomes 1350.
    EXPECT_EQ(QList<qint32>({row(0)[1], row(0)[2], row(0)[3], row(0)[4]}), QList<qint32>({1500, 1500, 3750, 2850}));
    EXPECT_FALSE(session->scene.outlineLine(0).visible);
}

TEST_F(FigureTools, DeletingTheOnlyFigureReturnsToTheTextTool)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    canvas::ereaseButton(*session, *window->canvasHost());
    ASSERT_EQ(session->toolMode, 20);
    // A click that hits no figure leaves both the figure and the delete mode in place, so the next
    // click can still delete.
    click({6000, 6000}); // nothing there
    EXPECT_EQ(session->overlay.figures().count(), 1);
    click({1500, 1950});
    EXPECT_EQ(session->overlay.figures().count(), 0);
    EXPECT_EQ(session->toolMode, 0);
    EXPECT_EQ(session->history.lastAction(), document::Action::DeleteFigure);
    EXPECT_EQ(session->history.stepToUndo().records.savedRow.kind, 4);
    EXPECT_FALSE(inked({2250, 1500}));
}

TEST_F(FigureTools, PressingAFigureButtonInTheTextToolBurnsTheTextsIn)
{
    placeText({3000, 3000}, QStringLiteral("焼付"));
    ASSERT_TRUE(session->scene.label(0).visible);
    chooseTool(3);
    // Burnt in, a text no longer shows through its label.
    EXPECT_FALSE(session->scene.label(0).visible);
}

TEST_F(FigureTools, TheMoveButtonNeedsAFigureAndBurnsTheTextsIn)
{
    placeText({3000, 3000}, QStringLiteral("文字"));
    canvas::idouButton(*session, *window->canvasHost());
    EXPECT_EQ(session->toolMode, 0); // nothing to move yet
    EXPECT_TRUE(session->scene.label(0).visible);

    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    // Back in the text tool the label is visible again, so the check below shows that the move
    // button itself hides it.
    document::CommandChr(*session);
    ASSERT_EQ(session->toolMode, 0);
    ASSERT_TRUE(session->scene.label(0).visible);
    canvas::idouButton(*session, *window->canvasHost());
    EXPECT_EQ(session->toolMode, 15);
    EXPECT_TRUE(session->figureMove.enteredThroughIdou);
    EXPECT_FALSE(session->scene.label(0).visible);
}

TEST_F(FigureTools, CtrlInMoveModeShowsTheCopyPointerUntilTheKeyIsLetGo)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    ASSERT_EQ(session->toolMode, 15);
    // As X11 reports it: the state before the key, which Qt turns into the state after it.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(canvas, &down);
    EXPECT_EQ(window->cursor().pixmap().toImage(), app::toolCursor(116).pixmap().toImage());
    // Taken before the key is let go, since the release changes the canvas's pointer again.
    const QPixmap copying = canvas->cursor().pixmap();
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(canvas, &up);
    const QPixmap moving = canvas->cursor().pixmap();
    ASSERT_FALSE(copying.isNull());
    ASSERT_FALSE(moving.isNull());
    EXPECT_NE(copying.toImage(), moving.toImage());
    EXPECT_EQ(copying.toImage(), app::toolCursor(116).pixmap().toImage());
}

TEST_F(FigureTools, ADoubleClickOnEmptyPageInMoveModeOpensNoDialog)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    press({1500, 1950}); // an earlier press on the box does not count for a later double-click
    release({1500, 1950});
    int dialogs = 0;
    // Counts dialogs of whatever kind and accepts them, so a resize opened by mistake would show
    // in the count.
    prompts.modalHandler = [&dialogs](QDialog&) {
        ++dialogs;
        return int(QDialog::Accepted);
    };
    doubleClick({6000, 6000});
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(row(0)[3], 3000);
}

TEST_F(FigureTools, TheFigureButtonLetsOtherWindowsCoverThePaletteUntilThePageIsUsed)
{
    window->button(QStringLiteral("Figure"))->trigger();
    auto* palette = window->canvasHost()->figurePalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_FALSE(palette->isTopmost());
    QTest::mousePress(palette->shapeButton(3), Qt::LeftButton);
    // Using the page is what raises the palette: it was not topmost after the Figure button, and
    // is once a figure has been drawn.
    drag({1500, 1500}, {3000, 2400});
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(palette->isTopmost());
}
