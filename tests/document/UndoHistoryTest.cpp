// The undo history's order of steps: the cursor, the redo side a new edit drops, joined steps, depth.
#include "document/UndoHistory.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tw::document;

namespace {

// The action code is the same for every step made here, so a test that needs another sets it on
// the returned step. Without a join key a step stays on its own, even after one of the same name.
UndoStep step(const char* name, QString joinKey = {})
{
    UndoStep s;
    s.code = Action::NewFigure;
    s.name = QString::fromUtf8(name);
    s.joinKey = std::move(joinKey);
    return s;
}

QStringList names(const UndoHistory& history)
{
    QStringList list;
    for (int i = 0; i < history.count(); ++i)
        list << history.step(i).name;
    return list;
}

} // namespace

// The cursor stands between two steps: undoName reads the one before it and redoName the one after
// it. With 一 and 二 recorded, one undo puts it between them; a second reaches the start, where redo
// names 一 and nothing is left to undo.
TEST(UndoHistory, UndoAndRedoWalkTheStepsAndNameTheNextOne)
{
    UndoHistory history;
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.undoName().isEmpty());
    history.record(step("一"));
    history.record(step("二"));
    EXPECT_EQ(history.undoName(), QStringLiteral("二"));
    history.undone();
    EXPECT_EQ(history.undoName(), QStringLiteral("一"));
    EXPECT_EQ(history.redoName(), QStringLiteral("二"));
    history.undone();
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoName(), QStringLiteral("一"));
    history.redone();
    EXPECT_EQ(history.redoName(), QStringLiteral("二"));
    EXPECT_EQ(history.undoName(), QStringLiteral("一"));
}

TEST(UndoHistory, ANewEditAfterUndosDropsTheRedoSide)
{
    UndoHistory history;
    history.record(step("一"));
    history.record(step("二"));
    history.record(step("三"));
    history.undone();
    history.undone();
    // The cursor stands after 一 here, so recording cuts off 二 and 三 before 四 goes in. Two steps
    // remain, not four.
    history.record(step("四"));
    EXPECT_EQ(names(history), (QStringList{"一", "四"}));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoName(), QStringLiteral("四"));
}

TEST(UndoHistory, BeyondItsDepthTheOldestStepGoes)
{
    UndoHistory history;
    ASSERT_GE(history.depth(), 100);
    // One pass more than the depth: at a depth of 100 this records steps 0 to 100, so 0 is dropped
    // and 1 becomes the oldest.
    for (int i = 0; i <= history.depth(); ++i)
        history.record(step(QByteArray::number(i).constData()));
    EXPECT_EQ(history.count(), history.depth());
    EXPECT_EQ(history.step(0).name, QStringLiteral("1"));
    int undos = 0;
    while (history.canUndo()) {
        history.undone();
        ++undos;
    }
    EXPECT_EQ(undos, history.depth());
}

// Key presses that nudge the same selection one after another make one step; anything in
// between, an undo among them, starts a new one.
TEST(UndoHistory, StepsWithTheSameJoinKeyJoinTheNewestOne)
{
    UndoHistory history;
    UndoStep first = step("文字の移動", QStringLiteral("nudge -1:0"));
    first.records.groupSnapshot = {{-1, 0, {100, 100}}};
    history.record(first);
    UndoStep second = step("文字の移動", QStringLiteral("nudge -1:0"));
    second.records.groupSnapshot = {{-1, 0, {128, 100}}};
    history.record(second);
    ASSERT_EQ(history.count(), 1);
    EXPECT_EQ(history.step(0).records.groupSnapshot.first().place, QPointF(100, 100)); // before the first press

    // The key differs in its last digit, so this press makes its own step although the name is the
    // same.
    history.record(step("文字の移動", QStringLiteral("nudge -1:1")));
    EXPECT_EQ(history.count(), 2);
    // Undo and redo bring the cursor back to where it was, yet the newest step no longer accepts a
    // join, so the same key makes a third step.
    history.undone();
    history.redone();
    history.record(step("文字の移動", QStringLiteral("nudge -1:1")));
    EXPECT_EQ(history.count(), 3);
    history.record(step("四角形の描画"));
    history.record(step("四角形の描画"));
    EXPECT_EQ(history.count(), 5); // no key: never joined
}

// The tool button's toggle: it acts on the step the history moved over last.
TEST(UndoHistory, TheToolButtonsStepIsTheOneActedOnLast)
{
    UndoHistory history;
    EXPECT_EQ(history.lastAction(), 0);
    UndoStep box = step("四角形の描画");
    history.record(box);
    UndoStep text = step("文字の入力");
    text.code = Action::NewText;
    history.record(text);
    EXPECT_EQ(history.lastAction(), Action::NewText);
    EXPECT_FALSE(history.lastMoveWasUndo());
    // This writes to the stored step, and must come before undone(): afterwards stepToUndo would
    // be the box, and lastAction would still report NewText for the step just undone.
    history.stepToUndo().code = Action::NewTextUndone;
    history.undone();
    EXPECT_TRUE(history.lastMoveWasUndo());
    EXPECT_EQ(history.lastAction(), Action::NewTextUndone);
    history.undone();
    EXPECT_EQ(history.lastAction(), Action::NewFigure);
    history.redone();
    EXPECT_FALSE(history.lastMoveWasUndo());
    EXPECT_EQ(history.lastAction(), Action::NewFigure);
}

TEST(UndoHistory, DroppingAStepKeepsTheOthersInOrder)
{
    UndoHistory history;
    history.record(step("一"));
    history.record(step("二"));
    history.record(step("三"));
    history.undone();
    // The cursor is between 二 and 三, so 二 is the step dropped. 三 must stay redoable, which shows
    // that the cursor moved back with the removal.
    history.dropStepToUndo();
    EXPECT_EQ(names(history), (QStringList{"一", "三"}));
    EXPECT_EQ(history.undoName(), QStringLiteral("一"));
    EXPECT_EQ(history.redoName(), QStringLiteral("三"));
    history.dropStepToRedo();
    EXPECT_EQ(names(history), QStringList{"一"});
    EXPECT_FALSE(history.canRedo());
}

TEST(UndoHistory, EveryChangeIsSignalledAndCounted)
{
    UndoHistory history;
    QSignalSpy changed(&history, &UndoHistory::changed);
    const quint64 start = history.revision();
    history.record(step("一"));
    history.undone();
    history.redone();
    history.clear();
    EXPECT_EQ(changed.count(), 4);
    // The revision goes up by one with each signal, and clear counts as a change like the other
    // three calls.
    EXPECT_EQ(history.revision(), start + 4);
    EXPECT_EQ(history.count(), 0);
    EXPECT_FALSE(history.canUndo());
}
