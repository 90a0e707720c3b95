// 元に戻す beyond the table: its edge cases, the faults it must not have, records that no longer
// fit the overlay, and the actions that record nothing.
#include "UndoFixture.h"

#include "app/OverlayCommands.h"
#include "document/DocumentCommands.h"
#include "canvas/TextElementEvents.h"
#include "palettes/MoveAllPalette.h"

#include <QPlainTextEdit>

using namespace tw;
namespace Action = document::Action;

namespace {

// Adds short queries and a save helper to the shared fixture. The two parameterised suites below
// derive from it, so a change here reaches them as well.
class Undo : public UndoFixture {
protected:
    QStringList captions() const
    {
        QStringList list;
        for (int i = 0; i < session->overlay.textCount(); ++i)
            list << session->overlay.text(i).caption;
        return list;
    }
    QString savePath() const { return env.path() + QStringLiteral("/undo.twl"); }
    // Answers the file prompt and saves, leaving the overlay clean. A failing ASSERT returns from
    // this helper only, and the calling test carries on after it.
    void save()
    {
        prompts.queueFile(savePath());
        ASSERT_TRUE(app::SaveOverlay(*session));
        ASSERT_FALSE(session->overlay.dirty());
    }
    // True while the text is a live label. It is false when a rotated image stands in for the
    // label or when the text is burnt into the page.
    bool labelShown(int i) const { return session->scene.label(i).visible; }
};

} // namespace

TEST_F(Undo, DeletingTheSecondOfThreeBringsItBackAsTheThird)
{
    placeText({2985, 3000}, QStringLiteral("一"));
    placeText({2985, 4500}, QStringLiteral("二"));
    placeText({2985, 6000}, QStringLiteral("三"));
    // A copy, because the item itself is about to leave the overlay.
    const overlay::TextItem second = session->overlay.text(1);
    toolButton("Erease");
    click(inside(1));
    ASSERT_EQ(captions(), (QStringList{"一", "三"}));

    undo();
    // The text is appended, not put back at index 1: 一, 三, 二. Its place on the page is still the
    // old one, which the next two checks confirm.
    EXPECT_EQ(captions(), (QStringList{"一", "三", "二"}));
    EXPECT_EQ(session->overlay.text(2).left, second.left);
    EXPECT_EQ(session->overlay.text(2).top, second.top);
    EXPECT_TRUE(labelShown(2));
    EXPECT_EQ(session->status.firstPoint, QStringLiteral("｛二"));
    EXPECT_EQ(session->toolMode, 20);

    undo();
    EXPECT_EQ(captions(), (QStringList{"一", "三"}));
    // The redo has to remove the label with the text, and the read-out falls back to its default
    // caption with an empty point.
    EXPECT_EQ(session->scene.labelCount(), 2);
    EXPECT_EQ(session->status.startLabel, QStringLiteral("始点"));
    EXPECT_TRUE(session->status.firstPoint.isEmpty());
}

TEST_F(Undo, UndoingTheDeletionOfTheOnlyTextLeavesTheEraseToolWithItsPointer)
{
    placeText({2985, 3000}, QStringLiteral("唯一"));
    toolButton("Erease");
    click(inside(0));
    // Deleting the last item switches from the erase tool (20) to the text tool (0) and turns
    // saving off. The undo has to reverse both.
    ASSERT_EQ(session->toolMode, 0);
    ASSERT_FALSE(window->action(document::CommandId::MenuSaveOverlay)->isEnabled());

    undo();
    EXPECT_EQ(session->toolMode, 20);
    // The pointers are compared by their images, on the canvas and on the window, since both have
    // to change along with the mode.
    EXPECT_EQ(canvas->cursor().pixmap().toImage(), app::toolCursor(117).pixmap().toImage());
    EXPECT_EQ(window->cursor().pixmap().toImage(), app::toolCursor(117).pixmap().toImage());
    EXPECT_TRUE(window->action(document::CommandId::MenuSaveOverlay)->isEnabled());
    EXPECT_TRUE(labelShown(0));
}

TEST_F(Undo, UndoingTheOnlyTextEmptiedInTheEntryWindowKeepsTheTool)
{
    placeText({2985, 3000}, QStringLiteral("唯一"));
    answerEntry([](entry::TextEntryWindow& e) { e.inputBox()->clear(); });
    doubleClick(inside(0));
    // The same loss of the only text, but made in the entry window, is recorded as an action of
    // its own. That lets the undo stay in mode 0 where the erase tool's deletion goes back to 20.
    ASSERT_EQ(session->history.lastAction(), Action::DeleteOnlyText);
    undo();
    EXPECT_EQ(session->toolMode, 0);
    EXPECT_EQ(captions(), QStringList{"唯一"});
}

TEST_F(Undo, EnteringATextThenUndoTwiceBringsItBackWithItsFontColourAndPlace)
{
    // The font for the entry is set on the session before the text is typed, so the item carries
    // values that differ from the defaults and a lost attribute would show.
    session->entryFont.size = 16;
    session->entryFont.bold = true;
    session->entryFont.colour = 0x0000FF;
    placeText({2985, 3000}, QStringLiteral("赤い太字"));
    const overlay::TextItem entered = session->overlay.text(0);
    const QImage shown = pagePixels();

    undo();
    EXPECT_EQ(session->overlay.textCount(), 0);
    EXPECT_FALSE(labelShown(0));
    EXPECT_EQ(session->status.startLabel, QStringLiteral("始点"));
    undo();
    ASSERT_EQ(session->overlay.textCount(), 1);
    // The whole item is compared, so a field the record forgets to bring back fails here, and the
    // pixel comparison below checks what is drawn from it.
    EXPECT_EQ(session->overlay.text(0), entered);
    EXPECT_EQ(session->status.firstPoint, QStringLiteral("｛赤い太字"));
    EXPECT_EQ(session->status.startLabel, QStringLiteral("････｝の始点"));
    EXPECT_EQ(differingPixels(pagePixels(), shown), 0);
}

TEST_F(Undo, DrawingALineThenUndoTwiceTakesItOffThePageAndDrawsItAgain)
{
    chooseTool(0);
    drag({1500, 3000}, {4500, 3000});
    // The middle of the line: it runs from 1500 to 4500 at height 3000, so ink at (3000, 3000)
    // tells whether it is on the page.
    ASSERT_TRUE(inked({3000, 3000}));
    undo();
    EXPECT_EQ(session->overlay.figures().count(), 0);
    EXPECT_FALSE(inked({3000, 3000}));
    // With the line gone the overlay is empty, so there is nothing to save. The redo turns the
    // command on again.
    EXPECT_FALSE(window->action(document::CommandId::MenuSaveOverlay)->isEnabled());
    undo();
    EXPECT_EQ(session->overlay.figures().count(), 1);
    EXPECT_TRUE(inked({3000, 3000}));
    EXPECT_TRUE(window->action(document::CommandId::MenuSaveOverlay)->isEnabled());
}

TEST_F(Undo, WithNothingRecordedNothingChanges)
{
    undo(); // right after start
    EXPECT_EQ(session->overlay.textCount(), 0);
    EXPECT_FALSE(session->overlay.dirty());

    placeText({2985, 3000}, QStringLiteral("保存する"));
    save();
    // This edit is made after saving, so there is a recorded step when the file is opened. Opening
    // has to drop it along with the unsaved text, or the undo below would act on a document it
    // does not belong to.
    placeText({2985, 4500}, QStringLiteral("捨てる"));
    prompts.queueAnswer(platform::PromptAnswer::No); // do not save the changes
    prompts.queueFile(savePath());
    window->action(QStringLiteral("mnuOpenOverlay"))->trigger();
    ASSERT_EQ(captions(), QStringList{"保存する"});
    ASSERT_EQ(session->history.lastAction(), 0);
    const PageState opened = capture();

    undo();
    const PageState after = capture();
    EXPECT_EQ(after.texts, opened.texts);
    EXPECT_EQ(after.status, opened.status);
    EXPECT_EQ(differingPixels(after.page, opened.page), 0);
    // An undo with nothing to act on must not mark the freshly opened file as changed.
    EXPECT_FALSE(session->overlay.dirty());
}

TEST_F(Undo, AfterNewOrEraseNothingIsUndone)
{
    placeText({2985, 3000}, QStringLiteral("消える"));
    prompts.queueAnswer(platform::PromptAnswer::No);
    toolButton("New");
    ASSERT_EQ(session->history.lastAction(), 0);
    undo();
    EXPECT_EQ(session->overlay.textCount(), 0);

    placeText({2985, 3000}, QStringLiteral("消える"));
    prompts.queueAnswer(platform::PromptAnswer::No);
    // Called directly, not through a button. It has to clear the history just as New does, so the
    // undo after it brings no text back.
    document::EraseOverlayData(*session);
    undo();
    EXPECT_EQ(session->overlay.textCount(), 0);
    EXPECT_FALSE(session->overlay.dirty());
}

// Undo is an edit: deleting, saving and undoing leaves the overlay unsaved, so closing asks.
TEST_F(Undo, AnUndoMarksTheOverlayUnsaved)
{
    placeText({2985, 3000}, QStringLiteral("残す"));
    placeText({2985, 4500}, QStringLiteral("消して戻す"));
    toolButton("Erease");
    click(inside(1));
    // The save comes between the deletion and its undo, so the file on disk lacks the text that
    // the undo brings back.
    save();
    undo();
    EXPECT_TRUE(session->overlay.dirty());
    // The number of messages is noted first, so that exactly one new question can be proved.
    // Cancel makes AskSaveOverlay return false, which tells the caller not to go on.
    const int asked = int(prompts.messages().size());
    prompts.queueAnswer(platform::PromptAnswer::Cancel);
    EXPECT_FALSE(document::AskSaveOverlay(*session, QStringLiteral("終了")));
    EXPECT_EQ(int(prompts.messages().size()), asked + 1);
}

// A decoration menu opened and cancelled after a deletion leaves the deletion to be undone.
TEST_F(Undo, ACancelledDecorationMenuLeavesTheRecordAlone)
{
    placeText({2985, 3000}, QStringLiteral("消すA"));
    placeText({2985, 4500}, QStringLiteral("開くB"));
    toolButton("Erease");
    click(inside(0));
    // The erase tool is left first, so that the right-click opens the menu of the item in the text
    // tool.
    toolButton("Text");
    rightClick(0); // B, now item 0; the menu closes with no choice
    menuCommand("mnuTextMenuCancel");
    ASSERT_EQ(session->history.lastAction(), Action::DeleteText);

    undo();
    // The deleted text returns behind B. Had opening the menu replaced the record, the undo would
    // have acted on B instead.
    EXPECT_EQ(captions(), (QStringList{"開くB", "消すA"}));
}

// The double-click keeps its snapshot aside too: a cancelled edit leaves the deletion's record.
TEST_F(Undo, ACancelledEditLeavesTheRecordAlone)
{
    placeText({2985, 3000}, QStringLiteral("消すA"));
    placeText({2985, 4500}, QStringLiteral("編集B"));
    toolButton("Erease");
    click(inside(0));
    toolButton("Text");
    // The closing false cancels the entry window after something has been typed, so the typed
    // words must reach neither the overlay nor the history.
    answerEntry([](entry::TextEntryWindow& e) { UndoFixture::typeInto(e, QStringLiteral("追記")); }, false);
    // The handler is called directly, without mouse events, so this test covers the cancelled edit
    // alone. The next one sends a real double-click with its press.
    canvas::textElementDoubleClick(*session, *window->canvasHost(), {0, true});
    ASSERT_EQ(captions(), QStringList{"編集B"});
    ASSERT_EQ(session->history.lastAction(), Action::DeleteText);

    undo();
    EXPECT_EQ(captions(), (QStringList{"編集B", "消すA"}));
}

// The press of a double-click moves nothing and is no step: after a cancelled edit the undo
// takes back the deletion before it, and the edited item stays as it is, with no copy made.
TEST_F(Undo, AfterACancelledDoubleClickEditTheItemStaysAsItIs)
{
    placeText({2985, 3000}, QStringLiteral("消すA"));
    placeText({2985, 4500}, QStringLiteral("編集B"));
    toolButton("Erease");
    click(inside(0));
    toolButton("Text");
    // Kept whole, so that a small shift caused by the press would also be noticed, not just a
    // changed caption.
    const overlay::TextItem b = session->overlay.text(0);
    // No handler and false: the window is closed as cancelled without being touched.
    answerEntry(nullptr, false);
    doubleClick(inside(0));
    ASSERT_EQ(session->history.lastAction(), Action::DeleteText);
    undo();
    ASSERT_EQ(captions(), (QStringList{"編集B", "消すA"}));
    EXPECT_EQ(session->overlay.text(0), b);
}

// The font command too may record its step only once a font has been chosen. Recording when the
// dialog opens would hide the deletion before it.
TEST_F(Undo, ACancelledFontDialogLeavesTheRecordAlone)
{
    placeText({2985, 3000}, QStringLiteral("消すA"));
    placeText({2985, 4500}, QStringLiteral("書体B"));
    toolButton("Erease");
    click(inside(0));
    toolButton("Text");
    rightClick(0);
    menuCommand("mnuFontChange"); // no font queued: the dialog is cancelled
    ASSERT_EQ(session->history.lastAction(), Action::DeleteText);
    undo();
    EXPECT_EQ(captions(), (QStringList{"書体B", "消すA"}));
}

