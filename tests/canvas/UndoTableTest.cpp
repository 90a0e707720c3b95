// Every kind of edit, made with the real operations on the main window, is a step of the history:
// taken back and redone with the tool button 元に戻す (one press gives the state before the edit, a
// second the state after it) and with Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z of the 編集 menu, which name it.
#include "UndoFixture.h"

#include "palettes/MoveAllPalette.h"

#include <QPlainTextEdit>
#include <QDoubleSpinBox>
#include <QSpinBox>

using namespace tw;
using Step = std::function<void(UndoFixture&)>;

namespace {

// What an action's own rules leave as it is after one undo, or after the redo.
enum Exception : unsigned {
    // Each value is a bit of its own, so a case can combine several with | and expectSame tests
    // them one at a time with &. A new exception needs the next free bit, 16.
    None = 0,
    TextOrder = 1,          // a deleted item comes back as the last one
    ToolModeAfterUndo = 2,  // undo does not choose the tool the edit was started in
    StatusAfterUndo = 4,    // undo reads out the item worked on, or leaves the read-out alone
    StatusAfterRedo = 8,
};

// One row of the table. A test runs prepare, captures the page, runs edit and captures again, so
// whatever belongs to the starting state (a press, an opened menu, a selection) has to be in
// prepare. The edit must change the texts or the rows, or the first test stops.
struct UndoCase {
    const char* name;
    Step prepare; // the page up to the edit
    Step edit;    // the edit itself
    quint8 code;  // the code the edit sets
    // What history.lastAction() gives after one undo. Moves and turns keep their code (2, 9, 10,
    // 102), while the other edits switch to a separate one, such as 1 to 11 or 30 to 130.
    quint8 undone;
    // What lastAction() gives after the second press. It equals `code` except for the placed
    // picture, which starts as 8 and is redone as 5.
    quint8 redone;
    const char* stepName; // what the 編集 menu calls the step
    unsigned exceptions = None;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UndoCase. A failure then names the case instead of dumping the bytes of the struct.
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

// Stands in for a prepare step on an empty page. An empty std::function would throw when the test
// calls it.
void nothing(UndoFixture&) {}

void placeTwo(UndoFixture& t)
{
    t.placeText({2985, 3000}, QStringLiteral("一番目の項目"));
    t.placeText({2985, 4500}, QStringLiteral("二番目"));
}

// The closing click puts the second text in the read-out before the capture. Undoing its deletion
// reads that text out again, so the status can be compared without an exception.
void placeThreeAndReadOutTheSecond(UndoFixture& t)
{
    t.placeText({2985, 3000}, QStringLiteral("一"));
    t.placeText({2985, 4500}, QStringLiteral("二"));
    t.placeText({2985, 6000}, QStringLiteral("三"));
    t.click(t.inside(1));
}

void drawBox(UndoFixture& t, QPointF from, QPointF to)
{
    t.chooseTool(3);
    t.drag(from, to);
}

// Builds the table when the tests are registered, before a window exists: the lambdas only
// describe the work, and each runs later on the fixture handed to it. The values of a row stand in
// the order of the fields of UndoCase, and the exceptions may be left off.
std::vector<UndoCase> cases()
{
    // The lambdas that use these corners capture them by value with [=]. They run long after this
    // function has returned, so a capture by reference would dangle.
    const QPointF box1(1500, 1500), box1End(3000, 2400);
    return {
        {"NewText", [](UndoFixture& t) { t.placeText({2985, 3000}, QStringLiteral("既存の項目")); },
         [](UndoFixture& t) { t.placeText({2985, 4500}, QStringLiteral("新しい項目")); }, 1, 11, 1, "文字の入力"},
        {"FirstTextOnAnEmptyPage", nothing,
         [](UndoFixture& t) { t.placeText({2985, 3000}, QStringLiteral("最初")); }, 1, 11, 1, "文字の入力"},
        {"LabelDragged",
         [](UndoFixture& t) {
             t.placeText({2985, 3000}, QStringLiteral("品名"));
             // The grab point is kept on the fixture because prepare and edit are separate lambdas
             // with no locals in common. The press comes before the first capture, so `before`
             // already shows what pressing alone does to the read-out.
             t.grab = t.inside(0);
             t.press(t.grab);
         },
         [](UndoFixture& t) {
             t.moveTo(t.grab + QPointF(600, 300));
             t.release(t.grab + QPointF(600, 300));
         },
         2, 2, 2, "文字の移動"},
        {"RotatedImageDragged",
         [](UndoFixture& t) {
             t.placeText({2985, 4500}, QStringLiteral("縦の項目"));
             t.rightClick(0);
             t.menuCommand("mnuRotateLeft");
             // The point is asked for after the turn, because the item is now shown by its rotated
             // image and has to be grabbed there. That is also why this drag has code 102 and not
             // the 2 of a plain label.
             t.grab = t.inside(0);
             t.press(t.grab);
         },
         [](UndoFixture& t) {
             t.moveTo(t.grab + QPointF(450, -300));
             t.release(t.grab + QPointF(450, -300));
         },
         102, 102, 102, "文字の移動"},
        {"TextEditedInABiggerFont", [](UndoFixture& t) { t.placeText({2985, 3000}, QStringLiteral("旧い文字")); },
         [](UndoFixture& t) {
             // The answer is set up first, since the double-click below opens the entry window and
             // the handler has to be ready by then.
             t.answerEntry([](entry::TextEntryWindow& e) {
                 e.inputBox()->selectAll();
                 UndoFixture::typeInto(e, QStringLiteral("新しい文字"));
                 UndoFixture::chooseEntrySize(e, QStringLiteral("20"));
             });
             t.doubleClick(t.inside(0));
         },
         // The entry window leaves the end point's read-out where the item was; the redo reads
         // out where it now is.
         3, 33, 3, "文字の変更", StatusAfterRedo},
        {"FontChangedFromTheMenu",
         [](UndoFixture& t) {
             placeTwo(t);
             // Opening the menu belongs to prepare, so the choice of the second item and its
             // read-out are part of `before`, and the edit is the menu command alone.
             t.rightClick(1);
         },
         [](UndoFixture& t) {
             platform::FontRequest font;
             font.faceName = QStringLiteral("ＭＳ ゴシック");
             font.sizePoints = 18;
             font.bold = true;
             font.colour = 0x0000FF;
             // The font has to be queued before the command is triggered. With nothing queued the
             // dialog counts as cancelled and no step would be recorded.
             t.prompts.queueFont(font);
             t.menuCommand("mnuFontChange");
         },
         3, 33, 3, "フォントの変更"},
        {"TurnedVerticalFromTheMenu",
         [](UndoFixture& t) {
             placeTwo(t);
             t.rightClick(0);
         },
         [](UndoFixture& t) { t.menuCommand("mnuTextVertical"); }, 3, 33, 3, "縦書きの切り替え"},
        {"BoxesFromTheMenu",
         [](UndoFixture& t) {
             placeTwo(t);
             t.rightClick(1);
             // Set here but run only when the edit opens the dialog. The spin boxes are looked up
             // by object name and type, and findChild gives null when nothing matches, so renaming
             // one of them makes this handler crash.
             t.prompts.modalHandler = [](QDialog& dialog) {
                 dialog.findChild<QDoubleSpinBox*>(QStringLiteral("txtPitch"))->setValue(8.0);
                 dialog.findChild<QSpinBox*>(QStringLiteral("txtBoxCount"))->setValue(6);
                 return int(QDialog::Accepted);
             };
         },
         [](UndoFixture& t) { t.menuCommand("mnuTextBoxes"); }, 3, 33, 3, "文字枠の変更"},
        {"DeletedWithTheEraseTool",
         [](UndoFixture& t) {
             placeThreeAndReadOutTheSecond(t);
             // "Erease" is the button that deletes the item clicked on. "Erase", used further
             // down, is the correction pen, so the two spellings must not be evened out.
             t.toolButton("Erease");
         },
         [](UndoFixture& t) { t.click(t.inside(1)); }, 4, 44, 4, "文字の削除", TextOrder},
        {"OnlyTextDeletedWithTheEraseTool",
         [](UndoFixture& t) {
             // With a single text, coming back last is the same as coming back first, so the order
             // is compared strictly here.
             t.placeText({2985, 3000}, QStringLiteral("唯一"));
             t.toolButton("Erease");
         },
         [](UndoFixture& t) { t.click(t.inside(0)); }, 4, 44, 4, "文字の削除"},
        {"OnlyTextEmptiedInTheEntryWindow", [](UndoFixture& t) { t.placeText({2985, 3000}, QStringLiteral("消す")); },
         [](UndoFixture& t) {
             // Emptying the only text has a code of its own, 24 with 144 for its undo, whereas the
             // erase tool records 4 even for the only text.
             t.answerEntry([](entry::TextEntryWindow& e) { e.inputBox()->clear(); });
             t.doubleClick(t.inside(0));
         },
         24, 144, 24, "文字の削除"},
        {"SecondTextEmptiedInTheEntryWindow", placeTwo,
         [](UndoFixture& t) {
             // The second of two texts is already the last one, so it returns to its old index and
             // needs no TextOrder exception.
             t.answerEntry([](entry::TextEntryWindow& e) { e.inputBox()->clear(); });
             t.doubleClick(t.inside(1));
         },
         4, 44, 4, "文字の削除"},
        {"RotatedLeft",
         [](UndoFixture& t) {
             placeTwo(t);
             t.rightClick(1);
         },
         [](UndoFixture& t) { t.menuCommand("mnuRotateLeft"); }, 10, 10, 10, "文字列の回転"},
        {"TurnedFromNinetyToHalfWay",
         [](UndoFixture& t) {
             t.placeText({2985, 4500}, QStringLiteral("回す項目"));
             t.rightClick(0);
             // The item starts at 90 degrees, so the undo has to bring back that angle. An undo
             // that merely cleared the rotation would pass the case above but not this one.
             t.menuCommand("mnuRotateLeft");
             t.rightClick(0);
         },
         [](UndoFixture& t) { t.menuCommand("mnuRotate180"); }, 10, 10, 10, "文字列の回転"},
        {"RotationRemoved",
         [](UndoFixture& t) {
             t.placeText({2985, 4500}, QStringLiteral("戻す項目"));
             t.rightClick(0);
             // The item has to be turned first: choosing no rotation for an unturned text records
             // no step.
             t.menuCommand("mnuRotateRight");
             t.rightClick(0);
         },
         [](UndoFixture& t) { t.menuCommand("mnuRotateNone"); }, 10, 10, 10, "文字列の回転", StatusAfterUndo},
        {"BoxDrawnBesideABurntText",
         [](UndoFixture& t) {
             t.placeText({2985, 4500}, QStringLiteral("枠の横の文字"));
             t.chooseTool(3);
         },
         [=](UndoFixture& t) { t.drag(box1, box1End); }, 5, 55, 5, "四角形の描画", ToolModeAfterUndo},
        {"BoxCopiedWithCtrl", [=](UndoFixture& t) { drawBox(t, box1, box1End); },
         [](UndoFixture& t) {
             // The press lands on the left edge of the box, halfway down (1500 to 2400 gives
             // 1950). Ctrl is held only at the release, and that is enough to make the drag a
             // copy, recorded with the code of a new figure.
             t.press({1500, 1950});
             t.moveTo({3000, 3450});
             t.release({4500, 4950}, Qt::ControlModifier);
         },
         5, 55, 5, "図形のコピー"},
        {"BoxMoved", [=](UndoFixture& t) { drawBox(t, box1, box1End); },
         [](UndoFixture& t) { t.drag({2250, 1500}, {2550, 1300}); }, 6, 66, 6, "図形の移動"},
        {"BoxDeleted",
         [=](UndoFixture& t) {
             t.placeText({2985, 6000}, QStringLiteral("残る文字"));
             // Two boxes are drawn and the first is deleted. The undo must put its row back in
             // front of the second, because expectSame compares the rows in order.
             drawBox(t, box1, box1End);
             drawBox(t, {4500, 4500}, {6000, 5400});
             t.toolButton("Erease");
         },
         [](UndoFixture& t) { t.click({1500, 1950}); }, 7, 77, 7, "図形の削除"},
        {"OnlyBoxDeleted",
         [=](UndoFixture& t) {
             drawBox(t, box1, box1End);
             t.toolButton("Erease");
         },
         [](UndoFixture& t) { t.click({1500, 1950}); }, 7, 77, 7, "図形の削除", ToolModeAfterUndo},
        {"PicturePlaced",
         [](UndoFixture& t) {
             t.placeText({2985, 3000}, QStringLiteral("写真の横"));
             // The mode is set and ForShape called by hand, which brings the page into the state
             // of the figure tools without the user's steps for choosing a picture.
             t.session->toolMode = 12;
             t.session->renderer.ForShape();
         },
         [](UndoFixture& t) { t.placePictureAsPlacementDoes({1500, 4500}, {120, 80}); }, 8, 55, 5, "画像の貼り付け",
         ToolModeAfterUndo},
        {"GroupDragged",
         [](UndoFixture& t) {
             placeTwo(t);
             t.click(t.inside(0), Qt::ControlModifier);
             t.click(t.inside(1), Qt::ControlModifier);
             t.grab = t.inside(0);
             // Both texts were selected with Ctrl. The plain press on one of them takes hold of
             // the selection, and the drag is recorded as one group step, code 9.
             t.press(t.grab);
         },
         [](UndoFixture& t) {
             t.moveTo(t.grab + QPointF(900, 600));
             t.release(t.grab + QPointF(900, 600));
         },
         9, 9, 9, "文字の移動"},
        {"Nudged",
         [](UndoFixture& t) {
             placeTwo(t);
             t.click(t.inside(1), Qt::ControlModifier);
         },
         [](UndoFixture& t) {
             // Four key presses, three to the right and one down, have to make a single step: one
             // undo is expected to return to the state before the first of them.
             for (int k = 0; k < 3; ++k)
                 t.key(Qt::Key_Right, Qt::ControlModifier);
             t.key(Qt::Key_Down, Qt::ControlModifier);
         },
         9, 9, 9, "文字の移動", StatusAfterRedo},
        {"AlignedLeft",
         [](UndoFixture& t) {
             t.placeText({2985, 3000}, QStringLiteral("左端"));
             // The left sides differ, 2985 against 4485, so aligning has something to move. With
             // equal ones the check that the edit changed something would fail.
             t.placeText({4485, 4500}, QStringLiteral("揃える"));
             t.click(t.inside(0), Qt::ControlModifier);
             t.click(t.inside(1), Qt::ControlModifier);
         },
         [](UndoFixture& t) { t.toolButton("LeftAjust"); }, 9, 9, 9, "左端揃え"},
        {"GroupCopied",
         [](UndoFixture& t) {
             placeTwo(t);
             t.rightClick(1);
             t.menuCommand("mnuRotateLeft");
             t.click(t.inside(0), Qt::ControlModifier);
         },
         [](UndoFixture& t) {
             const QPointF from = t.inside(1);
             // The first text is already selected, and the Ctrl press grabs the turned one, so the
             // copy involves a plain label as well as a rotated image.
             t.press(from, Qt::ControlModifier);
             t.moveTo(from + QPointF(3000, 4500), Qt::ControlModifier);
             t.release(from + QPointF(3000, 4500), Qt::ControlModifier);
         },
         201, 211, 201, "文字のコピー", StatusAfterUndo},
        {"CheckMarkPut",
         [](UndoFixture& t) {
             t.placeText({2985, 3000}, QStringLiteral("確認"));
             t.chooseTool(12);
         },
         [](UndoFixture& t) { t.click({6000, 6000}); }, 5, 55, 5, "チェックマークの描画", ToolModeAfterUndo},
        {"CorrectionPenBox",
         [](UndoFixture& t) {
             t.placeText({2985, 3000}, QStringLiteral("隠す文字"));
             t.toolButton("Erase");
         },
         // Beside the text: burning the texts in again where it lies is the figure tools' redraw.
         [](UndoFixture& t) { t.drag({6000, 6000}, {7500, 6600}); }, 5, 55, 5, "修正ペン", ToolModeAfterUndo},
        {"BoxResized",
         [=](UndoFixture& t) {
             drawBox(t, box1, box1End);
             // Prepares the answer for the dialog that the double-click on the box edge opens. The
             // resize shares codes 6 and 66 with a move.
             t.answerScaleDialog(150);
         },
         [](UndoFixture& t) { t.doubleClick({1500, 1950}); }, 6, 66, 6, "図形の拡大・縮小"},
        {"WholeOverlayShifted",
         [=](UndoFixture& t) {
             // The page holds a plain text, a turned one and a box, so that one shift and its undo
             // are checked on each way an item is shown.
             placeTwo(t);
             t.rightClick(1);
             t.menuCommand("mnuRotateLeft");
             drawBox(t, box1, box1End);
             t.toolButton("AllMove");
             // After a step the palette shows the texts live, as they are after the one undone.
             QTest::mouseClick(t.window->canvasHost()->moveAllPalette()->arrow(1), Qt::LeftButton);
         },
         [](UndoFixture& t) {
             QTest::mouseClick(t.window->canvasHost()->moveAllPalette()->arrow(3), Qt::LeftButton);
         },
         30, 130, 30, "全データ移動"},
    };
}

class UndoTable : public UndoFixture, public ::testing::WithParamInterface<UndoCase> {};

// Compares two captures part by part. The figure rows, enabled commands and page pixels are
// compared in every case; the order of the texts, the status and the tool mode are relaxed only
// where the exceptions say so.
void expectSame(const PageState& expected, const PageState& actual, unsigned exceptions, bool afterUndo,
                const char* when)
{
    SCOPED_TRACE(when);
    if (exceptions & TextOrder) {
        // Sorted copies are compared, so a lost, changed or doubled text still fails and only its
        // position is free.
        QStringList a = expected.texts, b = actual.texts;
        a.sort();
        b.sort();
        EXPECT_EQ(b, a);
    } else {
        EXPECT_EQ(actual.texts, expected.texts);
    }
    EXPECT_EQ(actual.rows, expected.rows);
    const bool statusExempt = exceptions & (afterUndo ? StatusAfterUndo : StatusAfterRedo);
    if (!statusExempt) {
        EXPECT_EQ(actual.status, expected.status);
    }
    // The tool exemption covers the undo alone. After a redo the mode has to equal the one the
    // edit left.
    if (!(afterUndo && (exceptions & ToolModeAfterUndo))) {
        EXPECT_EQ(actual.toolMode, expected.toolMode);
    }
    EXPECT_EQ(actual.enabledCommands, expected.enabledCommands);
    EXPECT_EQ(UndoFixture::differingPixels(actual.page, expected.page), 0);
}

} // namespace

TEST_P(UndoTable, OneUndoGivesTheStateBeforeTheEditAndASecondTheStateAfterIt)
{
    const UndoCase& c = GetParam();
    c.prepare(*this);
    const PageState before = capture();
    c.edit(*this);
    ASSERT_EQ(session->history.lastAction(), c.code);
    const PageState after = capture();
    // Guards the table itself: if the edit left texts and rows alone, an undo that does nothing
    // would pass unnoticed.
    ASSERT_NE(after.texts.join('\n') + after.rows.join('\n'), before.texts.join('\n') + before.rows.join('\n'))
        << "the edit changed nothing";

    undo();
    EXPECT_EQ(session->history.lastAction(), c.undone);
    // An undo counts as a change, so the overlay has to be unsaved afterwards.
    EXPECT_TRUE(session->overlay.dirty());
    expectSame(before, capture(), c.exceptions, true, "after one undo");

    // The button toggles, so this second press redoes the step where a second Ctrl+Z would look
    // for an older one.
    undo();
    EXPECT_EQ(session->history.lastAction(), c.redone);
    expectSame(after, capture(), c.exceptions, false, "after two");
}

// The keys of the 編集 menu take the step back and bring it again, as often as asked, and the
// menu names the step each would act on.
TEST_P(UndoTable, TheEditMenuNamesTheStepAndItsKeysTakeItBackAndBringItAgain)
{
    const UndoCase& c = GetParam();
    c.prepare(*this);
    const PageState before = capture();
    c.edit(*this);
    const PageState after = capture();
    // The names in the table are narrow literals holding UTF-8, so they are decoded explicitly
    // before being joined to the menu's prefix.
    const QString name = QString::fromUtf8(c.stepName);
    QAction* undoCommand = window->action(QStringLiteral("mnuUndo"));
    QAction* redoCommand = window->action(QStringLiteral("mnuRedo"));
    EXPECT_EQ(undoCommand->text(), QStringLiteral("元に戻す：") + name);
    EXPECT_TRUE(undoCommand->isEnabled());
    EXPECT_EQ(redoCommand->text(), QStringLiteral("やり直し"));
    EXPECT_FALSE(redoCommand->isEnabled());

    ctrlZ();
    expectSame(before, capture(), c.exceptions, true, "after Ctrl+Z");
    EXPECT_EQ(redoCommand->text(), QStringLiteral("やり直し：") + name);
    EXPECT_TRUE(redoCommand->isEnabled());
    ctrlY();
    expectSame(after, capture(), c.exceptions, false, "after Ctrl+Y");
    EXPECT_EQ(undoCommand->text(), QStringLiteral("元に戻す：") + name);
    // The second round starts from a redone step, which shows that the step survives a round trip
    // unchanged. It also gives Ctrl+Shift+Z its turn as the other redo key.
    ctrlZ();
    expectSame(before, capture(), c.exceptions, true, "after a second Ctrl+Z");
    ctrlShiftZ();
    expectSame(after, capture(), c.exceptions, false, "after Ctrl+Shift+Z");
    EXPECT_FALSE(redoCommand->isEnabled());
}

// The generator makes the case name part of the test name. GoogleTest accepts only letters, digits
// and underscores there and wants each name once, so new cases have to keep to that.
INSTANTIATE_TEST_SUITE_P(EveryCode, UndoTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });
