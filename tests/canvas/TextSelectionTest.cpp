// Text items on the page: dragging, the Ctrl selection, group copies, nudging, aligning, editing, deleting.
#include "CanvasFixture.h"

#include "app/CanvasWindowHost.h"
#include "canvas/TextElementEvents.h"
#include "canvas/ToolButtons.h"
#include "document/UndoRecords.h"
#include "platform/Millimetres.h"

#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

using namespace tw;

namespace {

// Exercises text items on the page by sending mouse and key input to the canvas, then checking the
// item data, its label or rotated picture, the selection, the undo records and the status readouts
// together. Items are first placed through the text tool, and later points are computed from the
// element as currently drawn. Ctrl presses build a selection that a following drag, key or align
// command works on. Moves, copies and alignment clear that selection, while nudging keeps it.
// Rotated items are set up by writing the rotation, drawing the picture and making it visible.
class TextSelection : public CanvasFixture {
protected:
    // A whole-pixel point inside item i's element, `dx` twips from its left edge.
    QPointF inside(int i, int dx = 30) const
    {
        // A rotated item is hit through its picture, whose rectangle differs from that of its
        // label.
        const QRect r = session->overlay.rotation(i) != 0 ? session->scene.findRotatedImage(i)->rectTwips
                                                          : session->scene.label(i).rectTwips;
        const int tpp = session->twipsPerPixelX;
        // x is rounded up and y down to whole pixels, because mouse events carry whole pixels and
        // drag distances must come out exact. At 15 twips per pixel, a left of 1000 with dx 30
        // gives 1030, which becomes 1035.
        const int x = (r.left() + dx + tpp - 1) / tpp * tpp;
        const int y = (r.center().y() / tpp) * tpp;
        return QPointF(x, y);
    }
    QPointF nearRightEdge(int i) const
    {
        // The width is the label's, but inside() measures from the picture of a rotated item, so
        // this is meant for unrotated items. The point lies at most 45 twips short of the right
        // edge.
        const QRect r = session->scene.label(i).rectTwips;
        return inside(i, r.width() - 45);
    }
    // `middle` is the vertical centre, not the top: 12-point text is 240 twips high, so its top
    // lands 120 twips above.
    void placeAt(int left, int middle, const QString& text) { placeText(QPointF(left, middle), text); }
};

} // namespace

TEST_F(TextSelection, DraggingALabelMovesItAndKeepsItsOldPlaceForUndo)
{
    placeAt(1995, 3000, QStringLiteral("品名"));
    const QPointF grab = inside(0);
    const float left = item(0).left, top = item(0).top;
    press(grab);
    moveTo(grab + QPointF(600, 300));
    EXPECT_EQ(session->status.moved, QStringLiteral("10.6:  5.3"));
    release(grab + QPointF(600, 300));

    EXPECT_FLOAT_EQ(item(0).left, left + 600);
    EXPECT_FLOAT_EQ(item(0).top, top + 300);
    EXPECT_EQ(session->history.lastAction(), document::Action::MoveLabel);
    EXPECT_EQ(session->history.stepToUndo().records.textSnapshot.place, QPointF(left, top));
    EXPECT_FALSE(session->scene.outlineMarker(0).visible);
    EXPECT_EQ(session->status.endPoint, platform::FormatPosition(left + 600, top + 300));
    EXPECT_EQ(entryWindowsShown, 1); // a press on an item never starts a new one
}

TEST_F(TextSelection, ACtrlClickSelectsAnItemAndCopiesNothing)
{
    placeAt(1995, 3000, QStringLiteral("甲"));
    click(inside(0), Qt::ControlModifier);
    EXPECT_EQ(session->overlay.textCount(), 1);
    ASSERT_EQ(session->overlay.selection().count(), 1);
    EXPECT_EQ(session->overlay.selection().selectMozi, 2);
    EXPECT_TRUE(item(0).selected);
    // The markers for this selected item are at index 1, although its label is at index 0.
    EXPECT_TRUE(session->scene.backMarker(1).visible);
    EXPECT_TRUE(session->scene.outlineMarker(1).visible);
    EXPECT_EQ(session->scene.outlineMarker(1).rectTwips, session->scene.label(0).rectTwips);
    EXPECT_EQ(session->status.firstPoint, QStringLiteral("｛甲"));
}

