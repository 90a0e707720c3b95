#include "canvas/RotationCommands.h"

#include "canvas/AngleDialog.h"
#include "platform/ScriptedPrompts.h"
#include "render/RenderFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tw::render;
using namespace tw::canvas;
using tw::platform::ScriptedPrompts;

namespace {

// Drives the angle dialog as a user would: types into the box, picks the direction, presses a button.
std::function<int(QDialog&)> answerAngle(const QString& typed, bool clockwise, bool ok = true)
{
    return [=](QDialog& dialog) {
        // A cast to a reference throws if another dialog turns up, so the test fails instead of
        // answering the wrong one.
        auto& angle = dynamic_cast<AngleDialog&>(dialog);
        angle.show();
        angle.angleBox()->setFocus();
        // Clears the initial "0" first, so the typed digits start in an empty box and an empty
        // `typed` really leaves it empty.
        angle.angleBox()->selectAll();
        QTest::keyClick(angle.angleBox(), Qt::Key_Backspace);
        QTest::keyClicks(angle.angleBox(), typed);
        if (clockwise)
            angle.clockwiseButton()->click(); // the label's text, not the row's middle, takes clicks
        QTest::mouseClick(ok ? angle.okButton() : angle.cancelButton(), Qt::LeftButton);
        return angle.result();
    };
}

} // namespace

class RotationCommands : public tw::test::RenderFixture {
protected:
    RotationCommands()
    {
        addText(QStringLiteral("漢字テキスト"), 40, 100);
        addText(QStringLiteral("二番目"), 40, 150, 10.5f);
        // Adding the texts may have marked the overlay as changed; clearing the flag lets the
        // tests see what a command does to it.
        overlay.setDirty(false);
        renderer.AfterForm();
    }
    ScriptedPrompts prompts;
};

TEST_F(RotationCommands, Left90StoresNinetyAndKeepsTheCorner)
{
    // Copied before the command, as the rotated image is measured against the label's original
    // place.
    const QRect label = scene.label(0).rectTwips;
    const auto change = RotateLeft90(renderer, 0);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->oldRotation, 0);
    EXPECT_EQ(change->newRotation, 90);
    EXPECT_EQ(change->lastAction, 10);
    EXPECT_EQ(overlay.rotation(0), 90);
    EXPECT_FALSE(scene.label(0).visible);
    const RotatedImageElement& image = scene.rotatedImage(0);
    EXPECT_TRUE(image.visible);
    ASSERT_FALSE(image.picture.isNull());
    // Reads upwards from the label's top-left corner: the image's bottom-left is that corner.
    EXPECT_EQ(image.rectTwips.left(), label.left());
    // Uses top plus height because QRect::bottom() is one less than the true edge.
    EXPECT_EQ(image.rectTwips.top() + image.rectTwips.height(), label.top());
    EXPECT_EQ(image.rectTwips.width(), label.height());
    // A rotation does not set the unsaved flag, in contrast to the font change further down.
    EXPECT_FALSE(overlay.dirty());
}

TEST_F(RotationCommands, FixedAnglesStoreTheirValues)
{
    EXPECT_EQ(Rotate180(renderer, 1)->newRotation, 180);
    EXPECT_EQ(overlay.rotation(1), 180);
    // Fixed angles replace the stored one and do not add to it: from 180, a right turn gives 270
    // and not 90.
    EXPECT_EQ(RotateRight90(renderer, 1)->oldRotation, 180);
    EXPECT_EQ(overlay.rotation(1), 270);
    EXPECT_TRUE(scene.rotatedImage(1).visible);
    EXPECT_FALSE(RotateLeft90(renderer, 5)); // no such item
    EXPECT_FALSE(SetTextAngle(renderer, 0, 0));
}

TEST_F(RotationCommands, NoRotationShowsTheLabelAndDestroysTheImage)
{
    RotateLeft90(renderer, 1);
    const auto result = RemoveRotation(renderer, 1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->change.oldRotation, 90);
    EXPECT_EQ(result->change.lastAction, 10);
    EXPECT_EQ(overlay.rotation(1), 0);
    EXPECT_TRUE(scene.label(1).visible);
    EXPECT_FALSE(scene.hasRotatedImage(1));
    // The item was added at pixel (40, 150), which at 15 twips per pixel is (600, 2250).
    EXPECT_EQ(result->endPointXTwips, 600);
    EXPECT_EQ(result->endPointYTwips, 2250 + 105); // Top + 10.5 × 10

    RotateLeft90(renderer, 0);
    RemoveRotation(renderer, 0);
    EXPECT_TRUE(scene.hasRotatedImage(0)); // element 0 always exists
    EXPECT_FALSE(scene.rotatedImage(0).visible);
    EXPECT_TRUE(scene.label(0).visible);
}

