// The scale and position dialog on a session: presses, holds and releases as a user makes them,
// with the page redraws and the copier display counted.
#include "document/SessionFixture.h"

#include "formtools/ArrowPicture.h"
#include "formtools/FormScaleDialog.h"
#include "formtools/FormToolCommands.h"
#include "platform/ButtonLook.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace tw::formtools;

// Records the session's hooks as strings in one list, so a test can check both which calls were
// made and their order. The page setup entry carries the values as they stood at the call.
class ScaleAndPosition : public SessionFixture {
protected:
    ScaleAndPosition()
    {
        session->hooks.closePalettes = [this] { events << "palettes"; };
        session->hooks.applyPageSetup = [this] {
            events << QStringLiteral("pageSetup %1 %2 %3")
                          .arg(session->formImage.magnification)
                          .arg(session->formImage.shiftXmm)
                          .arg(session->formImage.shiftYmm);
        };
        session->hooks.showCopierDisplay = [this] { events << "ShowSP"; };
        session->hooks.showCopierAdjusting = [this] { events << "ShowSP_ajust"; };
    }

    // Opens the dialog through the real command and lets the callback play the user. The handler
    // takes the place of the modal loop, so everything in the callback has run when this returns,
    // and locals captured by reference are still alive.
    void run(std::function<void(FormScaleDialog&)> user, FormToolsWindow window = {})
    {
        prompts.modalHandler = [user](QDialog& d) {
            auto* dialog = qobject_cast<FormScaleDialog*>(&d);
            // A dialog of another kind is rejected rather than handed to the callback as null.
            if (!dialog)
                return int(QDialog::Rejected);
            // Showing returns at once, unlike a modal run, so the callback can press and release
            // while the dialog is up. The result is whatever its clicks left behind.
            dialog->show();
            user(*dialog);
            return dialog->result();
        };
        ScaleFormImage(*session, window);
    }

    // Press and release are separate helpers so that a test can hold an arrow down and look at the
    // state in between.
    static void pressArrow(ArrowPicture* arrow)
    {
        QTest::mousePress(arrow, Qt::LeftButton, {}, QPoint(10, 10));
    }
    static void releaseArrow(ArrowPicture* arrow)
    {
        QTest::mouseRelease(arrow, Qt::LeftButton, {}, QPoint(10, 10));
    }

    QStringList events;
};

TEST_F(ScaleAndPosition, OpensShowingTheValuesAndTheMatchingPreset)
{
    session->formImage.magnification = 87;
    // The sign holds the direction: below zero is left or up, zero and above is right or down. The
    // texts show the amount without a sign, and 2.0 appears as 2.
    session->formImage.shiftXmm = -1.5;
    session->formImage.shiftYmm = 2.0;
    run([](FormScaleDialog& dialog) {
        EXPECT_EQ(dialog.percentLabel()->text(), QStringLiteral("87"));
        // Presets count from 0 at the top, so 87 percent is the fifth one.
        EXPECT_EQ(dialog.selectedPreset(), 4);
        EXPECT_EQ(dialog.presetButton(4)->text(), QStringLiteral("Ａ４ → Ｂ５"));
        EXPECT_EQ(dialog.horizontalLabel()->text(), QStringLiteral("左へ1.5mm"));
        EXPECT_EQ(dialog.verticalLabel()->text(), QStringLiteral("下へ2mm  移動"));
        EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("OK"));
        EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("キャンセル"));
        EXPECT_EQ(dialog.helpButton()->text(), QStringLiteral("ヘルプ"));
        // The percent sign is looked for among all labels by its text, as it may be any of them.
        bool percentSign = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            percentSign = percentSign || label->text() == QStringLiteral("％");
        EXPECT_TRUE(percentSign);
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<ArrowPicture*>(w)) {
                EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
            }
        }
        dialog.okButton()->click();
    });

    // A second dialog on the same session: 101 matches no preset, and the nearest one is not
    // chosen in its place.
    session->formImage.magnification = 101;
    run([](FormScaleDialog& dialog) {
        EXPECT_EQ(dialog.selectedPreset(), -1);
        dialog.okButton()->click();
    });
}

TEST_F(ScaleAndPosition, APresetSetsThePercentAndRedrawsThePage)
{
    run([](FormScaleDialog& dialog) {
        EXPECT_EQ(dialog.selectedPreset(), 3);
        dialog.presetButton(1)->click();
        EXPECT_EQ(dialog.percentLabel()->text(), QStringLiteral("180"));
        dialog.okButton()->click();
    });
    EXPECT_EQ(session->formImage.magnification, 180);
    // The preset redraws the page as it is clicked. OK adds no second page setup and only brings
    // the copier display back.
    EXPECT_EQ(events, (QStringList{"palettes", "pageSetup 180 0 0", "ShowSP"}));
}

TEST_F(ScaleAndPosition, UpActsOnThePressAndRedrawsOnlyOnTheRelease)
{
    run([this](FormScaleDialog& dialog) {
        QTest::mousePress(dialog.upButton(), Qt::LeftButton);
        // The value, the label and the preset change on the press, while the page waits for the
        // release, so that a long hold costs a single redraw.
        EXPECT_EQ(session->formImage.magnification, 101);
        EXPECT_EQ(dialog.percentLabel()->text(), QStringLiteral("101"));
        EXPECT_EQ(dialog.selectedPreset(), -1);
        EXPECT_EQ(dialog.pageRedraws(), 0);
        QTest::mouseRelease(dialog.upButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.pageRedraws(), 1);
        EXPECT_EQ(dialog.selectedPreset(), -1); // 101 is no preset
        QTest::mousePress(dialog.downButton(), Qt::LeftButton);
        // The value is back at 100 here, yet the preset stays unselected until the button is let
        // go: matching happens on the release.
        EXPECT_EQ(dialog.selectedPreset(), -1);
        QTest::mouseRelease(dialog.downButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.selectedPreset(), 3); // back at 等倍
        dialog.okButton()->click();
    });
    EXPECT_EQ(session->formImage.magnification, 100);
}

TEST_F(ScaleAndPosition, HoldingUpFrom207StopsAt210AndSelectsTheFirstPreset)
{
    session->formImage.magnification = 207;
    run([this](FormScaleDialog& dialog) {
        QTest::mousePress(dialog.upButton(), Qt::LeftButton);
        EXPECT_EQ(session->formImage.magnification, 208);
        // The press gives 208 and two ticks reach 210. The other ticks must leave it there, as 210
        // is the upper limit.
        QTest::qWait(1300); // six ticks of the 200 ms repeat
        EXPECT_EQ(session->formImage.magnification, 210);
        EXPECT_EQ(dialog.percentLabel()->text(), QStringLiteral("210"));
        EXPECT_EQ(dialog.selectedPreset(), -1);
        QTest::mouseRelease(dialog.upButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.selectedPreset(), 0);
        EXPECT_EQ(dialog.presetButton(0)->text(), QStringLiteral("葉書→A４"));
        const int at = session->formImage.magnification;
        QTest::qWait(450);
        EXPECT_EQ(session->formImage.magnification, at); // the release stopped the repeat
        dialog.okButton()->click();
    });
}

TEST_F(ScaleAndPosition, HoldingDownStopsAt40)
{
    session->formImage.magnification = 42;
    run([this](FormScaleDialog& dialog) {
        QTest::mousePress(dialog.downButton(), Qt::LeftButton);
        // The press gives 41, the first tick 40, and the ticks after that must not go below the
        // lower limit.
        QTest::qWait(700);
        QTest::mouseRelease(dialog.downButton(), Qt::LeftButton);
        EXPECT_EQ(session->formImage.magnification, 40);
        dialog.okButton()->click();
    });
}

TEST_F(ScaleAndPosition, TenPressesOfTheLeftArrowShowFiveMillimetresLeft)
{
    run([this](FormScaleDialog& dialog) {
        ArrowPicture* left = dialog.arrow(int(ArrowDirection::Left));
        // Each press moves by 0.5 mm, so ten make 5. Halves are exact in a double, so the sums can
        // be compared with plain equality.
        for (int i = 0; i < 10; ++i) {
            pressArrow(left);
            releaseArrow(left);
        }
        EXPECT_EQ(session->formImage.shiftXmm, -5.0);
        EXPECT_EQ(dialog.horizontalLabel()->text(), QStringLiteral("左へ5mm"));
        EXPECT_EQ(dialog.pageRedraws(), 10);
        ArrowPicture* down = dialog.arrow(int(ArrowDirection::Down));
        pressArrow(down);
        releaseArrow(down);
        EXPECT_EQ(dialog.verticalLabel()->text(), QStringLiteral("下へ0.5mm  移動"));
        ArrowPicture* up = dialog.arrow(int(ArrowDirection::Up));
        // From 0.5 down, three steps up give 0.5 - 1.5 = -1.0, so the text changes its direction
        // word on the way.
        for (int i = 0; i < 3; ++i) {
            pressArrow(up);
            releaseArrow(up);
        }
        EXPECT_EQ(dialog.verticalLabel()->text(), QStringLiteral("上へ1mm  移動"));
        dialog.okButton()->click();
    });
    EXPECT_EQ(session->formImage.shiftXmm, -5.0);
    EXPECT_EQ(session->formImage.shiftYmm, -1.0);
}

TEST_F(ScaleAndPosition, AHeldArrowLooksPressedRepeatsAndRedrawsOnRelease)
{
    run([this](FormScaleDialog& dialog) {
        ArrowPicture* right = dialog.arrow(int(ArrowDirection::Right));
        const QPoint home = right->pos();
        pressArrow(right);
        // The pressed look belongs to one widget at a time and also shifts the arrow by a pixel
        // right and down. The release must undo both, or the arrow would creep with each press.
        EXPECT_EQ(tw::platform::pressedButtonLook(), right);
        EXPECT_EQ(right->pos(), home + QPoint(1, 1));
        EXPECT_EQ(session->formImage.shiftXmm, 0.5);
        QTest::qWait(700); // three ticks
        // Three ticks after the press would make 2.0. Asking for at least 1.5 leaves room for one
        // late tick on a busy machine.
        EXPECT_GE(session->formImage.shiftXmm, 1.5);
        EXPECT_EQ(dialog.pageRedraws(), 0);
        releaseArrow(right);
        EXPECT_EQ(dialog.pageRedraws(), 1);
        EXPECT_EQ(tw::platform::pressedButtonLook(), nullptr);
        EXPECT_EQ(right->pos(), home);
        // The expected text is built from the session's value, since the number of ticks may vary.
        EXPECT_EQ(dialog.horizontalLabel()->text(),
                  QStringLiteral("右へ") + QString::number(session->formImage.shiftXmm) + QStringLiteral("mm"));
        dialog.okButton()->click();
    });
}

TEST_F(ScaleAndPosition, CancelRestoresTheValuesItOpenedWith)
{
    // None of the three is a default, so a cancel that merely reset to 100, 0, 0 would fail.
    session->formImage.magnification = 115;
    session->formImage.shiftXmm = 2.5;
    session->formImage.shiftYmm = -1.0;
    run([this](FormScaleDialog& dialog) {
        dialog.presetButton(6)->click();
        pressArrow(dialog.arrow(int(ArrowDirection::Down)));
        releaseArrow(dialog.arrow(int(ArrowDirection::Down)));
        // Drops the entries from opening, the preset and the arrow, leaving just what Cancel does:
        // the copier display first, then a page setup with the old values.
        events.clear();
        dialog.cancelButton()->click();
    });
    EXPECT_EQ(session->formImage.magnification, 115);
    EXPECT_EQ(session->formImage.shiftXmm, 2.5);
    EXPECT_EQ(session->formImage.shiftYmm, -1.0);
    EXPECT_EQ(events, (QStringList{"ShowSP", "pageSetup 115 2.5 -1"}));
}

TEST_F(ScaleAndPosition, TheCloseBoxIsCancel)
{
    run([](FormScaleDialog& dialog) {
        dialog.presetButton(0)->click();
        // Closing the window must restore too: the preset had already put 210 into the session.
        dialog.close();
    });
    EXPECT_EQ(session->formImage.magnification, 100);
    EXPECT_EQ(events.last(), QStringLiteral("pageSetup 100 0 0"));
}

TEST_F(ScaleAndPosition, HelpOpensPage52OverTheDialog)
{
    QList<int> asked;
    QWidget* opener = nullptr;
    FormToolsWindow window;
    window.showHelp = [&](int context, QWidget* from) {
        asked << context;
        opener = from;
    };
    QWidget* dialogSeen = nullptr;
    run(
        [&](FormScaleDialog& dialog) {
            dialogSeen = &dialog;
            dialog.helpButton()->click();
            // OK still works after the help call, so help leaves the dialog open.
            dialog.okButton()->click();
        },
        window);
    EXPECT_EQ(asked, QList<int>{52});
    // Only the addresses are compared, so it does not matter whether the dialog still exists.
    EXPECT_EQ(opener, dialogSeen);
}

TEST_F(ScaleAndPosition, TheCopierButtonNeedsAFormImageAndShowsTheNoticeFirst)
{
    int opened = 0;
    // A handler of its own instead of run, to count the openings and to check that the given
    // position reaches the dialog.
    prompts.modalHandler = [&](QDialog& d) {
        ++opened;
        auto* dialog = qobject_cast<FormScaleDialog*>(&d);
        EXPECT_EQ(dialog->pos(), QPoint(30, 400));
        dialog->okButton()->click();
        return dialog->result();
    };
    session->formImage.present = false;
    // Without a form image the command ends before any hook is called, so not even the adjusting
    // notice appears.
    ScaleFormImageFromCopier(*session, {}, QPoint(30, 400));
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(events.isEmpty());
    session->formImage.present = true;
    ScaleFormImageFromCopier(*session, {}, QPoint(30, 400));
    EXPECT_EQ(opened, 1);
    // The notice comes before the palettes close. There is no page setup entry, as nothing was
    // changed before OK.
    EXPECT_EQ(events, (QStringList{"ShowSP_ajust", "palettes", "ShowSP"}));
}
