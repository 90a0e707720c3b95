/*
 * Puts a live JPEG quality dialog through simulated clicks and keys, then compares the text in its
 * field with the value it reports. The fixture shows a new dialog for each test, so each one
 * starts from the dialog's own defaults. The field and the reported value can differ: the steppers
 * rewrite the field at once, while quality() stays at 80 until OK or Return takes the text over.
 * Two parameterized suites send tables of typed texts down the stepper path and the OK path.
 */
#include "app/JpegQualityDialog.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using tw::app::JpegQualityDialog;

class JpegQualityWindow : public ::testing::Test {
protected:
    JpegQualityWindow()
        : dialog(std::make_unique<JpegQualityDialog>())
    {
        dialog->show();
        dialog->activateWindow();
        // Typed keys and focus checks depend on an active window, so the constructor waits for
        // activation. It uses EXPECT because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    QString field() const { return dialog->qualityField()->text(); }

    // Clears the field first so that the keys do not join the text already there. An empty
    // argument therefore leaves the field empty, which the "" case relies on.
    void type(const QString& text)
    {
        dialog->qualityField()->clear();
        QTest::keyClicks(dialog->qualityField(), text);
    }

    std::unique_ptr<JpegQualityDialog> dialog;
};

TEST_F(JpegQualityWindow, OpensAtEightyWithItsCaptionsAndJapaneseAccessibleNames)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("JPG保存ｵﾌﾟｼｮﾝ"));
    EXPECT_EQ(field(), QStringLiteral("80"));
    EXPECT_EQ(dialog->quality(), 80);
    EXPECT_EQ(dialog->upButton()->text(), QStringLiteral("∧"));
    EXPECT_EQ(dialog->downButton()->text(), QStringLiteral("∨"));
    EXPECT_EQ(dialog->okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("取消"));
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), QStringLiteral("品質（0～100%）"));

    const QList<QWidget*> controls = {dialog->qualityField(), dialog->upButton(), dialog->downButton(),
                                      dialog->okButton(), dialog->cancelButton()};
    for (const QWidget* control : controls) {
        const QString name = control->accessibleName();
        // Kana, kanji and full-width forms lie at U+3000 or above, so one such character is
        // enough. A plain "OK" would fail.
        const bool japanese = std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x3000; });
        EXPECT_TRUE(japanese) << control->metaObject()->className() << " " << name.toStdString();
    }
}

TEST_F(JpegQualityWindow, EachClickStepsByOneAndMovesTheFocusToOk)
{
    QTest::mouseClick(dialog->upButton(), Qt::LeftButton);
    EXPECT_EQ(field(), QStringLiteral("81"));
    EXPECT_EQ(dialog->focusWidget(), dialog->okButton());
    // Two clicks down from 81 pass through 80 and end at 79, so the result differs from the
    // starting value.
    QTest::mouseClick(dialog->downButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->downButton(), Qt::LeftButton);
    EXPECT_EQ(field(), QStringLiteral("79"));
    EXPECT_EQ(dialog->focusWidget(), dialog->okButton());
    EXPECT_EQ(dialog->quality(), 80); // taken only by OK
}

namespace {

struct StepCase {
    const char* typed;
    bool up;
    const char* shown;
};

} // namespace

// The base fixture already derives from ::testing::Test, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
class JpegQualitySteps : public JpegQualityWindow, public ::testing::WithParamInterface<StepCase> {};

TEST_P(JpegQualitySteps, SteppingGoesOnFromTheShownValueWithinZeroToHundred)
{
    type(QString::fromLatin1(GetParam().typed));
    QTest::mouseClick(GetParam().up ? dialog->upButton() : dialog->downButton(), Qt::LeftButton);
    EXPECT_EQ(field(), QString::fromLatin1(GetParam().shown));
}

