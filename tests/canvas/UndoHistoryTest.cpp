// The history through the window: many steps back and forth with Ctrl+Z and Ctrl+Y, the redo side
// a new edit drops, the tool button's toggle, a hundred steps, and a new document clearing it.
#include "UndoFixture.h"

#include "app/OverlayCommands.h"
#include "palettes/MoveAllPalette.h"

using namespace tw;

namespace {

class History : public UndoFixture {
protected:
    QAction* undoCommand() const { return window->action(QStringLiteral("mnuUndo")); }
    QAction* redoCommand() const { return window->action(QStringLiteral("mnuRedo")); }
    void box(QPointF from, QPointF to)
    {
        chooseTool(3);
        drag(from, to);
    }
    void arrow(int direction)
    {
        QTest::mouseClick(window->canvasHost()->moveAllPalette()->arrow(direction), Qt::LeftButton);
    }
    // What the overlay holds: its texts and rows, as the capture writes them.
    QStringList content()
    {
        const PageState state = capture();
        return state.texts + QStringList{QStringLiteral("--")} + state.rows;
    }
    QStringList texts() { return capture().texts; }
    // Walks the whole history back with Ctrl+Z and forward with Ctrl+Y, twice: `back` holds what
    // each Ctrl+Z leaves (texts, or with `rows` the figure rows), `forward` what each Ctrl+Y does.
    void expectWalk(const QList<QStringList>& back, const QList<QStringList>& forward, bool rows = false)
    {
        for (int round = 1; round <= 2; ++round) {
            for (int k = 0; k < back.size(); ++k) {
                ctrlZ();
                EXPECT_EQ(rows ? capture().rows : texts(), back.at(k)) << "round " << round << ", undo " << k + 1;
            }
            for (int k = 0; k < forward.size(); ++k) {
                ctrlY();
                EXPECT_EQ(rows ? capture().rows : texts(), forward.at(k)) << "round " << round << ", redo " << k + 1;
            }
        }
    }
};

} // namespace

