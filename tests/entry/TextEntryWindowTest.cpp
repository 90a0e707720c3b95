/*
 * Drives the text entry window through its real widgets and checks three views of the same state
 * against each other: the entry font, the controls that show it and the input box that is drawn
 * with it. Controls are looked up by object name, so those names are part of what is tested.
 * Changes enter either through setEntryFont, which must refresh the controls without altering the
 * font, or through clicks, keys and list choices, which must alter it. Dialogs go to a scripted
 * prompt object that answers within the call, so an answer has to be set up before the action that
 * opens the dialog. Tests about focus, shortcuts or mouse input first wait for the window to
 * become active.
 */
#include "entry/EntryColours.h"
#include "entry/EntryFontNames.h"
#include "entry/TextEntryWindow.h"
#include "platform/ScriptedPrompts.h"
#include "platform/dialogs/CharacterBoxesDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tw::render;
using namespace tw::entry;

namespace {

class TextEntryWindowTest : public ::testing::Test {
protected:
    // A name that isn't found, or belongs to another widget type, records a failure and still
    // returns null. Callers that use the result at once therefore depend on the name being right.
    template <typename T>
    T* control(const char* name)
    {
        T* found = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPlainTextEdit* input() { return control<QPlainTextEdit>("In_Text"); }
    QComboBox* combo(const char* name) { return control<QComboBox>(name); }
    // The temporary string lives until the end of the full expression, so the pointer from c_str
    // stays valid for the whole lookup.
    QToolButton* check(int n) { return control<QToolButton>(("Check" + std::to_string(n)).c_str()); }
    QAction* action(const char* name) { return control<QAction>(name); }

    // The user picks an entry from a drop-down list.
    static void choose(QComboBox* box, int index)
    {
        // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
        // signal is sent by hand. It goes out even when the index is unchanged, as it does when a
        // user picks the current entry again.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Keyboard focus exists only in an active window, so hasFocus checks mean nothing before this.
    // A failed ASSERT here leaves only this helper; the test that called it runs on with the
    // failure recorded.
    void showActive()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Declared before the window because the window is constructed with it. Members are destroyed
    // in reverse order, so the prompts also outlive the window.
    tw::platform::ScriptedPrompts prompts;
    TextEntryWindow window{prompts};
};

QString currentSize(QComboBox* sizes) { return sizes->currentText(); }

} // namespace

TEST_F(TextEntryWindowTest, ControlsCarryTheFormNames)
{
    EXPECT_EQ(window.objectName(), "frmInput");
    EXPECT_EQ(window.windowTitle(), "文字入力");
    EXPECT_EQ(combo("Combo2")->count(), 16);
    EXPECT_EQ(combo("imgComColor")->count(), 16);
    EXPECT_EQ(combo("imgComColor")->itemText(0), "黒");
    EXPECT_FALSE(combo("imgComColor")->itemIcon(0).isNull());
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(check(n)->isCheckable());
        EXPECT_FALSE(check(n)->icon().isNull());
    }
    EXPECT_NE(control<QToolBar>("Toolbar1"), nullptr);
    EXPECT_EQ(input()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(input()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(input()->acceptDrops());
}

TEST_F(TextEntryWindowTest, FontNameListHasScreenFamiliesAndTheMappedWindowsFaces)
{
    QComboBox* names = combo("Combo1");
    // The mapped faces must be listed whether or not the screen has fonts of those names, since
    // entries can carry them. The first entry is a screen family, so the mapped names don't lead
    // the list.
    for (const QString& face : mappedWindowsFaceNames())
        EXPECT_GE(names->findText(face), 0) << face.toStdString();
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(names->itemText(0), families.first());
    EXPECT_EQ(mappedWindowsFaceNames().size(), 4);
}

TEST_F(TextEntryWindowTest, EachColourEntryShowsASwatchOfItsColour)
{
    QComboBox* colours = combo("imgComColor");
    for (int i = 0; i < colours->count(); ++i) {
        const QImage swatch = colours->itemIcon(i).pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(swatch.isNull());
        // The centre pixel is read so that a border round the swatch can't affect the result.
        // Entry i of the list must match entry i of the table, which ties the two orders together.
        EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), toQColor(entryColours()[i].colour))
            << i;
    }
}

TEST_F(TextEntryWindowTest, StartsWithMinchoTwelvePointsBlack)
{
    // A default-constructed EntryFont is the starting state, so changing its defaults also changes
    // what the checks below must expect.
    EXPECT_EQ(window.entryFont(), EntryFont{});
    EXPECT_EQ(combo("Combo1")->currentText(), "ＭＳ 明朝");
    EXPECT_EQ(currentSize(combo("Combo2")), "12");
    EXPECT_EQ(combo("imgComColor")->currentText(), "黒");
    EXPECT_EQ(input()->font().family(), "ＭＳ 明朝");
}

TEST_F(TextEntryWindowTest, SizeListSelectsRoundedEntryOrAppendsTheSize)
{
    EntryFont font;
    // The list shows whole sizes and rounds a half up here: 10.5 selects the existing 11, and the
    // count stays at 16.
    font.size = 10.5;
    window.setEntryFont(font);
    EXPECT_EQ(currentSize(combo("Combo2")), "11");
    EXPECT_EQ(combo("Combo2")->count(), 16);

    // 13 isn't among the 16 sizes, so it is appended at index 16 and the count becomes 17.
    font.size = 13;
    window.setEntryFont(font);
    EXPECT_EQ(currentSize(combo("Combo2")), "13");
    EXPECT_EQ(combo("Combo2")->count(), 17);
    EXPECT_EQ(combo("Combo2")->itemText(16), "13");

    // 72 is already listed, so it is selected and nothing is appended. The 13 added before stays
    // in the list.
    font.size = 72;
    window.setEntryFont(font);
    EXPECT_EQ(currentSize(combo("Combo2")), "72");
    EXPECT_EQ(combo("Combo2")->count(), 17);
    EXPECT_EQ(window.entryFont().size, 72.0);
}

TEST_F(TextEntryWindowTest, EachColourSelectsItsEntryAndAnUnknownColourKeepsTheSelection)
{
    const QList<EntryColour>& colours = entryColours();
    EntryFont font;
    for (int i = 0; i < colours.size(); ++i) {
        font.colour = colours[i].colour;
        window.setEntryFont(font);
        EXPECT_EQ(combo("imgComColor")->currentIndex(), i) << colours[i].key.toStdString();
    }
    // The loop ended on the last of the 16 colours, so index 15 is simply the selection left over
    // from it. A colour outside the table must not move it, or the list would name a colour the
    // user never picked.
    font.colour = rgbColour(5, 100, 200);
    window.setEntryFont(font);
    EXPECT_EQ(combo("imgComColor")->currentIndex(), 15);
    EXPECT_EQ(window.entryFont().colour, rgbColour(5, 100, 200)); // the box keeps its own colour
    EXPECT_EQ(input()->palette().color(QPalette::Text), QColor(5, 100, 200));
}

TEST_F(TextEntryWindowTest, RefreshShowsStylesWithoutChangingTheFont)
{
    EntryFont font;
    font.name = "ＭＳ Ｐゴシック";
    font.bold = true;
    font.underline = true;
    window.setEntryFont(font);
    EXPECT_TRUE(check(1)->isChecked());
    EXPECT_FALSE(check(2)->isChecked());
    EXPECT_FALSE(check(3)->isChecked());
    EXPECT_TRUE(check(4)->isChecked());
    EXPECT_EQ(combo("Combo1")->currentText(), "ＭＳ Ｐゴシック");
    // Setting the buttons and lists during a refresh must not feed back into the font. If it did,
    // a half-updated control could overwrite a field that had not been shown yet.
    EXPECT_EQ(window.entryFont(), font);
}

TEST_F(TextEntryWindowTest, FontNameMissingFromTheScreenIsAddedAndShown)
{
    EntryFont font;
    font.name = "存在しない書体";
    window.setEntryFont(font);
    EXPECT_EQ(combo("Combo1")->currentText(), "存在しない書体");
    window.setEntryFont(font);
    // findText returns the first match, so finding it at the last index proves there is one such
    // entry. Had the second call added a duplicate, the first match would be at count minus two.
    EXPECT_EQ(combo("Combo1")->findText("存在しない書体"), combo("Combo1")->count() - 1);
    EXPECT_EQ(combo("Combo1")->count(), combo("Combo1")->findText("存在しない書体") + 1);
}

TEST_F(TextEntryWindowTest, CheckButtonsSetBoldItalicStrikethroughAndUnderline)
{
    showActive();
    // Focus is moved off the input box first; otherwise the check at the end would pass even if
    // the clicks never gave it back.
    check(1)->setFocus();
    ASSERT_FALSE(input()->hasFocus());
    QTest::mouseClick(check(1), Qt::LeftButton);
    QTest::mouseClick(check(3), Qt::LeftButton);
    EntryFont font = window.entryFont();
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    EXPECT_TRUE(font.strikethrough);
    EXPECT_FALSE(font.underline);
    EXPECT_TRUE(input()->font().bold());
    EXPECT_TRUE(input()->font().strikeOut());
    EXPECT_TRUE(input()->hasFocus());

    QTest::mouseClick(check(2), Qt::LeftButton);
    QTest::mouseClick(check(4), Qt::LeftButton);
    // The second click on the first button turns bold off again while italic and underline go on,
    // so each button changes its own style and leaves the others alone.
    QTest::mouseClick(check(1), Qt::LeftButton);
    font = window.entryFont();
    EXPECT_FALSE(font.bold);
    EXPECT_TRUE(font.italic);
    EXPECT_TRUE(font.underline);
    EXPECT_TRUE(input()->font().italic());
    EXPECT_TRUE(input()->font().underline());
    EXPECT_FALSE(input()->font().bold());
}

TEST_F(TextEntryWindowTest, ChoosingNameSizeAndColourChangesTheEntryFont)
{
    showActive();
    QComboBox* names = combo("Combo1");
    const int gothic = names->findText("ＭＳ ゴシック");
    ASSERT_GE(gothic, 0);
    // The focus starts on a list, so that finding it in the input box at the end shows that a
    // choice hands it back for typing.
    names->setFocus();
    ASSERT_FALSE(input()->hasFocus());
    choose(names, gothic);
    choose(combo("Combo2"), combo("Combo2")->findText("24"));
    choose(combo("imgComColor"), combo("imgComColor")->findText("青"));
    // The size is chosen twice, 24 and then the first entry, 8. The later choice must win and must
    // leave the name and colour chosen in between untouched.
    choose(combo("Combo2"), 0);

    const EntryFont font = window.entryFont();
    EXPECT_EQ(font.name, "ＭＳ ゴシック");
    EXPECT_EQ(font.size, 8.0);
    EXPECT_EQ(font.colour, rgbColour(0, 0, 255));
    EXPECT_EQ(input()->font().family(), "ＭＳ ゴシック");
    EXPECT_EQ(input()->font().pointSizeF(), 8.0);
    EXPECT_EQ(input()->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_TRUE(input()->hasFocus());
}

TEST_F(TextEntryWindowTest, ChoosingTheSameSizeAgainUndoesAFractionalSize)
{
    EntryFont start;
    start.size = 10.5;
    window.setEntryFont(start);
    // 10.5 is shown as 11, so this picks the entry that is already current. The window must act on
    // the choice and not on a change of index, or the size would stay at 10.5.
    choose(combo("Combo2"), combo("Combo2")->currentIndex()); // "11"
    EXPECT_EQ(window.entryFont().size, 11.0);
}

TEST_F(TextEntryWindowTest, ColourTextNotInTheTableChangesNothing)
{
    QComboBox* colours = combo("imgComColor");
    // The added entry has a place in the list but no row in the colour table. Choosing it must
    // leave the whole font as it was, not read past the table or fall back to another colour.
    colours->addItem("ピンク");
    const EntryFont before = window.entryFont();
    choose(colours, colours->count() - 1);
    EXPECT_EQ(window.entryFont(), before);
}

TEST_F(TextEntryWindowTest, ShiftEnterRunsOkAndEnterAloneStartsANewLine)
{
    QSignalSpy ok(&window, &TextEntryWindow::okRequested);
    showActive();
    QTest::keyClicks(input(), "ab");
    QTest::keyClick(input(), Qt::Key_Return);
    QTest::keyClicks(input(), "c");
    EXPECT_EQ(ok.count(), 0);
    // The box holds a plain line break, and text() hands it out as CR LF, so "ab", Return, "c"
    // comes back with two characters between b and c.
    EXPECT_EQ(window.text(), "ab\r\nc");

    QTest::keyClick(input(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(ok.count(), 1);
    // The Enter key of the number pad also carries the keypad modifier. The window has to look for
    // Shift among the modifiers; comparing them with Shift alone would miss this key.
    QTest::keyClick(input(), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(ok.count(), 2);
    // The text is the same as before both presses, so Shift+Enter asks for OK without also adding
    // a line.
    EXPECT_EQ(window.text(), "ab\r\nc");
}

TEST_F(TextEntryWindowTest, OkAndCancelButtonsAndMenusReportWithoutHiding)
{
    QSignalSpy ok(&window, &TextEntryWindow::okRequested);
    QSignalSpy cancel(&window, &TextEntryWindow::cancelRequested);
    showActive();
    QTest::mouseClick(control<QToolButton>("Toolbar1OK"), Qt::LeftButton);
    QTest::mouseClick(control<QToolButton>("Toolbar1Cancel"), Qt::LeftButton);
    action("mnuOK")->trigger();
    action("mnuCancel")->trigger();
    // Each count is one tool button click plus one menu command. The window only reports the wish
    // and stays visible, which leaves hiding it to whoever receives the signal.
    EXPECT_EQ(ok.count(), 2);
    EXPECT_EQ(cancel.count(), 2);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(TextEntryWindowTest, EscapeAndTheCloseButtonAskToCancelAndLeaveTheWindowShown)
{
    QSignalSpy cancel(&window, &TextEntryWindow::cancelRequested);
    showActive();
    QTest::keyClick(input(), Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_TRUE(window.isVisible());
    // close() returns false when the close event is refused. The close button thus takes the same
    // path as Escape: it adds one cancel request, making two, and the window stays.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(cancel.count(), 2);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(TextEntryWindowTest, FontDetailsAppliesTheConfirmedFont)
{
    EntryFont start;
    start.size = 10.5;
    start.colour = rgbColour(255, 0, 0);
    window.setEntryFont(start);

    tw::platform::FontRequest answer;
    answer.faceName = "ＭＳ Ｐ明朝";
    answer.sizePoints = 13;
    answer.italic = true;
    answer.strikeOut = true;
    answer.colour = rgbColour(0, 128, 0);
    // The answer is queued before the trigger because the dialog is asked and answered inside that
    // call.
    prompts.queueFont(answer);
    QSignalSpy applied(&window, &TextEntryWindow::fontDetailsApplied);
    action("mnuFontDetails")->trigger();

    ASSERT_EQ(prompts.fontRequests().size(), 1);
    const tw::platform::FontRequest& asked = prompts.fontRequests().first();
    EXPECT_EQ(asked.faceName, "ＭＳ 明朝");
    // A half goes to the even number for the dialog, so 10.5 becomes 10 here while the size list
    // shows it as 11. The two roundings differ and must be kept apart.
    EXPECT_EQ(asked.sizePoints, 10); // 10.5 to even
    EXPECT_EQ(asked.colour, rgbColour(255, 0, 0));

    const EntryFont font = window.entryFont();
    EXPECT_EQ(font.name, "ＭＳ Ｐ明朝");
    EXPECT_EQ(font.size, 13.0);
    EXPECT_FALSE(font.bold);
    EXPECT_TRUE(font.italic);
    EXPECT_TRUE(font.strikethrough);
    EXPECT_FALSE(font.underline);
    EXPECT_EQ(font.colour, rgbColour(0, 128, 0));
    EXPECT_EQ(applied.count(), 1);
    // 13 is not one of the starting sizes, so the confirmed font must go through the same refresh
    // as setEntryFont, which appends a missing size.
    EXPECT_EQ(combo("Combo2")->currentText(), "13");
    EXPECT_EQ(combo("imgComColor")->currentText(), "緑");
    EXPECT_TRUE(check(2)->isChecked());
    EXPECT_EQ(input()->font().family(), "ＭＳ Ｐ明朝");
}

TEST_F(TextEntryWindowTest, CancelledFontDetailsChangeNothing)
{
    EntryFont start;
    start.name = "ＭＳ ゴシック";
    start.size = 20;
    start.bold = true;
    window.setEntryFont(start);
    QSignalSpy applied(&window, &TextEntryWindow::fontDetailsApplied);
    action("mnuFontDetails")->trigger(); // the script has no font: the dialog is cancelled
    EXPECT_EQ(prompts.fontRequests().size(), 1);
    // The whole font is compared, so a field changed before the answer was known would show up
    // here. No applied signal may go out either.
    EXPECT_EQ(window.entryFont(), start);
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(combo("Combo2")->currentText(), "20");
}

TEST_F(TextEntryWindowTest, EditMenuEnablesCommandsByClipboardAndSelection)
{
    QMenu* edit = control<QMenuBar>("")->actions().first()->menu();
    ASSERT_NE(edit, nullptr);
    QApplication::clipboard()->clear();
    window.setText("あいうえお");
    // The menu is opened afresh after each change of clipboard or selection, so the states read
    // are the ones a user meets on opening it.
    edit->popup(QPoint(0, 0));
    EXPECT_FALSE(action("mnuCut")->isEnabled());
    EXPECT_FALSE(action("mnuCopy")->isEnabled());
    EXPECT_FALSE(action("mnuDelete")->isEnabled());
    EXPECT_FALSE(action("mnuPaste")->isEnabled());
    edit->hide();

    QApplication::clipboard()->setText("x");
    input()->selectAll();
    edit->popup(QPoint(0, 0));
    EXPECT_TRUE(action("mnuCut")->isEnabled());
    EXPECT_TRUE(action("mnuCopy")->isEnabled());
    EXPECT_TRUE(action("mnuDelete")->isEnabled());
    EXPECT_TRUE(action("mnuPaste")->isEnabled());
    edit->hide();
}

TEST_F(TextEntryWindowTest, EditCommandsWorkOnTheSelection)
{
    QClipboard* clipboard = QApplication::clipboard();
    window.setText("abcdef");
    // textCursor returns a copy, so moving it selects nothing in the box until setTextCursor puts
    // it back.
    QTextCursor cursor = input()->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor); // "bc"
    input()->setTextCursor(cursor);

    clipboard->setText("old");
    action("mnuCopy")->trigger();
    EXPECT_EQ(clipboard->text(), "bc");
    EXPECT_EQ(window.text(), "abcdef");

    // This relies on the selection having survived the copy: "bc" is still selected, so the cut
    // leaves "adef".
    action("mnuCut")->trigger();
    EXPECT_EQ(clipboard->text(), "bc");
    EXPECT_EQ(window.text(), "adef");

    cursor = input()->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor); // "d"
    input()->setTextCursor(cursor);
    // Deleting must leave the clipboard at "bc". The paste further down needs that text, and it
    // would bring back "d" if the deletion had gone through a cut.
    action("mnuDelete")->trigger();
    EXPECT_EQ(window.text(), "aef");
    EXPECT_EQ(clipboard->text(), "bc");

    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor); // "a"
    input()->setTextCursor(cursor);
    // Pasting replaces the selection: "a" gives way to "bc", which turns "aef" into "bcef".
    action("mnuPaste")->trigger();
    EXPECT_EQ(window.text(), "bcef");

    clipboard->clear();
    action("mnuPaste")->trigger();
    EXPECT_EQ(window.text(), "bcef");
}

TEST_F(TextEntryWindowTest, ShiftDeleteInTheBoxDeletesWithoutTouchingTheClipboard)
{
    showActive();
    window.setText("12345");
    QApplication::clipboard()->setText("keep");
    input()->selectAll();
    // Shift+Delete is one of Qt's standard keys for cut on several platforms, so the text box
    // would put "12345" on the clipboard by itself. The window has to take the key first.
    QTest::keyClick(input(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(window.text(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "keep");
}

TEST_F(TextEntryWindowTest, TextKeepsCrLfLineBreaks)
{
    window.setText("一行目\r\n二行目\r\n\r\n四行目");
    // Three line breaks make four blocks, so each CR LF pair counts once and the empty third line
    // is kept.
    EXPECT_EQ(input()->blockCount(), 4);
    EXPECT_EQ(window.text(), "一行目\r\n二行目\r\n\r\n四行目");
    // A lone LF and a lone CR each count as one break, and both come back as CR LF.
    window.setText("a\nb\rc");
    EXPECT_EQ(window.text(), "a\r\nb\r\nc");
    window.setText("");
    EXPECT_EQ(window.text(), "");
}

TEST_F(TextEntryWindowTest, OneMegabyteOfTextPastesWhole)
{
    // Many short lines, and one line of a megabyte that the unwrapped box must still take.
    for (const QString& line : {QString(79, QChar(u'あ')) + '\n', QString(1024, QChar(u'x'))}) {
        QString big;
        // The short lines are 80 characters with their break, so 13108 of them give 1048640, just
        // past the limit. The long case has no break: 1024 pieces of 1024 characters make one line
        // of exactly 1048576.
        while (big.size() < 1024 * 1024)
            big += line;
        QApplication::clipboard()->setText(big);
        // The text already in the box shows that a paste this large adds at the cursor and doesn't
        // replace what was there.
        window.setText("前");
        input()->moveCursor(QTextCursor::End);
        action("mnuPaste")->trigger();
        QString expected = QStringLiteral("前") + big;
        expected.replace("\n", "\r\n");
        const QString pasted = window.text();
        ASSERT_EQ(pasted.size(), expected.size());
        // This form of mismatch reads the second range as far as the first one goes, so the equal
        // sizes have to be asserted before it. On failure it reports a position, where comparing
        // the strings directly would print megabytes.
        const auto firstDifference = std::mismatch(pasted.begin(), pasted.end(), expected.begin()).first - pasted.begin();
        EXPECT_EQ(firstDifference, pasted.size());
    }
}

TEST_F(TextEntryWindowTest, MenuBarOptionShowsOrHidesCaptionAndMenus)
{
    showActive();
    QMenuBar* menus = control<QMenuBar>("");
    window.setMenusShown(false);
    // Qt hides a window when its window flags change, so dropping the frame needs a new show. This
    // check fails if that is left out.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_FALSE(menus->isVisible());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(input()->geometry().top(), 0);

    window.setMenusShown(true);
    EXPECT_EQ(window.windowTitle(), "文字入力");
    EXPECT_TRUE(menus->isVisible());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // QRect's bottom is the last row inside the rectangle, so the box starts one row below it,
    // with no gap and no overlap.
    EXPECT_EQ(input()->geometry().top(), menus->geometry().bottom() + 1);
}

TEST_F(TextEntryWindowTest, ResizeGivesTheBoxTheWidthAndTheHeightAboveTheToolBar)
{
    window.setMenusShown(false);
    window.show();
    window.resize(500, 300);
    QToolBar* bar = control<QToolBar>("Toolbar1");
    // With the menus hidden the box starts at the top and loses only the tool bar's height. The
    // bar ends on row 299, the last of 300.
    EXPECT_EQ(input()->geometry(), QRect(0, 0, 500, 300 - bar->height()));
    EXPECT_EQ(bar->geometry().bottom(), 299);
    EXPECT_EQ(bar->width(), 500);
}

TEST_F(TextEntryWindowTest, CtrlDragInTheBoxMovesTheWindow)
{
    showActive();
    window.move(100, 100);
    QWidget* area = input()->viewport();
    QSignalSpy pressed(&window, &TextEntryWindow::inputPressed);
    const QPoint start(20, 20);
    // Taken before the window moves. Mapping the point again after the move would add the window's
    // own shift, so the later events all build on this value.
    const QPoint globalStart = area->mapToGlobal(start);
    QTest::mousePress(area, Qt::LeftButton, Qt::ControlModifier, start);
    EXPECT_EQ(pressed.count(), 1);

    // A move event names no button of its own; the held left button is in the button state. The
    // pointer goes 30 right and 15 down, which takes the window from 100,100 to 130,115.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(30, 15)), QPointF(globalStart + QPoint(30, 15)),
                     Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(area, &move);
    EXPECT_EQ(window.pos(), QPoint(130, 115));
    EXPECT_EQ(area->cursor().shape(), Qt::SizeAllCursor);

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(start), QPointF(globalStart + QPoint(30, 15)),
                        Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(area, &release);
    // The release still has Ctrl down, so the end of the drag alone must bring the arrow back.
    EXPECT_EQ(area->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(TextEntryWindowTest, DragWithoutCtrlLeavesTheWindowInPlace)
{
    showActive();
    window.move(100, 100);
    QWidget* area = input()->viewport();
    const QPoint start(20, 20);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, start);
    // The same distance as in the Ctrl drag, so the modifier is the one difference that keeps the
    // window at 100,100.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(30, 15)),
                     QPointF(area->mapToGlobal(start + QPoint(30, 15))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, start + QPoint(30, 15));
    EXPECT_EQ(window.pos(), QPoint(100, 100));
}

TEST_F(TextEntryWindowTest, EveryControlHasAnAccessibleName)
{
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    int checked = 0;
    for (QWidget* widget : widgets) {
        // The search goes through all descendants, so it also meets widgets that Qt makes itself,
        // such as the scroll bars, which QAbstractSlider covers. Plain containers are skipped,
        // having nothing for a user to operate.
        const bool isControl = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget)
                               || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QToolBar*>(widget)
                               || qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget)
                               || qobject_cast<QAbstractSlider*>(widget);
        if (!isControl)
            continue;
        ++checked;
        EXPECT_FALSE(widget->accessibleName().isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " in "
            << widget->parentWidget()->parentWidget()->metaObject()->className() << " " << widget->parentWidget()->parentWidget()->objectName().toStdString();
    }
    // Guards against an empty pass: if the search found no controls, the loop would check nothing
    // and still succeed.
    EXPECT_GE(checked, 12);
}

TEST_F(TextEntryWindowTest, CtrlTAndTheTateButtonTurnTheNextTextVerticalAndBack)
{
    showActive();
    QToolButton* tate = control<QToolButton>("chkTate");
    ASSERT_NE(tate, nullptr);
    EXPECT_EQ(tate->accessibleName(), QStringLiteral("縦書き"));
    EXPECT_EQ(action("mnuTate")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // Ctrl+T works with the menu bar hidden too, the window holding the action.
    window.setMenusShown(false);
    // Hiding the menus changes the window flags and shows the window again, so it must become
    // active once more before a shortcut can reach it.
    showActive();
    QTest::keyClick(input(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(window.entryFont().writing.vertical);
    EXPECT_TRUE(tate->isChecked());
    EXPECT_TRUE(action("mnuTate")->isChecked());
    // The key and the button turn the same setting, so each must update the other's checked state
    // as well as the font. Without that, the next click would start from a stale state.
    tate->click();
    EXPECT_FALSE(window.entryFont().writing.vertical);
    EXPECT_FALSE(action("mnuTate")->isChecked());
    EXPECT_TRUE(input()->toPlainText().isEmpty()); // no "t" typed
}

// ヘルプ in 文字枠の設定 asks the window's owner for its page, with the dialog as the opener.
TEST_F(TextEntryWindowTest, TheBoxesDialogsHelpAsksForItsPageWithTheDialogAsOpener)
{
    QList<QPair<int, QWidget*>> asked;
    QObject::connect(&window, &TextEntryWindow::helpRequested, &window,
            [&asked](int context, QWidget* opener) { asked.append({context, opener}); });
    QDialog* shown = nullptr;
    prompts.modalHandler = [&shown](QDialog& dialog) {
        shown = &dialog;
        // The click is handled before it returns, so the request is recorded while the dialog
        // still exists. Afterwards its address is only compared, never followed.
        dialog.findChild<QPushButton*>(QStringLiteral("cmdHelp"))->click();
        return int(QDialog::Rejected);
    };
    control<QToolButton>("cmdMoziWaku")->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, tw::platform::CharacterBoxesDialog::HelpContext);
    EXPECT_EQ(asked[0].second, shown);
    EXPECT_EQ(window.entryFont().writing.pitchTenths, 0);
}

TEST_F(TextEntryWindowTest, TheBoxesDialogSetsPitchAndCountByKeyboardAndCancelKeepsThem)
{
    QToolButton* boxes = control<QToolButton>("cmdMoziWaku");
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->accessibleName(), QStringLiteral("文字枠"));
    QStringList seen;
    prompts.modalHandler = [&seen](QDialog& dialog) {
        seen << dialog.windowTitle();
        auto* pitch = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("txtPitch"));
        auto* count = dialog.findChild<QSpinBox*>(QStringLiteral("txtBoxCount"));
        EXPECT_EQ(pitch->accessibleName(), QStringLiteral("枠の幅"));
        EXPECT_EQ(count->accessibleName(), QStringLiteral("枠の数"));
        EXPECT_FALSE(count->isEnabled()); // no count without a pitch
        pitch->selectAll();
        // The typed text replaces the selected value. The pitch is kept in tenths of a millimetre,
        // so 5.0 becomes 50, and once it is set the count field opens for input.
        QTest::keyClicks(pitch, QStringLiteral("5.0"));
        EXPECT_TRUE(count->isEnabled());
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("7"));
        return int(QDialog::Accepted);
    };
    boxes->click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("文字枠の設定")});
    EXPECT_EQ(window.entryFont().writing.pitchTenths, 50);
    EXPECT_EQ(window.entryFont().writing.boxCount, 7);
    EXPECT_TRUE(boxes->toolTip().contains(QStringLiteral("5.0 mm")));

    prompts.modalHandler = [](QDialog& dialog) {
        // Had this been accepted the pitch would become 99. The rejection must leave 50, and the
        // menu command must reach the same dialog as the button.
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("txtPitch"))->setValue(9.9);
        return int(QDialog::Rejected);
    };
    action("mnuMoziWaku")->trigger();
    EXPECT_EQ(window.entryFont().writing.pitchTenths, 50);
}