TEST_F(TextSelection, ACtrlDragOntoEmptyPageCopiesTheSelection)
{
    placeAt(1995, 3000, QStringLiteral("一番目"));
    placeAt(1995, 4500, QStringLiteral("二番目"));
    session->overlay.textRotation()[1] = 90;
    session->renderer.RotateText3(1, 90);
    session->scene.rotatedImage(1).visible = true;

    click(inside(1), Qt::ControlModifier);
    const QPointF from = nearRightEdge(0);
    drag(from, from + QPointF(105, 0), Qt::ControlModifier); // 100 twips is not a whole pixel

    ASSERT_EQ(session->overlay.textCount(), 4);
    EXPECT_EQ(item(2).caption, QStringLiteral("二番目"));
    EXPECT_FLOAT_EQ(item(2).left, item(1).left + 105);
    EXPECT_EQ(session->overlay.rotation(2), 90);
    EXPECT_TRUE(session->scene.rotatedImage(2).visible);
    EXPECT_EQ(item(3).caption, QStringLiteral("一番目"));
    EXPECT_FLOAT_EQ(item(3).left, item(0).left + 105);
    EXPECT_TRUE(session->scene.label(3).visible);
    EXPECT_EQ(session->history.lastAction(), document::Action::GroupCopy);
    ASSERT_EQ(session->history.stepToUndo().records.copyRecords.size(), 2);
    EXPECT_EQ(session->history.stepToUndo().records.copyRecords[0].item, 2);
    EXPECT_EQ(session->history.stepToUndo().records.copyRecords[0].rotation, 90);
    EXPECT_EQ(session->overlay.selection().count(), 0);
}

TEST_F(TextSelection, ACtrlDragEndingCloseOnAnItemCopiesNothing)
{
    placeAt(1995, 3000, QStringLiteral("一番目の長い項目です"));
    const QPointF from = inside(0);
    // The drag starts 30 twips inside a long label, so 105 twips further right is still on the
    // same item.
    drag(from, from + QPointF(105, 0), Qt::ControlModifier);
    EXPECT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(session->overlay.selection().count(), 1); // the selection stays
}

TEST_F(TextSelection, ADragOfTheSelectionWithoutCtrlMovesEveryMember)
{
    placeAt(1995, 3000, QStringLiteral("甲"));
    placeAt(3990, 6000, QStringLiteral("乙"));
    click(inside(0), Qt::ControlModifier);
    click(inside(1), Qt::ControlModifier);
    const QPointF a0(item(0).left, item(0).top), a1(item(1).left, item(1).top);
    drag(inside(1), inside(1) + QPointF(300, 600));
    EXPECT_EQ(session->overlay.textCount(), 2);
    EXPECT_EQ(QPointF(item(0).left, item(0).top), a0 + QPointF(300, 600));
    EXPECT_EQ(QPointF(item(1).left, item(1).top), a1 + QPointF(300, 600));
    EXPECT_EQ(session->history.lastAction(), document::Action::GroupMove);
    ASSERT_EQ(session->history.stepToUndo().records.groupSnapshot.size(), 2);
    EXPECT_EQ(session->history.stepToUndo().records.groupSnapshot[0].place, a0);
    EXPECT_EQ(session->overlay.selection().count(), 0);
}