TEST_F(History, BeforeAnyEditBothCommandsAreOffAndNameNothing)
{
    EXPECT_FALSE(undoCommand()->isEnabled());
    EXPECT_FALSE(redoCommand()->isEnabled());
    EXPECT_EQ(undoCommand()->text(), QStringLiteral("元に戻す"));
    EXPECT_EQ(redoCommand()->text(), QStringLiteral("やり直し"));
    EXPECT_EQ(undoCommand()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(redoCommand()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    EXPECT_EQ(window->button(QStringLiteral("Return"))->toolTip(), QStringLiteral("元に戻す（Ctrl+Z）"));
}

// Two boxes drawn: both go with two Ctrl+Z and come back with two Ctrl+Y.
TEST_F(History, TwoBoxesAreBothTakenBackAndBroughtAgain)
{
    box({1500, 1500}, {3000, 2400});
    box({4500, 4500}, {6000, 5400});
    ctrlZ();
    ctrlZ();
    EXPECT_EQ(session->overlay.figures().count(), 0);
    EXPECT_FALSE(inked({1500, 1950}));
    EXPECT_FALSE(undoCommand()->isEnabled());
    EXPECT_EQ(redoCommand()->text(), QStringLiteral("やり直し：四角形の描画"));
    ctrlY();
    ctrlY();
    ASSERT_EQ(session->overlay.figures().count(), 2);
    EXPECT_EQ(session->overlay.figures().row(0)[1], 1500);
    EXPECT_EQ(session->overlay.figures().row(1)[1], 4500);
    EXPECT_TRUE(inked({1500, 1950}));
    EXPECT_TRUE(inked({4500, 4950}));
    EXPECT_FALSE(redoCommand()->isEnabled());
}

// Every kind of edit one after another, then all of them back and forth: each Ctrl+Z gives the
// overlay as it was one edit earlier, each Ctrl+Y as it was one edit later.
TEST_F(History, ASequenceOfEditsWalksBackAndForthStepByStep)
{
    QList<QStringList> states{content()};
    placeText({2985, 3000}, QStringLiteral("品名"));
    states << content();
    const QPointF grab = inside(0);
    drag(grab, grab + QPointF(600, 300));
    states << content();
    box({1500, 4500}, {3000, 5400});
    states << content();
    drag({2250, 4500}, {2550, 4800}); // moves the box in move mode
    states << content();
    toolButton("Text");
    rightClick(0);
    menuCommand("mnuRotateLeft");
    states << content();
    toolButton("AllMove");
    arrow(3);
    states << content();
    toolButton("Text");
    toolButton("Erease");
    click(inside(0));
    states << content();
    ASSERT_EQ(session->history.count(), states.size() - 1);

    for (int k = int(states.size()) - 2; k >= 0; --k) {
        ctrlZ();
        EXPECT_EQ(content(), states.at(k)) << "back to state " << k;
    }
    EXPECT_FALSE(undoCommand()->isEnabled());
    for (int k = 1; k < states.size(); ++k) {
        ctrlY();
        EXPECT_EQ(content(), states.at(k)) << "forward to state " << k;
    }
}

TEST_F(History, ANewEditAfterAnUndoDropsTheRedoSide)
{
    box({1500, 1500}, {3000, 2400});
    box({4500, 4500}, {6000, 5400});
    ctrlZ();
    ASSERT_TRUE(redoCommand()->isEnabled());
    toolButton("Text");
    placeText({2985, 7000}, QStringLiteral("新しい編集"));
    EXPECT_FALSE(redoCommand()->isEnabled());
    EXPECT_EQ(undoCommand()->text(), QStringLiteral("元に戻す：文字の入力"));
    ctrlY(); // nothing to bring back: the second box is gone for good
    EXPECT_EQ(session->overlay.figures().count(), 1);
    ctrlZ();
    ctrlZ();
    EXPECT_EQ(session->overlay.textCount(), 0);
    EXPECT_EQ(session->overlay.figures().count(), 0);
}

// The tool button toggles the newest step; after undos with Ctrl+Z it brings back the one undone last.
TEST_F(History, TheToolButtonTogglesTheStepActedOnLast)
{
    box({1500, 1500}, {3000, 2400});
    box({4500, 4500}, {6000, 5400});
    undo();
    EXPECT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(window->button(QStringLiteral("Return"))->toolTip(), QStringLiteral("やり直し：四角形の描画（Ctrl+Y）"));
    undo();
    EXPECT_EQ(session->overlay.figures().count(), 2);
    undo();
    undo();
    EXPECT_EQ(session->overlay.figures().count(), 2); // still the newest step, toggled twice

    ctrlZ();
    ctrlZ();
    ASSERT_EQ(session->overlay.figures().count(), 0);
    undo(); // the first box, undone last, comes back
    ASSERT_EQ(session->overlay.figures().count(), 1);
    EXPECT_EQ(session->overlay.figures().row(0)[1], 1500);
    undo();
    EXPECT_EQ(session->overlay.figures().count(), 0);
}

// A text turned 左90度, the whole overlay shifted, then undo: the shift goes
// first and the text stays turned; the next undo turns it back.
TEST_F(History, AShiftAfterATurnIsTakenBackBeforeTheTurn)
{
    placeText({2985, 3000}, QStringLiteral("回して動かす"));
    const float left = session->overlay.text(0).left;
    rightClick(0);
    menuCommand("mnuRotateLeft");
    toolButton("AllMove");
    arrow(3);
    ASSERT_FLOAT_EQ(session->overlay.text(0).left, left + 28);
    undo();
    EXPECT_FLOAT_EQ(session->overlay.text(0).left, left);
    EXPECT_EQ(session->overlay.rotation(0), 90);
    ctrlZ();
    ASSERT_EQ(session->overlay.textCount(), 1);
    EXPECT_EQ(session->overlay.rotation(0), 0);
    EXPECT_FLOAT_EQ(session->overlay.text(0).left, left);
}

// A hundred steps are kept: 101 shifts, and a hundred Ctrl+Z bring the overlay back to where the
// first left it.
TEST_F(History, AHundredStepsAreKept)
{
    placeText({2985, 3000}, QStringLiteral("百歩"));
    box({1500, 4500}, {3000, 5400});
    toolButton("AllMove");
    arrow(3);
    const QStringList afterFirst = content();
    for (int k = 0; k < 100; ++k)
        arrow(k % 2 ? 3 : 2);
    for (int k = 0; k < 100; ++k)
        ctrlZ();
    EXPECT_EQ(content(), afterFirst);
    EXPECT_FALSE(undoCommand()->isEnabled());
}

TEST_F(History, NewAndOpeningAFileClearTheHistory)
{
    placeText({2985, 3000}, QStringLiteral("消える"));
    ctrlZ();
    ctrlY();
    prompts.queueAnswer(platform::PromptAnswer::No);
    toolButton("New");
    EXPECT_FALSE(undoCommand()->isEnabled());
    EXPECT_FALSE(redoCommand()->isEnabled());
    EXPECT_EQ(undoCommand()->text(), QStringLiteral("元に戻す"));

    box({1500, 1500}, {3000, 2400});
    const QString path = env.path() + QStringLiteral("/box.twl");
    prompts.queueFile(path);
    ASSERT_TRUE(app::SaveOverlay(*session));
    ctrlZ();
    prompts.queueAnswer(platform::PromptAnswer::No);
    prompts.queueFile(path);
    menuCommand("mnuOpenOverlay");
    EXPECT_EQ(session->overlay.figures().count(), 1);
    EXPECT_FALSE(undoCommand()->isEnabled());
    EXPECT_FALSE(redoCommand()->isEnabled());
}

TEST_F(History, ThePreviewTurnsTheCommandsOff)
{
    box({1500, 1500}, {3000, 2400});
    window->showPreview();
    EXPECT_FALSE(undoCommand()->isEnabled());
    window->leavePreview();
    EXPECT_TRUE(undoCommand()->isEnabled());
}

// Undoing a deletion brings the text back as the last one: every other step still acts on its
// own text, going back and coming forward again.
TEST_F(History, AfterTheMiddleOfThreeTextsIsDeletedEveryStepKeepsToItsOwnText)
{
    placeText({2985, 3000}, QStringLiteral("一"));
    placeText({2985, 4500}, QStringLiteral("二"));
    placeText({2985, 6000}, QStringLiteral("三"));
    const QStringList t = texts();
    toolButton("Erease");
    click(inside(1));
    ASSERT_EQ(texts(), (QStringList{t[0], t[2]}));

    expectWalk({{t[0], t[2], t[1]}, {t[0], t[1]}, {t[0]}, {}},
               {{t[0]}, {t[0], t[1]}, t, {t[0], t[2]}});
}

TEST_F(History, AMoveBeforeADeletionIsTakenBackOnTheTextItMoved)
{
    placeText({2985, 3000}, QStringLiteral("一"));
    placeText({2985, 4500}, QStringLiteral("二"));
    placeText({2985, 6000}, QStringLiteral("三"));
    const QStringList t = texts();
    const QPointF grab = inside(2);
    drag(grab, grab + QPointF(600, 300));
    const QStringList moved = texts();
    ASSERT_NE(moved[2], t[2]);
    toolButton("Erease");
    click(inside(0));
    ASSERT_EQ(texts(), (QStringList{moved[1], moved[2]}));

    expectWalk({{moved[1], moved[2], t[0]}, {t[1], t[2], t[0]}, {t[1], t[0]}, {t[0]}, {}},
               {{t[0]}, {t[0], t[1]}, t, moved, {moved[1], moved[2]}});
}

// Taking back a copy takes its copies away, wherever a restored text has put them.
TEST_F(History, ACopyBeforeADeletionTakesBackItsOwnCopies)
{
    placeText({1995, 3000}, QStringLiteral("甲"));
    placeText({1995, 4500}, QStringLiteral("乙"));
    const QStringList t = texts();
    click(inside(1), Qt::ControlModifier);
    const QPointF from = inside(0, session->scene.label(0).rectTwips.width() - 45);
    drag(from, from + QPointF(105, 0), Qt::ControlModifier);
    const QStringList copied = texts();
    ASSERT_EQ(copied.size(), 4);
    toolButton("Erease");
    click(inside(0));
    ASSERT_EQ(texts(), copied.mid(1));

    expectWalk({copied.mid(1) + QStringList{t[0]}, {t[1], t[0]}, {t[0]}, {}},
               {{t[0]}, t, copied, copied.mid(1)});
}

// Taking back a shift of the whole overlay gives every text its own place again.
TEST_F(History, AShiftBeforeADeletionGivesEachTextItsOwnPlaceBack)
{
    placeText({2985, 3000}, QStringLiteral("一"));
    placeText({4500, 4500}, QStringLiteral("二"));
    const QStringList t = texts();
    toolButton("AllMove");
    arrow(3);
    const QStringList shifted = texts();
    ASSERT_NE(shifted, t);
    toolButton("Text");
    toolButton("Erease");
    click(inside(0));
    ASSERT_EQ(texts(), QStringList{shifted[1]});

    expectWalk({{shifted[1], shifted[0]}, {t[1], t[0]}, {t[0]}, {}},
               {{t[0]}, t, shifted, {shifted[1]}});
}

// A deleted figure row comes back at its own number, so the rows need no renumbering.
TEST_F(History, AfterTheMiddleOfThreeBoxesIsDeletedEveryStepKeepsToItsOwnRow)
{
    box({1500, 1500}, {3000, 2400});
    box({1500, 4500}, {3000, 5400});
    box({1500, 7500}, {3000, 8400});
    const QStringList r = capture().rows;
    ASSERT_EQ(r.size(), 3);
    toolButton("Erease");
    click({1500, 4950});
    ASSERT_EQ(capture().rows, (QStringList{r[0], r[2]}));

    expectWalk({r, {r[0], r[1]}, {r[0]}, {}}, {{r[0]}, {r[0], r[1]}, r, {r[0], r[2]}}, true);
}
