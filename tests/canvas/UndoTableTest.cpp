// Every recorded edit, made with the real operations on the main window, taken back and redone
// with 元に戻す: one undo gives the state before the edit, a second the state after it.
#include "UndoFixture.h"

#include <QPlainTextEdit>

using namespace tw;
using Step = std::function<void(UndoFixture&)>;

namespace {

// What an action's own rules leave as it is after one undo, or after the redo.
enum Exception : unsigned {
    // The values are separate bits, so a case can join several with | and expectSame tests each
    // one with &. None excuses nothing.
    None = 0,
    TextOrder = 1,          // a deleted item comes back as the last one
    ToolModeAfterUndo = 2,  // undo does not choose the tool the edit was started in
    StatusAfterUndo = 4,    // undo reads out the item worked on, or leaves the read-out alone
    StatusAfterRedo = 8,
};

// The edit is kept apart from prepare because the test captures the page between the two. A press
// that merely starts a drag therefore goes into prepare, while edit has to change the texts or the
// figure rows.
struct UndoCase {
    const char* name;
    Step prepare; // the page up to the edit
    Step edit;    // the edit itself
    quint8 code;  // the code the edit sets
    // lastAction after the first undo. Where it equals code, as with 2 for a dragged label, the
    // number does not tell whether the next undo goes back or forward; 1 and 11 do.
    quint8 undone;
    // lastAction after the second undo: the edit's own code again, except for the placed picture,
    // which goes from 8 through 55 to 5, the code of a drawn box.
    quint8 redone;
    unsigned exceptions = None;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UndoCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

// The test calls prepare unconditionally, and calling an empty std::function throws, so a case
// that starts from the empty page passes this.
void nothing(UndoFixture&) {}

void placeTwo(UndoFixture& t)
{
    t.placeText({2985, 3000}, QStringLiteral("一番目の項目"));
    t.placeText({2985, 4500}, QStringLiteral("二番目"));
}

// Undoing a deletion reads out the item it restores, and the test compares that with the read-out
// before the edit. The click therefore puts the second item there first.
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

std::vector<UndoCase> cases()
{
    // The box lambdas run after this function has returned, so they capture by value with [=];
    // references to these two locals would dangle.
    const QPointF box1(1500, 1500), box1End(3000, 2400);
    return {
        {"NewText", [](UndoFixture& t) { t.placeText({2985, 3000}, QStringLiteral("既存の項目")); },
         [](UndoFixture& t) { t.placeText({2985, 4500}, QStringLiteral("新しい項目")); }, 1, 11, 1},
        {"FirstTextOnAnEmptyPage", nothing,
         [](UndoFixture& t) { t.placeText({2985, 3000}, QStringLiteral("最初")); }, 1, 11, 1},
        {"LabelDragged",
         [](UndoFixture& t) {
             t.placeText({2985, 3000}, QStringLiteral("品名"));
             // The press comes before the first capture, so whatever it changes by itself belongs
             // to the state before the edit. grab carries the point over to the second lambda.
             t.grab = t.inside(0);
             t.press(t.grab);
         },
         [](UndoFixture& t) {
             t.moveTo(t.grab + QPointF(600, 300));
             t.release(t.grab + QPointF(600, 300));
         },
         2, 2, 2},
        {"RotatedImageDragged",
         [](UndoFixture& t) {
             t.placeText({2985, 4500}, QStringLiteral("縦の項目"));
             t.rightClick(0);
             t.menuCommand("mnuRotateLeft");
             // Asked for after the rotation, because inside then measures the rotated image's
             // rectangle instead of the label's. Dragging the image records 102, where dragging a
             // label records 2.
             t.grab = t.inside(0);
             t.press(t.grab);
         },
         [](UndoFixture& t) {
             t.moveTo(t.grab + QPointF(450, -300));
             t.release(t.grab + QPointF(450, -300));
         },
         102, 102, 102},
        {"TextEditedInABiggerFont", [](UndoFixture& t) { t.placeText({2985, 3000}, QStringLiteral("旧い文字")); },
         [](UndoFixture& t) {
             t.answerEntry([](entry::TextEntryWindow& e) {
                 e.inputBox()->selectAll();
                 UndoFixture::typeInto(e, QStringLiteral("新しい文字"));
                 UndoFixture::chooseEntrySize(e, QStringLiteral("20"));
             });
             t.doubleClick(t.inside(0));
         },
         // The entry window leaves the end point's read-out where the item was; the redo reads
         // out where it now is.
         3, 33, 3, StatusAfterRedo},
        {"FontChangedFromTheMenu",
         [](UndoFixture& t) {
             placeTwo(t);
             t.rightClick(1);
         },
         [](UndoFixture& t) {
             platform::FontRequest font;
             font.faceName = QStringLiteral("ＭＳ ゴシック");
             font.sizePoints = 18;
             font.bold = true;
             font.colour = 0x0000FF;
             // The font has to be queued before the command runs. With none queued the dialog
             // counts as cancelled, the code stays that of the last text entry, and the test stops
             // at its first assertion.
             t.prompts.queueFont(font);
             t.menuCommand("mnuFontChange");
         },
         3, 33, 3},
        {"DeletedWithTheEraseTool",
         [](UndoFixture& t) {
             placeThreeAndReadOutTheSecond(t);
             t.toolButton("Erease");
         },
         [](UndoFixture& t) { t.click(t.inside(1)); }, 4, 44, 4, TextOrder},
        {"OnlyTextDeletedWithTheEraseTool",
         [](UndoFixture& t) {
             t.placeText({2985, 3000}, QStringLiteral("唯一"));
             t.toolButton("Erease");
         },
         [](UndoFixture& t) { t.click(t.inside(0)); }, 4, 44, 4},
        {"OnlyTextEmptiedInTheEntryWindow", [](UndoFixture& t) { t.placeText({2985, 3000}, QStringLiteral("消す")); },
         [](UndoFixture& t) {
             // Emptying the only text records 24 instead of 4. Its undo, 144, has to leave the
             // tool mode at 0, whereas undoing an erase-tool deletion gives back mode 20.
             t.answerEntry([](entry::TextEntryWindow& e) { e.inputBox()->clear(); });
             t.doubleClick(t.inside(0));
         },
         24, 144, 24},
        {"SecondTextEmptiedInTheEntryWindow", placeTwo,
         [](UndoFixture& t) {
             // With another item left, emptying records the ordinary 4. TextOrder is not needed,
             // because the item was the last one and coming back last is its old place.
             t.answerEntry([](entry::TextEntryWindow& e) { e.inputBox()->clear(); });
             t.doubleClick(t.inside(1));
         },
         4, 44, 4},
        {"RotatedLeft",
         [](UndoFixture& t) {
             placeTwo(t);
             t.rightClick(1);
         },
         [](UndoFixture& t) { t.menuCommand("mnuRotateLeft"); }, 10, 10, 10},
        {"TurnedFromNinetyToHalfWay",
         [](UndoFixture& t) {
             t.placeText({2985, 4500}, QStringLiteral("回す項目"));
             t.rightClick(0);
             // The item already stands at 90 when the edit turns it, so the undo has to restore
             // 90; merely removing the rotation would fail here.
             t.menuCommand("mnuRotateLeft");
             t.rightClick(0);
         },
         [](UndoFixture& t) { t.menuCommand("mnuRotate180"); }, 10, 10, 10},
        {"RotationRemoved",
         [](UndoFixture& t) {
             t.placeText({2985, 4500}, QStringLiteral("戻す項目"));
             t.rightClick(0);
             t.menuCommand("mnuRotateRight");
             t.rightClick(0);
         },
         [](UndoFixture& t) { t.menuCommand("mnuRotateNone"); }, 10, 10, 10, StatusAfterUndo},
        {"BoxDrawnBesideABurntText",
         [](UndoFixture& t) {
             t.placeText({2985, 4500}, QStringLiteral("枠の横の文字"));
             t.chooseTool(3);
         },
         [=](UndoFixture& t) { t.drag(box1, box1End); }, 5, 55, 5, ToolModeAfterUndo},
        {"BoxCopiedWithCtrl", [=](UndoFixture& t) { drawBox(t, box1, box1End); },
         [](UndoFixture& t) {
             // The press is on the box's left edge at half height, (1500 + 2400) / 2 = 1950. Ctrl
             // comes with the release alone, and that makes the drag a copy, recorded as 5 like a
             // drawn box, instead of a move, recorded as 6.
             t.press({1500, 1950});
             t.moveTo({3000, 3450});
             t.release({4500, 4950}, Qt::ControlModifier);
         },
         5, 55, 5},
        {"BoxMoved", [=](UndoFixture& t) { drawBox(t, box1, box1End); },
         [](UndoFixture& t) { t.drag({2250, 1500}, {2550, 1300}); }, 6, 66, 6},
        {"BoxDeleted",
         [=](UndoFixture& t) {
             t.placeText({2985, 6000}, QStringLiteral("残る文字"));
             // This box is row 0 and the next one row 1. Rows are compared in order, so the undo
             // has to put the deleted row back in front, unlike a deleted text, which returns
             // last.
             drawBox(t, box1, box1End);
             drawBox(t, {4500, 4500}, {6000, 5400});
             t.toolButton("Erease");
         },
         [](UndoFixture& t) { t.click({1500, 1950}); }, 7, 77, 7},
        {"OnlyBoxDeleted",
         [=](UndoFixture& t) {
             drawBox(t, box1, box1End);
             t.toolButton("Erease");
         },
         [](UndoFixture& t) { t.click({1500, 1950}); }, 7, 77, 7, ToolModeAfterUndo},
        {"PicturePlaced",
         [](UndoFixture& t) {
             t.placeText({2985, 3000}, QStringLiteral("写真の横"));
             t.session->toolMode = 12;
             t.session->renderer.ForShape();
         },
         [](UndoFixture& t) { t.placePictureAsPlacementDoes({1500, 4500}, {120, 80}); }, 8, 55, 5,
         ToolModeAfterUndo},
        {"GroupDragged",
         [](UndoFixture& t) {
             placeTwo(t);
             t.click(t.inside(0), Qt::ControlModifier);
             t.click(t.inside(1), Qt::ControlModifier);
             t.grab = t.inside(0);
             t.press(t.grab);
         },
         [](UndoFixture& t) {
             t.moveTo(t.grab + QPointF(900, 600));
             t.release(t.grab + QPointF(900, 600));
         },
         9, 9, 9},
        {"Nudged",
         [](UndoFixture& t) {
             placeTwo(t);
             t.click(t.inside(1), Qt::ControlModifier);
         },
         [](UndoFixture& t) {
             // Four key presses make up one edit: a single undo has to take back the three steps
             // right and the one down together.
             for (int k = 0; k < 3; ++k)
                 t.key(Qt::Key_Right, Qt::ControlModifier);
             t.key(Qt::Key_Down, Qt::ControlModifier);
         },
         9, 9, 9, StatusAfterRedo},
        {"AlignedLeft",
         [](UndoFixture& t) {
             // The left edges start 1500 twips apart. If they were equal, aligning would change
             // nothing and the test would stop at its check for a changed page.
             t.placeText({2985, 3000}, QStringLiteral("左端"));
             t.placeText({4485, 4500}, QStringLiteral("揃える"));
             t.click(t.inside(0), Qt::ControlModifier);
             t.click(t.inside(1), Qt::ControlModifier);
         },
         [](UndoFixture& t) { t.toolButton("LeftAjust"); }, 9, 9, 9},
        {"GroupCopied",
         [](UndoFixture& t) {
             placeTwo(t);
             t.rightClick(1);
             t.menuCommand("mnuRotateLeft");
             t.click(t.inside(0), Qt::ControlModifier);
         },
         [](UndoFixture& t) {
             const QPointF from = t.inside(1);
             // Ctrl is held from the press to the release, which makes this a copy, 201; the plain
             // drag of a selection above records 9.
             t.press(from, Qt::ControlModifier);
             t.moveTo(from + QPointF(3000, 4500), Qt::ControlModifier);
             t.release(from + QPointF(3000, 4500), Qt::ControlModifier);
         },
         201, 211, 201, StatusAfterUndo},
    };
}

class UndoTable : public UndoFixture, public ::testing::WithParamInterface<UndoCase> {};

// Uses EXPECT throughout, so one run reports every part that differs. afterUndo picks which status
// bit applies; the tool mode can be excused after the undo but not after the redo.
void expectSame(const PageState& expected, const PageState& actual, unsigned exceptions, bool afterUndo,
                const char* when)
{
    SCOPED_TRACE(when);
    // Sorted copies still have to hold the same lines, duplicates included, so this forgives the
    // order and nothing else.
    if (exceptions & TextOrder) {
        QStringList a = expected.texts, b = actual.texts;
        a.sort();
        b.sort();
        EXPECT_EQ(b, a);
    } else {
        EXPECT_EQ(actual.texts, expected.texts);
    }
    EXPECT_EQ(actual.rows, expected.rows);
    const bool statusExempt = exceptions & (afterUndo ? StatusAfterUndo : StatusAfterRedo);
    if (!statusExempt)
        EXPECT_EQ(actual.status, expected.status);
    if (!(afterUndo && (exceptions & ToolModeAfterUndo)))
        EXPECT_EQ(actual.toolMode, expected.toolMode);
    EXPECT_EQ(actual.enabledCommands, expected.enabledCommands);
    // differingPixels gives -1 for images of different sizes, so 0 stands for equal size as well
    // as equal pixels.
    EXPECT_EQ(UndoFixture::differingPixels(actual.page, expected.page), 0);
}

} // namespace

TEST_P(UndoTable, OneUndoGivesTheStateBeforeTheEditAndASecondTheStateAfterIt)
{
    const UndoCase& c = GetParam();
    c.prepare(*this);
    const PageState before = capture();
    c.edit(*this);
    ASSERT_EQ(session->lastAction, c.code);
    const PageState after = capture();
    // Without this check, an edit that changed no text and no row could pass with an undo that
    // does nothing.
    ASSERT_NE(after.texts.join('\n') + after.rows.join('\n'), before.texts.join('\n') + before.rows.join('\n'))
        << "the edit changed nothing";

    undo();
    EXPECT_EQ(session->lastAction, c.undone);
    EXPECT_TRUE(session->overlay.dirty());
    expectSame(before, capture(), c.exceptions, true, "after one undo");

    undo();
    EXPECT_EQ(session->lastAction, c.redone);
    expectSame(after, capture(), c.exceptions, false, "after two");
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryCode, UndoTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });
