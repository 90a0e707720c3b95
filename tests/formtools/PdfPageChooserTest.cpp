/*
 * Drives the page chooser dialog through its real widgets, with clicks, key events and text set on
 * the field, then reads back the field, the page number and the dialog result. The number is
 * derived from the field's text by rules that the table at the end checks directly on
 * pdfPageNumberFromText. Prompts go to a ScriptedPrompts passed to the constructor, so a refused
 * OK is recorded there for the test to read. It is declared before the chooser and so destroyed
 * after it, an order to keep because the chooser reports to it during later clicks.
 */
#include "formtools/PdfPageChooser.h"

#include "platform/ScriptedPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tw::formtools;
using tw::platform::ScriptedPrompts;

TEST(PdfPageChooser, OpensAtPageOneWithItsCaptions)
{
    ScriptedPrompts prompts;
    PdfPageChooser chooser(prompts);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("PDF表示"));
    EXPECT_EQ(chooser.field()->text(), QStringLiteral("1"));
    EXPECT_EQ(chooser.pageNumber(), 1u);
    EXPECT_EQ(chooser.upButton()->text(), QStringLiteral("∧"));
    EXPECT_EQ(chooser.downButton()->text(), QStringLiteral("∨"));
    EXPECT_EQ(chooser.okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(chooser.cancelButton()->text(), QStringLiteral("取消"));
    // The caption label is looked for by its text among all child labels, so its object name and
    // position can change freely.
    bool labelled = false;
    for (const QLabel* label : chooser.findChildren<QLabel*>())
        labelled = labelled || label->text() == QStringLiteral("表示頁：");
    EXPECT_TRUE(labelled);
    for (const QWidget* w : chooser.findChildren<QWidget*>()) {
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QLineEdit*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
}

// Both ends clamp instead of wrapping. From 999999998 the first Up gives 999999999 and the second
// changes nothing; that number still fits the unsigned 32-bit page number.
TEST(PdfPageChooser, DownStopsAtOneAndUpAtTheLargestNineDigits)
{
    ScriptedPrompts prompts;
    PdfPageChooser chooser(prompts);
    chooser.downButton()->click();
    EXPECT_EQ(chooser.field()->text(), QStringLiteral("1"));
    chooser.upButton()->click();
    chooser.upButton()->click();
    EXPECT_EQ(chooser.field()->text(), QStringLiteral("3"));
    EXPECT_EQ(chooser.pageNumber(), 3u);
    chooser.downButton()->click();
    EXPECT_EQ(chooser.pageText(), QStringLiteral("2"));

    chooser.field()->setText(QStringLiteral("999999998"));
    chooser.upButton()->click();
    chooser.upButton()->click();
    EXPECT_EQ(chooser.field()->text(), QStringLiteral("999999999"));
    EXPECT_EQ(chooser.pageNumber(), 999999999u);

    // A 0 put into the field is reported as 0, not raised to 1. Down then brings it up to the
    // lower limit, so here the button increases the number.
    chooser.field()->setText(QStringLiteral("0"));
    EXPECT_EQ(chooser.pageNumber(), 0u);
    chooser.downButton()->click();
    EXPECT_EQ(chooser.field()->text(), QStringLiteral("1"));
}

// The field holds 7 before it is cleared, which shows that the fallback is 1 and not the last
// number. Up counts from that 1 and gives 2, while pageText stays empty so that a caller can still
// tell an empty field from a typed 1.
TEST(PdfPageChooser, AnEmptyFieldCountsAsPageOne)
{
    ScriptedPrompts prompts;
    PdfPageChooser chooser(prompts);
    chooser.field()->setText(QStringLiteral("7"));
    chooser.field()->clear();
    EXPECT_EQ(chooser.pageNumber(), 1u);
    EXPECT_TRUE(chooser.pageText().isEmpty());
    chooser.upButton()->click();
    EXPECT_EQ(chooser.field()->text(), QStringLiteral("2"));
}

TEST(PdfPageChooser, TypingKeepsDigitsAndBackspaceOnly)
{
    ScriptedPrompts prompts;
    PdfPageChooser chooser(prompts);
    chooser.show();
    QLineEdit* field = chooser.field();
    field->setFocus();
    field->clear();
    // Of the eight characters the letter, the hyphen, the space and the point are dropped one by
    // one; the digits around them still arrive, leaving 1234.
    QTest::keyClicks(field, QStringLiteral("1a2-3 .4"));
    EXPECT_EQ(field->text(), QStringLiteral("1234"));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    EXPECT_EQ(chooser.pageNumber(), 123u);
    // Each event is built by hand with key code 0, so the full-width character reaches the field
    // as the event's text alone.
    for (const QString& wide : {QStringLiteral("４"), QStringLiteral("５")}) { // full-width digits are not digits here
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, wide);
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(field->text(), QStringLiteral("123"));
}

// Both paste shortcuts are tried with 42 on the clipboard. Digits alone would pass the typing
// rule, so an empty field shows that the paste itself is refused; the page number is then the
// empty field's 1.
TEST(PdfPageChooser, PasteIsDropped)
{
    ScriptedPrompts prompts;
    PdfPageChooser chooser(prompts);
    chooser.show();
    QLineEdit* field = chooser.field();
    field->setFocus();
    field->clear();
    QApplication::clipboard()->setText(QStringLiteral("42"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(chooser.pageNumber(), 1u);
}

TEST(PdfPageChooser, TheFieldTakesAtMostNineDigits)
{
    ScriptedPrompts prompts;
    PdfPageChooser chooser(prompts);
    chooser.show();
    QLineEdit* field = chooser.field();
    field->setFocus();
    field->clear();
    // Eleven digits are typed and the last two, 0 and 1, are dropped; the first nine stay as they
    // were.
    QTest::keyClicks(field, QStringLiteral("12345678901"));
    EXPECT_EQ(field->text(), QStringLiteral("123456789"));
    EXPECT_EQ(chooser.pageNumber(), 123456789u);
}

TEST(PdfPageChooser, TheCloseBoxAndEscapeAreCancel)
{
    ScriptedPrompts prompts;
    {
        PdfPageChooser chooser(prompts);
        chooser.show();
        chooser.close();
        EXPECT_EQ(chooser.result(), QDialog::Rejected);
    }
    {
        PdfPageChooser chooser(prompts);
        chooser.show();
        chooser.field()->setFocus();
        QTest::keyClick(chooser.field(), Qt::Key_Escape);
        EXPECT_EQ(chooser.result(), QDialog::Rejected);
        // A new dialog's result already equals Rejected, so being hidden is the sign that Escape
        // closed it.
        EXPECT_FALSE(chooser.isVisible());
    }
    {
        PdfPageChooser chooser(prompts);
        chooser.show();
        chooser.field()->setFocus();
        // Return in the field acts as OK, which accepts at once because the chooser opens with 1
        // in it.
        QTest::keyClick(chooser.field(), Qt::Key_Return);
        EXPECT_EQ(chooser.result(), QDialog::Accepted);
    }
}

// The filter on typed keys must let control shortcuts through. Select all makes the typed 2
// replace 11; without the selection the field would read 112. One undo restores both digits, and
// the cut then empties the field and leaves 11 on the clipboard.
TEST(PdfPageChooser, CtrlAAndTheOtherEditingShortcutsWork)
{
    ScriptedPrompts prompts;
    PdfPageChooser chooser(prompts);
    chooser.show();
    QLineEdit* field = chooser.field();
    field->setFocus();
    field->setText(QStringLiteral("11"));
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_2);
    EXPECT_EQ(field->text(), QStringLiteral("2"));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("11"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("11"));
}

// OK is stricter than pageNumber: an empty field counts as page 1 there, yet is refused here. Zero
// is judged by value, so 000 gets the same message as 0, while 007 passes and keeps its leading
// zeros in pageText.
TEST(PdfPageChooser, OkWithoutAPageNumberSaysSoAndStaysOpen)
{
    const struct {
        const char* text;
        const char* message; // null: OK closes the chooser
    } cases[] = {
        {"", "表示する頁の番号を入力してください。"},
        {"0", "0は頁の番号ではありません。1以上の番号を入力してください。"},
        {"000", "0は頁の番号ではありません。1以上の番号を入力してください。"},
        {"007", nullptr},
        {"3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // New prompts for each row keep the message count at one per refusal.
        ScriptedPrompts prompts;
        PdfPageChooser chooser(prompts);
        chooser.show();
        chooser.field()->setText(QString::fromLatin1(c.text));
        QTest::keyClick(chooser.field(), Qt::Key_Return);
        if (!c.message) {
            EXPECT_EQ(chooser.result(), QDialog::Accepted);
            EXPECT_FALSE(chooser.isVisible());
            EXPECT_TRUE(prompts.messages().isEmpty());
            EXPECT_EQ(chooser.pageText(), QString::fromLatin1(c.text)); // handed on as typed
            continue;
        }
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_NE(chooser.result(), QDialog::Accepted);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("PDF表示"));
        EXPECT_EQ(prompts.messages()[0].icon, tw::platform::PromptIcon::Warning);
        // After the warning the whole entry is selected, so the next digit typed replaces it. For
        // the empty row both sides are empty.
        EXPECT_EQ(chooser.field()->selectedText(), chooser.field()->text());
        // The page is typed again and OK closes it.
        chooser.field()->setText(QStringLiteral("2"));
        chooser.okButton()->click();
        EXPECT_EQ(chooser.result(), QDialog::Accepted);
    }
}

// Text that gives no usable number falls back to 1, but 0 stays 0 so that OK can refuse it.
// 1000000000 would fit in 32 bits and still gives 1, as it lies beyond the nine digits the field
// takes.
TEST(PdfPageChooser, PageNumberOfATextTable)
{
    const struct {
        const char* text;
        quint32 page;
    } cases[] = {{"", 1}, {"1", 1}, {"0", 0}, {"007", 7}, {"999999999", 999999999}, {"1000000000", 1}, {"x", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(pdfPageNumberFromText(QString::fromLatin1(c.text)), c.page) << c.text;
}