TEST_F(RotationCommands, CustomClockwiseThirtyStores330)
{
    // Clockwise input is turned into the stored direction: 360 − 30 = 330.
    prompts.modalHandler = answerAngle(QStringLiteral("30"), true);
    const auto change = CustomRotation(renderer, prompts, 0);
    ASSERT_TRUE(change);
    EXPECT_EQ(overlay.rotation(0), 330);
    EXPECT_TRUE(scene.rotatedImage(0).visible);
}

TEST_F(RotationCommands, CustomCounterClockwiseFortyFiveStores45)
{
    prompts.modalHandler = answerAngle(QStringLiteral("45"), false);
    ASSERT_TRUE(CustomRotation(renderer, prompts, 1));
    EXPECT_EQ(overlay.rotation(1), 45);
}

struct NoChangeCase {
    const char* typed;
    bool clockwise;
    bool ok;
};

class CustomRotationWithoutChange : public RotationCommands,
                                    public ::testing::WithParamInterface<NoChangeCase> {};

TEST_P(CustomRotationWithoutChange, LeavesTheItemAsItWas)
{
    const NoChangeCase c = GetParam();
    prompts.modalHandler = answerAngle(QString::fromLatin1(c.typed), c.clockwise, c.ok);
    EXPECT_FALSE(CustomRotation(renderer, prompts, 0));
    EXPECT_EQ(overlay.rotation(0), 0);
    EXPECT_TRUE(scene.label(0).visible);
}

// A full turn, zero and an empty box give no change even with OK. The 60 is a valid angle, so
// there it is Cancel that prevents the change.
INSTANTIATE_TEST_SUITE_P(RotationCommands, CustomRotationWithoutChange,
                         ::testing::Values(NoChangeCase{"360", false, true},
                                           NoChangeCase{"0", false, true},
                                           NoChangeCase{"", true, true},
                                           NoChangeCase{"60", false, false}));

TEST(AngleDialog, TypingRulesKeepTheBoxBetweenOneAnd360)
{
    AngleDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("カスタム回転"));
    EXPECT_TRUE(dialog.counterClockwiseButton()->isChecked());
    QLineEdit* box = dialog.angleBox();
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    dialog.show();
    EXPECT_EQ(box->cursorPosition(), 1);

    box->end(false);
    // 400 exceeds the limit of 360 and is replaced by 359. The value 360 itself may stand, as
    // typed further down.
    QTest::keyClicks(box, QStringLiteral("400"));
    EXPECT_EQ(box->text(), QStringLiteral("359"));
    EXPECT_EQ(box->cursorPosition(), 3);

    box->clear();
    // A zero typed into an empty box is dropped, although the dialog opens with "0" in it.
    QTest::keyClicks(box, QStringLiteral("0"));
    EXPECT_EQ(box->text(), QString());

    // The letter, the minus and the point are ignored, leaving the digits 3, 6 and 0.
    QTest::keyClicks(box, QStringLiteral("3a-6.0"));
    EXPECT_EQ(box->text(), QStringLiteral("360"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("36"));
}

TEST(AngleDialog, PasteIsRefused)
{
    // Plain digits within the range, so a refusal comes from pasting as such and not from the
    // content.
    QApplication::clipboard()->setText(QStringLiteral("123"));
    AngleDialog dialog;
    dialog.show();
    QLineEdit* box = dialog.angleBox();
    box->end(false);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("0"));
}

TEST(AngleDialog, AngleForFollowsTheDirection)
{
    EXPECT_EQ(AngleDialog::angleFor(QStringLiteral("30"), true), qint16(330));
    EXPECT_EQ(AngleDialog::angleFor(QStringLiteral("30"), false), qint16(30));
    // 360 is a full turn in either direction and gives no angle, whereas 359 clockwise still
    // leaves 360 − 359 = 1.
    EXPECT_FALSE(AngleDialog::angleFor(QStringLiteral("360"), true));
    EXPECT_FALSE(AngleDialog::angleFor(QStringLiteral("360"), false));
    EXPECT_FALSE(AngleDialog::angleFor(QString(), false));
    EXPECT_EQ(AngleDialog::angleFor(QStringLiteral("359"), true), qint16(1));
}

TEST_F(RotationCommands, FontChangeAppliesTheChosenFontAndSetsTheUnsavedFlag)
{
    tw::platform::FontRequest chosen;
    chosen.faceName = QStringLiteral("ＭＳ 明朝");
    chosen.sizePoints = 20;
    chosen.bold = true;
    chosen.underline = true;
    chosen.colour = 0x0000FF;
    prompts.queueFont(chosen);
    const QSize before = scene.label(1).rectTwips.size();
    const auto change = ChangeTextFont(renderer, prompts, 1);
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->applied);
    EXPECT_EQ(change->lastAction, 3);
    // The result carries the text's earlier state, which is what an undo needs to restore.
    EXPECT_EQ(change->before.fontSize, 10.5f);
    ASSERT_EQ(prompts.fontRequests().size(), 1);
    EXPECT_EQ(prompts.fontRequests()[0].sizePoints, 10); // 10.5 rounds to even
    EXPECT_EQ(prompts.fontRequests()[0].faceName, QStringLiteral("ＭＳ ゴシック"));
    const tw::overlay::TextItem& item = overlay.text(1);
    EXPECT_EQ(item.fontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(item.fontSize, 20.0f);
    EXPECT_TRUE(item.bold);
    EXPECT_TRUE(item.underline);
    EXPECT_EQ(item.color, 0x0000FFu);
    EXPECT_GT(scene.label(1).rectTwips.height(), before.height()); // the label follows its text
    EXPECT_TRUE(overlay.dirty());
}

TEST_F(RotationCommands, CancelledFontChangeStillSetsTheUnsavedFlagAndRebuildsARotatedItem)
{
    // No font is queued in this test, so the font dialog counts as cancelled.
    RotateLeft90(renderer, 0);
    scene.rotatedImage(0).picture = QImage(); // a rebuild must fill it again
    const auto change = ChangeTextFont(renderer, prompts, 0);
    ASSERT_TRUE(change);
    EXPECT_FALSE(change->applied);
    EXPECT_EQ(overlay.text(0).fontName, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_TRUE(overlay.dirty());
    EXPECT_FALSE(scene.rotatedImage(0).picture.isNull());
}

TEST_F(RotationCommands, VerticalWritingTurnsTheLabelIntoAColumnAndARotatedItemsPictureFollows)
{
    const QRect before = scene.label(0).rectTwips;
    ASSERT_GT(before.width(), before.height());
    const auto change = ChangeTextWriting(renderer, 0, {true, 0, 0});
    ASSERT_TRUE(change.has_value());
    EXPECT_TRUE(change->applied);
    EXPECT_FALSE(change->before.writing.vertical); // what undo puts back
    EXPECT_TRUE(overlay.text(0).writing.vertical);
    EXPECT_TRUE(overlay.dirty());
    const QRect column = scene.label(0).rectTwips;
    EXPECT_GT(column.height(), 4 * column.width());
    EXPECT_EQ(column.topLeft(), before.topLeft());

    // Turned by 90°, the column lies across: its picture is wider than tall.
    ASSERT_TRUE(SetTextAngle(renderer, 0, 90).has_value());
    const RotatedImageElement& image = scene.rotatedImage(0);
    EXPECT_GT(image.picture.width(), 3 * image.picture.height());
    // Setting what it already has changes nothing.
    overlay.setDirty(false);
    EXPECT_FALSE(ChangeTextWriting(renderer, 0, overlay.text(0).writing)->applied);
    EXPECT_FALSE(overlay.dirty());
}

TEST_F(RotationCommands, BoxesFromTheDialogSpaceTheLabelOutToTheirCount)
{
    prompts.modalHandler = [](QDialog& dialog) {
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("txtPitch"))->setValue(8.0);
        dialog.findChild<QSpinBox*>(QStringLiteral("txtBoxCount"))->setValue(10);
        return int(QDialog::Accepted);
    };
    const auto change = ChooseTextBoxes(renderer, prompts, 1);
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(overlay.text(1).writing, (tw::overlay::TextWriting{false, 80, 10}));
    // Ten boxes of 8 mm: 80 mm = 4536 twips, in whole pixels.
    EXPECT_NEAR(scene.label(1).rectTwips.width(), 4536, 15);
    prompts.modalHandler = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(ChooseTextBoxes(renderer, prompts, 1).has_value());
    EXPECT_EQ(overlay.text(1).writing.pitchTenths, 80);
}