// The rotation is undone on the item that was turned, not on the last one the menu was opened on.
TEST_F(Undo, ARotationIsUndoneOnItsOwnItem)
{
    placeText({2985, 3000}, QStringLiteral("回したA"));
    placeText({2985, 4500}, QStringLiteral("開いただけB"));
    rightClick(0);
    menuCommand("mnuRotateLeft");
    rightClick(1);
    // The current item is now 1 while the recorded step concerns item 0. The undo has to take its
    // index from the record, not from the session.
    ASSERT_EQ(session->currentTextItem, 1);

    undo();
    EXPECT_EQ(session->overlay.rotation(0), 0);
    EXPECT_EQ(session->overlay.rotation(1), 0);
    EXPECT_TRUE(labelShown(0));
    EXPECT_TRUE(labelShown(1));
    // The untouched item must not be given a rotated image by an undo that hits the wrong index.
    EXPECT_FALSE(session->scene.hasRotatedImage(1));
    undo();
    EXPECT_EQ(session->overlay.rotation(0), 90);
    EXPECT_TRUE(session->scene.rotatedImage(0).visible);
    EXPECT_FALSE(labelShown(0));
}

// Undo of a text change puts back the place the entry window moved the item from, and redo the new one.
TEST_F(Undo, ATextChangeToggleIncludesThePlace)
{
    placeText({2985, 3000}, QStringLiteral("小さい"));
    const float top = session->overlay.text(0).top;
    // Only the size is changed, from 12 to 24. The window moves the item too, so the record has to
    // hold the place as well as the font.
    answerEntry([](entry::TextEntryWindow& e) { UndoFixture::chooseEntrySize(e, QStringLiteral("24")); });
    doubleClick(inside(0));
    // The text moves up by 120 twips, which is half of the 12 points it gained (240 twips).
    ASSERT_FLOAT_EQ(session->overlay.text(0).top, top - 120);
    undo();
    EXPECT_FLOAT_EQ(session->overlay.text(0).top, top);
    EXPECT_FLOAT_EQ(session->overlay.text(0).fontSize, 12);
    undo();
    EXPECT_FLOAT_EQ(session->overlay.text(0).top, top - 120);
    EXPECT_FLOAT_EQ(session->overlay.text(0).fontSize, 24);
}

TEST_F(Undo, UndoingAGroupMoveReturnsEveryItemAndASecondMovesThemAgain)
{
    placeText({2985, 3000}, QStringLiteral("甲"));
    placeText({2985, 4500}, QStringLiteral("乙"));
    rightClick(1);
    menuCommand("mnuRotateLeft");
    // For a turned item the text's own place and the place of its image are separate values. Both
    // are noted, as a group undo that restores only one of them would leave the two out of step.
    const QPointF label1(session->overlay.text(1).left, session->overlay.text(1).top);
    const QPoint image1 = session->scene.rotatedImage(1).rectTwips.topLeft();
    click(inside(0), Qt::ControlModifier);
    click(inside(1), Qt::ControlModifier);
    // Pressing without Ctrl on a selected item drags the selection, so the turned item moves
    // although the press is on the other one.
    const QPointF from = inside(0);
    press(from);
    moveTo(from + QPointF(600, 900));
    release(from + QPointF(600, 900));
    ASSERT_EQ(session->history.lastAction(), Action::GroupMove);
    const QPoint movedImage = session->scene.rotatedImage(1).rectTwips.topLeft();
    // The drag is 600 across and 900 down, and the image has to follow by exactly that much.
    ASSERT_EQ(movedImage, image1 + QPoint(600, 900));

    undo();
    EXPECT_EQ(session->scene.rotatedImage(1).rectTwips.topLeft(), image1);
    EXPECT_FLOAT_EQ(session->overlay.text(1).left, label1.x());
    EXPECT_FLOAT_EQ(session->overlay.text(1).top, label1.y());
    undo();
    EXPECT_EQ(session->scene.rotatedImage(1).rectTwips.topLeft(), movedImage);
}

// In the figure tools the texts are burnt into the page: an undo takes the burnt text away and
// a redo burns it in again, with no label shown.
TEST_F(Undo, InTheFigureToolsTheBurntTextsFollowTheUndo)
{
    placeText({2985, 3000}, QStringLiteral("残る文字"));
    placeText({2985, 4500}, QStringLiteral("焼き付け文字"));
    // Both areas are read while the texts are still live labels, because the tool chosen next
    // hides the labels and draws the texts into the page.
    const QRect kept = session->scene.label(0).rectTwips;
    const QRect area = session->scene.label(1).rectTwips;
    toolButton("Erase"); // the correction pen burns the texts in
    ASSERT_EQ(session->toolMode, 18);
    // inkIn counts marked pixels. The bound is loose on purpose of being independent of the font:
    // it asks for a visible text, while 0 later asks for a clean area.
    ASSERT_GT(inkIn(area), 10);

    undo();
    EXPECT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(inkIn(area), 0);
    // The page is drawn anew for the undo, so the text that stays has to be burnt in again and not
    // wiped out with the other.
    EXPECT_GT(inkIn(kept), 10);
    EXPECT_FALSE(labelShown(0));
    undo();
    EXPECT_GT(inkIn(area), 10);
    EXPECT_FALSE(labelShown(1));
    EXPECT_EQ(session->toolMode, 18);
}

// Taking back the only text leaves no item: the text tool comes back with the texts live.
TEST_F(Undo, TakingBackTheOnlyTextInAFigureToolReturnsToTheTextTool)
{
    placeText({2985, 3000}, QStringLiteral("唯一"));
    const QRect area = session->scene.label(0).rectTwips;
    toolButton("Erase");
    undo();
    EXPECT_EQ(session->toolMode, 0);
    EXPECT_EQ(inkIn(area), 0);
    // The undo has left the figure tool, so the redo shows the text as a live label. Ink on the
    // page as well would mean that it is drawn twice.
    undo();
    EXPECT_TRUE(labelShown(0));
    EXPECT_EQ(inkIn(area), 0);
}

TEST_F(Undo, AFigureUndoOverABurntTextDrawsTheTextAgain)
{
    placeText({2250, 1950}, QStringLiteral("枠の中"));
    const QRect text = session->scene.label(0).rectTwips;
    chooseTool(3);
    // The box runs around the text, from 1500 to 4500 across and 1500 to 2400 down. Taking it off
    // clears the page under the text, which therefore has to be drawn again.
    drag({1500, 1500}, {4500, 2400});
    undo();
    EXPECT_GT(inkIn(text), 10);
    EXPECT_FALSE(labelShown(0));
}

// With the move-all palette open the texts stay live elements after an undo of the shift and of
// a figure before it.
TEST_F(Undo, AFigureUndoInTheMoveAllToolKeepsTheTextsLive)
{
    placeText({2985, 3000}, QStringLiteral("生きた文字"));
    chooseTool(3);
    drag({4500, 4500}, {6000, 5400});
    toolButton("AllMove");
    ASSERT_EQ(session->toolMode, 30);
    QTest::mouseClick(window->canvasHost()->moveAllPalette()->arrow(3), Qt::LeftButton);
    ASSERT_EQ(session->history.lastAction(), Action::AllMove);

    // Ctrl+Z is used here because the tool button would toggle the shift on its second press and
    // not reach the box before it.
    ctrlZ();
    EXPECT_EQ(session->overlay.figures().row(0)[1], 4500);
    EXPECT_FLOAT_EQ(session->overlay.text(0).left, 2985);
    ctrlZ();
    EXPECT_EQ(session->overlay.figures().count(), 0);
    EXPECT_TRUE(labelShown(0));
    EXPECT_EQ(inkIn(session->scene.label(0).rectTwips), 0); // shown by the label, not burnt in under it
    EXPECT_EQ(session->toolMode, 30);
}

TEST_F(Undo, APlacedPictureGoesAndComesBackWhileItsPictureStaysInTheStore)
{
    // The mode is set by hand, because the helper below only carries out the placing and does not
    // choose the tool.
    session->toolMode = 12;
    placePictureAsPlacementDoes({1500, 3000}, {100, 60});
    // A point 495 twips right of and below the corner where the picture is placed, so it lies
    // inside the picture. The first colour check makes sure of that before the undo is judged by
    // the same pixel.
    const QPoint at = pixels({1995, 3495}).toPoint();
    const QRgb red = session->scene.drawing().pixel(at);
    ASSERT_EQ(red, qRgb(200, 30, 30));

    undo();
    EXPECT_EQ(session->history.lastAction(), Action::NewFigureUndone);
    EXPECT_EQ(session->overlay.figures().count(), 0);
    // Only the row goes; the picture stays in the store. The row refers to its picture by index,
    // so removing it would leave the redone row pointing at nothing.
    EXPECT_EQ(session->overlay.pictures().count(), 1);
    EXPECT_EQ(session->scene.drawing().pixel(at), qRgb(255, 255, 255));
    undo();
    // After the round trip the step counts as an ordinary new figure, because the row can be added
    // again without placing the picture anew.
    EXPECT_EQ(session->history.lastAction(), Action::NewFigure);
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(session->overlay.figures().row(0)[6], 0); // still the picture at index 0
    EXPECT_EQ(session->scene.drawing().pixel(at), red);
}

// ---- Records that no longer fit the overlay ----

namespace {

// A made-up step for the test below: its code, and a function that fills the records with values
// that do not match the overlay.
struct StaleRecord {
    const char* name;
    quint8 code;
    // It receives empty records, so a case sets just the part its code relies on.
    std::function<void(document::UndoRecords&)> spoil;
};

void PrintTo(const StaleRecord& r, std::ostream* os) { *os << r.name; }

class StaleRecords : public Undo, public ::testing::WithParamInterface<StaleRecord> {};

} // namespace

// A step whose records no longer fit the overlay changes nothing and leaves the history, so that
// the steps before it can still be undone.
TEST_P(StaleRecords, AreSkippedAndChangeNothing)
{
    // The overlay ends up with one text, index 0, and one box, row 0. The cases count on this: an
    // index of 1 or more, or a negative one, is out of range.
    placeText({2985, 3000}, QStringLiteral("一つだけ"));
    chooseTool(3);
    drag({1500, 4500}, {3000, 5400});
    toolButton("Text");
    // The edits above have marked the overlay unsaved. Clearing the flag makes it possible to see
    // that the skipped step did not set it again.
    session->overlay.setDirty(false);
    document::UndoStep stale{GetParam().code, QStringLiteral("古い記録"), {}, {}};
    GetParam().spoil(stale.records);
    // The step goes in on top of the two real ones, which makes it the one the next undo picks up.
    session->history.record(stale);
    const PageState before = capture();

    undo();
    const PageState after = capture();
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(differingPixels(after.page, before.page), 0);
    EXPECT_FALSE(session->overlay.dirty());
    // The text and the box remain as steps and the stale one is gone, so the next undo would take
    // back the box.
    EXPECT_EQ(session->history.count(), 2);
    EXPECT_EQ(session->history.undoName(), QStringLiteral("四角形の描画"));
}

// The codes include those a step has after an undo, such as 33, 44 and 130, so the redo side is
// checked too. Not each case is a bad index: item 0 exists for code 102 but has no rotated image,
// 201 gets three copies for one text or none, and 30 brings three places for a single text. The
// last two have a code that stands for no edit.
INSTANTIATE_TEST_SUITE_P(
    Undo, StaleRecords,
    ::testing::Values(
        StaleRecord{"NewTextGone", 1, [](document::UndoRecords& u) { u.textSnapshot.item = 3; }},
        StaleRecord{"MovedLabelGone", 2, [](document::UndoRecords& u) { u.textSnapshot.item = 3; }},
        StaleRecord{"MovedImageNotRotated", 102, [](document::UndoRecords& u) { u.textSnapshot.item = 0; }},
        StaleRecord{"ChangedTextGone", 3, [](document::UndoRecords& u) { u.textSnapshot.item = 5; }},
        StaleRecord{"RedoTextGone", 33, [](document::UndoRecords& u) { u.textSnapshot.item = -1; }},
        StaleRecord{"RestoredTextGone", 44, [](document::UndoRecords& u) { u.textSnapshot.item = 2; }},
        StaleRecord{"RestoredOnlyTextGone", 144, [](document::UndoRecords& u) { u.textSnapshot.item = 2; }},
        StaleRecord{"RotatedTextGone", 10, [](document::UndoRecords& u) { u.textSnapshot.item = 4; }},
        StaleRecord{"NewRowGone", 5, [](document::UndoRecords& u) { u.savedRow.row = 1; }},
        StaleRecord{"PlacedRowGone", 8, [](document::UndoRecords& u) { u.savedRow.row = 7; }},
        StaleRecord{"MovedRowGone", 6, [](document::UndoRecords& u) { u.savedRow.row = 2; }},
        StaleRecord{"MovedBackRowGone", 66, [](document::UndoRecords& u) { u.savedRow.row = -1; }},
        StaleRecord{"RestoredRowGone", 77, [](document::UndoRecords& u) { u.savedRow.row = 4; }},
        StaleRecord{"GroupEntriesGone", 9,
                    [](document::UndoRecords& u) { u.groupSnapshot = {{-1, 3, {100, 100}}, {0, 0, {200, 200}}}; }},
        StaleRecord{"MoreCopiesThanTexts", 201,
                    [](document::UndoRecords& u) { u.copyRecords = {{}, {}, {}}; }},
        StaleRecord{"NoCopies", 201, [](document::UndoRecords& u) { u.copyRecords.clear(); }},
        StaleRecord{"ShiftOfMoreTexts", 30,
                    [](document::UndoRecords& u) { u.allMove = {3, {1000, 2000, 3000}, {}, {}}; }},
        StaleRecord{"ShiftWithoutDirection", 130, [](document::UndoRecords& u) { u.allMove = {-1, {1000}, {}, {}}; }},
        StaleRecord{"UnknownCode", 99, [](document::UndoRecords&) {}},
        StaleRecord{"NoCode", 0, [](document::UndoRecords&) {}}),
    [](const ::testing::TestParamInfo<StaleRecord>& info) { return std::string(info.param.name); });

