// スキャナの設定: the dialog's choices, and the "Extended" and "PixType" it sets for the scans that follow.
#include "document/SessionFixture.h"

#include "document/Scanning.h"
#include "formimage/ScanRecord.h"
#include "scanning/ScannerSettingsDialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace tw::scanning;

// Checks the scanner settings both as a dialog opened with a given choice and as the
// ChangeScannerSettings command working on a session. The dialog offers a resolution and a colour;
// the command keeps them as options.scanner.extended (600 dpi when true, 300 when false) and
// pixType (0 black and white, 1 grey, 2 colour). The command tests click through the dialog from a
// modal handler, then build a scan request from the session, so a choice is followed to the dpi
// and mode of the next form scan.
TEST(ScannerSettingsDialog, OpensOnTheChoiceInForceWithItsJapaneseCaptions)
{
    const struct {
        ScanChoice current;
        const char* resolution;
        const char* colour;
    } cases[] = {
        {{false, 1}, "300 dpi", "グレー"}, // as every run starts
        {{true, 2}, "600 dpi", "カラー"},  // after the copier's カラー
        {{true, 1}, "600 dpi", "グレー"},  // after its モノクロ
        {{false, 0}, "300 dpi", "白黒"},
        {{false, 7}, "300 dpi", "グレー"}, // a stored odd value scans grey
    };
    for (const auto& c : cases) {
        // Two of the cases share pixType 1, so this trace alone does not tell them apart; the
        // expected captions in the failure do.
        SCOPED_TRACE(c.current.pixType);
        ScannerSettingsDialog dialog(c.current);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("スキャナの設定"));
        // The order matters: the resolution is expected before the colour, so the list also shows
        // that exactly one button is checked in each group.
        QStringList checked;
        for (const QRadioButton* b : dialog.findChildren<QRadioButton*>()) {
            EXPECT_EQ(b->accessibleName(), b->text());
            if (b->isChecked())
                checked << b->text();
        }
        EXPECT_EQ(checked, (QStringList{QString::fromUtf8(c.resolution), QString::fromUtf8(c.colour)}));
        QStringList groups;
        for (const QGroupBox* g : dialog.findChildren<QGroupBox*>())
            groups << g->accessibleName();
        EXPECT_EQ(groups, (QStringList{QStringLiteral("解像度"), QStringLiteral("読み取り")}));
        for (const QPushButton* b : dialog.findChildren<QPushButton*>())
            EXPECT_FALSE(b->accessibleName().isEmpty());
    }
}

class ScannerSettingsCommand : public SessionFixture {
protected:
    // The command with `user` playing the user's part in the dialog.
    void change(const std::function<void(ScannerSettingsDialog&)>& user)
    {
        prompts.modalHandler = [&](QDialog& d) {
            auto* dialog = qobject_cast<ScannerSettingsDialog*>(&d);
            // A dialog of another class is answered as if cancelled, so the user's clicks run on
            // the settings dialog alone.
            if (!dialog)
                return int(QDialog::Rejected);
            // The handler stands in for the modal loop: the clicks run at once, and the result
            // they leave on the dialog is what the command gets back.
            dialog->show();
            user(*dialog);
            return dialog->result();
        };
        ChangeScannerSettings(*session, nullptr);
    }

    // What the next form scan asks of the scanner.
    tw::scan::ScanRequest nextFormScan() const
    {
        // The same steps from session to record to request in each test, so the checks cover what
        // reaches the scanner and not just the stored fields.
        tw::formimage::ScanRecord record;
        record.fillForFormScan(tw::document::scanSettings(*session), true);
        return tw::formimage::scanRequestFor(record);
    }
};

TEST_F(ScannerSettingsCommand, AfterTheCopiersColourScanOkBringsBack300DpiGrey)
{
    // What カラー on the copier panel leaves behind.
    session->pixType = 2;
    session->options.scanner.extended = true;
    // Asserted first so that 300 dpi and grey further down prove a change and not merely a
    // default.
    ASSERT_EQ(nextFormScan().dpi, 600);
    ASSERT_EQ(nextFormScan().mode, tw::scan::ScanColourMode::Colour);

    change([](ScannerSettingsDialog& d) {
        d.dpi300()->click();
        d.grey()->click();
        d.okButton()->click();
    });
    EXPECT_FALSE(session->options.scanner.extended);
    EXPECT_EQ(session->pixType, 1);
    EXPECT_EQ(nextFormScan().dpi, 300);
    EXPECT_EQ(nextFormScan().mode, tw::scan::ScanColourMode::Grey);
}

TEST_F(ScannerSettingsCommand, EachChoiceSetsExtendedAndPixTypeAndCancelChangesNothing)
{
    // Member pointers let a row name the two buttons to click next to the values they must leave.
    const struct {
        QRadioButton* (ScannerSettingsDialog::*resolution)() const;
        QRadioButton* (ScannerSettingsDialog::*colour)() const;
        bool extended;
        qint16 pixType;
        tw::scan::ScanColourMode mode;
    } cases[] = {
        {&ScannerSettingsDialog::dpi600, &ScannerSettingsDialog::colour, true, 2, tw::scan::ScanColourMode::Colour},
        {&ScannerSettingsDialog::dpi300, &ScannerSettingsDialog::blackWhite, false, 0, tw::scan::ScanColourMode::BlackWhite},
        {&ScannerSettingsDialog::dpi600, &ScannerSettingsDialog::grey, true, 1, tw::scan::ScanColourMode::Grey},
    };
    // The cases share one session and run in order, each starting from what the one before it
    // stored. The last leaves 600 dpi and grey, which the cancel check after the loop relies on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixType);
        change([&](ScannerSettingsDialog& d) {
            (d.*c.resolution)()->click();
            (d.*c.colour)()->click();
            d.okButton()->click();
        });
        EXPECT_EQ(session->options.scanner.extended, c.extended);
        EXPECT_EQ(session->pixType, c.pixType);
        EXPECT_EQ(nextFormScan().dpi, c.extended ? 600 : 300);
        EXPECT_EQ(nextFormScan().mode, c.mode);
    }
    // Both clicks differ from what is stored, 300 against 600 dpi and colour against grey, so a
    // cancel that let either through would fail.
    change([](ScannerSettingsDialog& d) {
        d.dpi300()->click();
        d.colour()->click();
        d.cancelButton()->click();
    });
    EXPECT_TRUE(session->options.scanner.extended);
    EXPECT_EQ(session->pixType, 1);
}