// The text is clamped before the step: "250" counts as 100 and goes down to 99, whereas stepping
// first would give 249 and then show 100. Text without a number counts as 0, so "abc" goes up to
// 1. At 0 and 100 a step outwards changes nothing.
INSTANTIATE_TEST_SUITE_P(Bounds, JpegQualitySteps,
                         ::testing::Values(StepCase{"100", true, "100"}, StepCase{"100", false, "99"},
                                           StepCase{"0", false, "0"}, StepCase{"0", true, "1"},
                                           StepCase{"50", true, "51"}, StepCase{"250", false, "99"},
                                           StepCase{"abc", true, "1"}));

namespace {

struct TypedCase {
    const char* typed;
    int quality;
};

} // namespace

class JpegQualityTyped : public JpegQualityWindow, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(JpegQualityTyped, OkTakesTheLeadingNumberRoundedDownAndClamped)
{
    type(QString::fromLatin1(GetParam().typed));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->quality(), GetParam().quality);
    // The free function must agree with the dialog for the same text, so the conversion rule is
    // checked both with and without the window.
    EXPECT_EQ(tw::app::jpegQualityFromText(QString::fromLatin1(GetParam().typed)), GetParam().quality);
}

// Reading skips leading blanks and stops at the first character that cannot belong to the number:
// " 33x" gives 33, and "7 5" gives 7 rather than 75. Fractions are cut off, not rounded, so
// "99.99" stays 99. Clamping then turns "-5" into 0 and "250" into 100.
INSTANTIATE_TEST_SUITE_P(Texts, JpegQualityTyped,
                         ::testing::Values(TypedCase{"45", 45}, TypedCase{"12.9", 12}, TypedCase{"99.99", 99},
                                           TypedCase{"250", 100}, TypedCase{"-5", 0}, TypedCase{"abc", 0},
                                           TypedCase{"", 0}, TypedCase{" 33x", 33}, TypedCase{"7 5", 7},
                                           TypedCase{".5", 0}, TypedCase{"100", 100}));

TEST_F(JpegQualityWindow, ReturnInTheFieldAcceptsTheTypedValue)
{
    dialog->qualityField()->setFocus();
    type(QStringLiteral("55"));
    QTest::keyClick(dialog->qualityField(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->quality(), 55);
}

TEST_F(JpegQualityWindow, CancelRejectsAndKeepsEighty)
{
    // A value other than 80 is typed so that a Cancel which read the field would be noticed.
    type(QStringLiteral("30"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->quality(), 80);
}

TEST_F(JpegQualityWindow, HoldingAStepperRepeatsUntilItIsReleased)
{
    QElapsedTimer held;
    held.start();
    QTest::mousePress(dialog->upButton(), Qt::LeftButton);
    QTest::qWait(650);
    QTest::mouseRelease(dialog->upButton(), Qt::LeftButton);
    // The real holding time is measured because qWait may run longer than asked on a busy machine.
    // The upper bound below grows with it: 650 ms at 200 ms per repeat allows 3 repeats plus the
    // first step, so 4.
    const qint64 heldMs = held.elapsed();
    const int steps = field().toInt() - 80;
    // At least one repeat besides the click itself, and never more than one per 200 ms held.
    EXPECT_GE(steps, 2);
    EXPECT_LE(steps, heldMs / JpegQualityDialog::kRepeatIntervalMs + 1);

    EXPECT_EQ(dialog->focusWidget(), dialog->okButton()); // the release ends a click
    const QString afterRelease = field();
    // Longer than two repeat intervals, so a timer still running after the release would change
    // the field.
    QTest::qWait(450);
    EXPECT_EQ(field(), afterRelease);

    QTest::mousePress(dialog->downButton(), Qt::LeftButton);
    QTest::qWait(450);
    QTest::mouseRelease(dialog->downButton(), Qt::LeftButton);
    // Requires at least two steps down: from 83 the field must reach 81 or lower, which a single
    // click could not do.
    EXPECT_LT(field().toInt(), afterRelease.toInt() - 1);
}