TEST_F(Undo, ADeletedRowWhoseNumberIsBeyondTheTableComesBackLast)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    document::UndoStep deleted{Action::DeleteFigure, QStringLiteral("図形の削除"), {}, {}};
    // The first value is the row number, 9, and the ten after it are the figure row itself. The
    // table holds one row, so 9 lies beyond its end.
    deleted.records.savedRow = {9, 4, 4500, 4500, 6000, 5400, 2, 0, 12, 0, 0};
    session->history.record(deleted);
    undo();
    ASSERT_EQ(session->overlay.figures().count(), 2);
    EXPECT_EQ(session->overlay.figures().row(1), (overlay::FigureRow{4, 4500, 4500, 6000, 5400, 2, 0, 12, 0, 0}));
    // The row was added at 1, and the record has to be corrected from 9 to 1. Otherwise the redo
    // would look for a row that does not exist and the second box would stay.
    EXPECT_EQ(session->history.stepToRedo().records.savedRow.row, 1);
    EXPECT_TRUE(inked({4500, 4950}));
    undo();
    EXPECT_EQ(session->overlay.figures().count(), 1);
    EXPECT_FALSE(inked({4500, 4950}));
}

// ---- Actions that record nothing ----

namespace {

struct LeftOut {
    const char* name;
    // Takes the fixture as Undo&, so that the cases can be plain lambdas outside the class and
    // still drive the window.
    std::function<void(Undo&)> action;
};

void PrintTo(const LeftOut& l, std::ostream* os) { *os << l.name; }

class LeftOutActions : public Undo, public ::testing::WithParamInterface<LeftOut> {};

} // namespace

// After an action that records nothing, 元に戻す still takes back the last recorded edit: here
// the text entered before it.
TEST_P(LeftOutActions, LeaveTheRecordSoUndoTakesBackTheEditBefore)
{
    placeText({2985, 3000}, QStringLiteral("前からある"));
    placeText({2985, 4500}, QStringLiteral("最後に入力"));
    ASSERT_EQ(session->history.lastAction(), Action::NewText);
    // A copy of the newest step. Comparing it afterwards catches an action that overwrites the
    // step in place, which the count alone would miss.
    const document::UndoStep newest = session->history.stepToUndo();

    GetParam().action(*this);
    EXPECT_EQ(session->history.count(), 2);
    EXPECT_EQ(session->history.stepToUndo(), newest);

    undo();
    EXPECT_EQ(captions(), QStringList{"前からある"});
    // The undone text is the second one, so the action in between has neither added a step nor
    // taken the place of the newest.
    EXPECT_EQ(session->history.lastAction(), Action::NewTextUndone);
}