TEST_F(TextSelection, ThreeCtrlRightPressesMoveAnItemInHalfMillimetreSteps)
{
    placeAt(1005, 3000, QStringLiteral("送り"));
    canvas::moveLabelTo(*session, 0, QPointF(1000, item(0).top));
    click(inside(0), Qt::ControlModifier);
    for (int n = 0; n < 3; ++n)
        key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(item(0).left, 1084); // 1028, 1056, 1084: each step rounded on its own
    EXPECT_EQ(session->scene.outlineMarker(1).rectTwips.left(), session->scene.label(0).rectTwips.left());
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(item(0).top, std::floor(3000 - 120 - 28.35 + 0.5));
    EXPECT_EQ(session->history.lastAction(), document::Action::GroupMove);
    EXPECT_EQ(session->overlay.selection().count(), 1); // the keys can be pressed again
    EXPECT_EQ(session->status.endPoint, platform::FormatPosition(1084, item(0).top + 120));
}

TEST_F(TextSelection, AligningLeftTakesTheRoundedLeftOfTheFirstEntry)
{
    placeAt(1995, 3000, QStringLiteral("回転"));
    placeAt(4005, 5010, QStringLiteral("普通"));
    session->overlay.textRotation()[0] = 90;
    session->renderer.RotateText3(0, 90);
    session->scene.rotatedImage(0).visible = true;
    click(inside(0), Qt::ControlModifier);
    click(inside(1), Qt::ControlModifier);
    canvas::moveElementTo(*session, {0, false}, QPointF(1500.6, session->scene.rotatedImage(0).top));
    const float labelGap = item(0).left - session->scene.rotatedImage(0).left;

    canvas::alignLeftButton(*session);
    EXPECT_FLOAT_EQ(session->scene.rotatedImage(0).left, 1501);
    EXPECT_FLOAT_EQ(item(1).left, 1501);
    EXPECT_NEAR(item(0).left - session->scene.rotatedImage(0).left, labelGap, 0.6);
    EXPECT_EQ(session->history.lastAction(), document::Action::GroupMove);
    EXPECT_EQ(session->overlay.selection().count(), 0);
}

TEST_F(TextSelection, DeletingItemTwoOfFiveRenumbersTheRestWithTheirRotations)
{
    for (int k = 0; k < 5; ++k)
        placeAt(1995, 2000 + k * 1500, QStringLiteral("項目%1").arg(k));
    session->overlay.textRotation()[3] = 90;
    session->renderer.RotateText3(3, 90);
    session->scene.rotatedImage(3).visible = true;
    canvas::ereaseButton(*session, *window->canvasHost());
    ASSERT_EQ(session->toolMode, 20);

    const QString readout = session->status.endPoint; // names the last item placed
    click(inside(2));
    EXPECT_EQ(session->status.endPoint, readout); // the release does not read out the item moved up
    ASSERT_EQ(session->overlay.textCount(), 4);
    EXPECT_EQ(item(2).caption, QStringLiteral("項目3"));
    EXPECT_EQ(item(3).caption, QStringLiteral("項目4"));
    EXPECT_EQ(session->overlay.textRotation(), (QList<qint16>{0, 0, 90, 0}));
    EXPECT_TRUE(session->scene.rotatedImage(2).visible);
    EXPECT_FALSE(session->scene.rotatedImage(2).picture.isNull());
    EXPECT_FALSE(session->scene.hasRotatedImage(3));
    EXPECT_TRUE(session->scene.label(3).visible);
    EXPECT_EQ(session->scene.labelCount(), 4);
    EXPECT_EQ(session->history.lastAction(), document::Action::DeleteText);
    EXPECT_EQ(session->history.stepToUndo().records.textSnapshot.text.caption, QStringLiteral("項目2"));
}

TEST_F(TextSelection, DeletingTheOnlyItemReturnsToTheTextTool)
{
    placeAt(1995, 3000, QStringLiteral("唯一"));
    canvas::ereaseButton(*session, *window->canvasHost());
    click(inside(0));
    EXPECT_EQ(session->overlay.textCount(), 0);
    // With no item left to delete, the eraser gives way to the text tool and the readout returns
    // to its starting state.
    EXPECT_EQ(session->toolMode, 0);
    EXPECT_EQ(session->status.startLabel, QStringLiteral("始点"));
    EXPECT_TRUE(session->status.firstPoint.isEmpty());
}

TEST_F(TextSelection, DoubleClickingAnItemEditsItsTextAndFont)
{
    placeAt(1995, 3000, QStringLiteral("旧"));
    session->entryFont.size = 20;
    answerEntry([](entry::TextEntryWindow& e) {
        e.inputBox()->selectAll();
        typeInto(e, QStringLiteral("新しい文字"));
    });
    doubleClick(inside(0));
    EXPECT_EQ(shownText, QStringLiteral("旧"));
    ASSERT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(item(0).caption, QStringLiteral("新しい文字"));
    EXPECT_FLOAT_EQ(item(0).fontSize, 12); // the window took the item's own font
    EXPECT_EQ(session->history.lastAction(), document::Action::ChangeText);
    EXPECT_EQ(session->history.stepToUndo().records.textSnapshot.text.caption, QStringLiteral("旧"));
    EXPECT_EQ(session->status.firstPoint, QStringLiteral("｛新しい文字"));
}

TEST_F(TextSelection, DoubleClickingARotatedItemKeepsItsRotationInTheSnapshot)
{
    placeAt(1995, 3000, QStringLiteral("縦書き"));
    session->overlay.textRotation()[0] = 270;
    session->renderer.RotateText3(0, 270);
    session->scene.rotatedImage(0).visible = true;
    answerEntry(nullptr);
    doubleClick(inside(0));
    EXPECT_EQ(shownText, QStringLiteral("縦書き"));
    EXPECT_EQ(session->heldSnapshot.rotation, 270);
    // An OK that changed nothing is no step: the entry of the text is the last one.
    EXPECT_EQ(session->history.lastAction(), document::Action::NewText);
}

TEST_F(TextSelection, EmptyingAnEditedItemRemovesItAndRenumbersTheRest)
{
    placeAt(1995, 3000, QStringLiteral("一"));
    placeAt(1995, 4500, QStringLiteral("二"));
    placeAt(1995, 6000, QStringLiteral("三"));
    session->overlay.textRotation()[2] = 180;
    answerEntry([](entry::TextEntryWindow& e) { e.inputBox()->clear(); });
    doubleClick(inside(1));
    ASSERT_EQ(session->overlay.textCount(), 2);
    EXPECT_EQ(item(1).caption, QStringLiteral("三"));
    EXPECT_EQ(session->overlay.rotation(1), 180);
    EXPECT_EQ(session->history.lastAction(), document::Action::DeleteText);
    EXPECT_EQ(session->status.startLabel, QStringLiteral("始点"));
}