INSTANTIATE_TEST_SUITE_P(
    Undo, LeftOutActions,
    ::testing::Values(
        LeftOut{"ClickOnAText", [](Undo& t) { t.click(t.inside(0)); }},
        LeftOut{"UnchangedEntry",
                [](Undo& t) {
                    // No handler and no false: the window is accepted with the text as it was. An
                    // entry that changes nothing must not become a step.
                    t.answerEntry(nullptr);
                    t.doubleClick(t.inside(0));
                }},
        LeftOut{"TurnedToItsOwnAngle",
                [](Undo& t) {
                    t.rightClick(0);
                    // The text is not turned, so choosing no rotation gives it the angle it
                    // already has.
                    t.menuCommand("mnuRotateNone");
                }},
        LeftOut{"MoveAllPaletteOpened", [](Undo& t) { t.toolButton("AllMove"); }},
        LeftOut{"FigurePaletteChoices",
                [](Undo& t) {
                    t.chooseTool(4);
                    // Emits the list's signal directly, as if the user had picked the entry. With
                    // no figure being worked on, the choice affects only what is drawn next.
                    t.window->canvasHost()->figurePalette()->colourList()->activated(3);
                }},
        LeftOut{"OptionCommands",
                [](Undo& t) {
                    t.menuCommand("mnuLinesHide");
                    t.menuCommand("mnuUserPlace");
                }},
        LeftOut{"CancelledFormImageOpen", [](Undo& t) { t.menuCommand("mnuOpenFormImage"); }},
        LeftOut{"CancelledNewText",
                [](Undo& t) {
                    // The text is typed, but the entry is cancelled. The click on an empty place
                    // then opens the window for a new item, which must not be created.
                    t.typeEntry(QStringLiteral("取り消す"), false);
                    t.click({6000, 6000});
                }},
        LeftOut{"CancelledDecorationMenu",
                [](Undo& t) {
                    t.rightClick(0);
                    t.menuCommand("mnuTextMenuCancel");
                }},
        LeftOut{"CancelledCustomRotation",
                [](Undo& t) {
                    t.rightClick(0);
                    t.menuCommand("mnuRotateCustom");
                }},
        LeftOut{"CancelledFontDialog",
                [](Undo& t) {
                    t.rightClick(0);
                    // No font has been queued, so the dialog ends as cancelled.
                    t.menuCommand("mnuFontChange");
                }}),
    [](const ::testing::TestParamInfo<LeftOut>& info) { return std::string(info.param.name); });

// A press and release on a box in move mode moves nothing and is no step.
TEST_F(Undo, AClickOnABoxInMoveModeIsNoStep)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    // Drawing a box leaves the tool in move mode, which this test depends on: in the drawing tool
    // the click below would test something else.
    ASSERT_EQ(session->toolMode, 15);
    click({1500, 1950});
    // The one step is the drawing. A move of zero length recorded here would make the undo below
    // appear to do nothing, with the box still on the page.
    EXPECT_EQ(session->history.count(), 1);
    undo();
    EXPECT_EQ(session->overlay.figures().count(), 0);
}

// A check mark put down after a box is a step of its own: the first undo takes it back, the
// second the box.
TEST_F(Undo, ACheckMarkAfterABoxIsAStepOfItsOwn)
{
    chooseTool(3);
    drag({1500, 1500}, {3000, 2400});
    chooseTool(12);
    click({6000, 6000});
    ASSERT_EQ(session->overlay.figures().count(), 2);
    EXPECT_EQ(session->history.undoName(), QStringLiteral("チェックマークの描画"));
    ctrlZ();
    ASSERT_EQ(session->overlay.figures().count(), 1);
    // The first value of a row tells the kind of figure: 4 for the box here and 14 for the check
    // mark further down. So the checks show which of the two is left, not just how many.
    EXPECT_EQ(session->overlay.figures().row(0)[0], 4);
    ctrlZ();
    EXPECT_EQ(session->overlay.figures().count(), 0);
    // The redo goes in the order of drawing, so the check mark has to come back as row 1 behind
    // the box.
    ctrlY();
    ctrlY();
    ASSERT_EQ(session->overlay.figures().count(), 2);
    EXPECT_EQ(session->overlay.figures().row(1)[0], 14);
}

// A drop of the selection on the grey margin moves nothing and records nothing.
TEST_F(Undo, ADropOnTheMarginLeavesTheRecord)
{
    placeText({2985, 3000}, QStringLiteral("前からある"));
    placeText({2985, 4500}, QStringLiteral("最後に入力"));
    click(inside(0), Qt::ControlModifier);
    // Taken after the Ctrl-click, so the comparison below concerns the drag alone.
    const document::UndoStep before = session->history.stepToUndo();
    const QPointF from = inside(0);
    press(from, Qt::ControlModifier);
    // A negative x lies left of the page. Ctrl is held throughout, so the same drag ending on the
    // page would make copies, and the count of 2 shows that none were made.
    moveTo({-600, 3000}, Qt::ControlModifier);
    release({-600, 3000}, Qt::ControlModifier);
    EXPECT_EQ(session->overlay.textCount(), 2);
    EXPECT_EQ(session->history.count(), 2);
    EXPECT_EQ(session->history.stepToUndo(), before);
    undo();
    EXPECT_EQ(captions(), QStringList{"前からある"});
}