TEST_F(TextSelection, ARightClickOpensTheDecorationMenuForTheItem)
{
    placeAt(1995, 3000, QStringLiteral("飾り"));
    placeAt(1995, 4500, QStringLiteral("回す"));
    // The timer goes with the menu, so it cannot fire into a later test's window.
    QTimer::singleShot(0, window->textMenu(), [menu = window->textMenu()] { menu->close(); });
    click(inside(1), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(session->currentTextItem, 1);
    EXPECT_EQ(session->status.firstPoint, QStringLiteral("｛回す"));
    EXPECT_FALSE(window->action(QStringLiteral("mnuRotateNone"))->isVisible());

    window->action(QStringLiteral("mnuRotateLeft"))->trigger();
    EXPECT_EQ(session->overlay.rotation(1), 90);
    EXPECT_EQ(session->history.lastAction(), document::Action::Rotation);
    EXPECT_EQ(session->history.stepToUndo().records.textSnapshot.rotation, 0);
    EXPECT_TRUE(session->scene.rotatedImage(1).visible);
}

TEST_F(TextSelection, HoveringShowsThePointerAndTheItemReadsOut)
{
    placeAt(1995, 3000, QStringLiteral("あいうえおかき"));
    // One millimetre is about 56.7 twips, so this point is 50 mm across and 100 mm down.
    moveTo(QPointF(2835, 5670), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(session->status.pointer, QStringLiteral("50:  100"));
    click(inside(0));
    // The readout shows just the first five characters of the caption.
    EXPECT_EQ(session->status.firstPoint, QStringLiteral("｛あいうえお"));
    EXPECT_EQ(session->status.startLabel, QStringLiteral("････｝の始点"));
}

TEST_F(TextSelection, ACopyDroppedExactly100TwipsAwayIsMadeOnEmptyPageButNotOnAnItem)
{
    placeAt(1995, 3000, QStringLiteral("写し元の項目"));
    // The functions are called directly because 100 twips is no whole number of 15-twip pixels, so
    // a mouse event could not land exactly on this limit.
    const canvas::TextElementRef label{0, true};
    const QPointF grab(40, 60);
    // The grab point is relative to the element, while the drop takes a page position, so the
    // element's corner is added.
    const QPointF at = canvas::elementTopLeft(*session, label) + grab;

    // Dropped on an item (here the item itself) 100 twips away: too close, no copy.
    canvas::textElementPress(*session, *window->canvasHost(), label, grab, Qt::LeftButton, true);
    canvas::groupDrop(*session, at + QPointF(100, 0), label);
    EXPECT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(session->overlay.selection().count(), 1);

    // The same distance onto empty page copies.
    canvas::textElementPress(*session, *window->canvasHost(), label, grab, Qt::LeftButton, true);
    canvas::groupDrop(*session, at + QPointF(100, 0), std::nullopt);
    ASSERT_EQ(session->overlay.textCount(), 2);
    EXPECT_FLOAT_EQ(item(1).left, item(0).left + 100);
    EXPECT_FLOAT_EQ(item(1).top, item(0).top);
}

TEST_F(TextSelection, HoveringOverALabelPastTheRightEdgeScrollsThePageRight)
{
    // The window is made narrow enough for the horizontal scroll bar to appear; the events must be
    // processed before its range is read.
    window->resize(640, 700);
    QApplication::processEvents();
    QScrollBar* bar = window->hscroll();
    ASSERT_TRUE(bar->isVisible());
    // Leaves room for two full steps of 21, which the checks below expect without clipping.
    ASSERT_GT(bar->maximum(), 42);
    const QSize inner = window->canvasHost()->innerSizeTwips();
    // Page x is window x minus the canvas offset. The label then starts about 1500 twips left of
    // this edge and runs past it.
    const int edge = inner.width() - window->canvasHost()->canvasOffsetTwips().x(); // page x at the window edge
    placeAt((edge - 1500) / 15 * 15, 3000, QStringLiteral("右端を越えて長く続く文字列です"));
    // Scrolling is due only while the label's right edge lies beyond the margin of 405 twips
    // inside the window edge, so this precondition is checked first.
    ASSERT_GT(session->scene.label(0).rectTwips.right() + window->canvasHost()->canvasOffsetTwips().x(),
              inner.width() - 405);

    bar->setValue(0);
    moveTo(inside(0), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(bar->value(), 21);
    moveTo(inside(0), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(bar->value(), 42);
    // Hovering on: the page scrolls until the label's right edge is back inside the margin.
    for (int n = 0, before = -1; n < 1000 && bar->value() != before; ++n) {
        // The loop ends at the first hover that leaves the bar where it was; the limit of 1000
        // keeps a failure from running forever.
        before = bar->value();
        moveTo(inside(0), Qt::NoModifier, Qt::NoButton);
    }
    EXPECT_LE(bar->value(), bar->maximum());
    // Computed afresh, since scrolling has changed the canvas offset.
    const int rightInWindow = session->scene.label(0).rectTwips.right() + window->canvasHost()->canvasOffsetTwips().x();
    // Hovering may also stop because the bar is at its end, with the label still beyond the
    // margin.
    EXPECT_TRUE(rightInWindow <= inner.width() - 405 || bar->value() == bar->maximum()) << rightInWindow;
}
